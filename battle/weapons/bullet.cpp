/*
 * Flies a bullet and hits what lies on the stretch it covered since the frame before. init places
 * it and clears m_destroy; the first update then only prepares the flight, and later ones call
 * fly, which casts a ray from m_old_pos to the new position and hands the hits to hit_fort or
 * hit_unit. Whatever ends the flight just sets m_destroy, and the next update calls finish, which
 * deactivates the object and sets it up for reuse. m_units remembers what this flight has already
 * struck.
 */
#include "battle/weapons/bullet.h"

#include <algorithm>
#include <cmath>

#include "battle/damage.h"
#include "core/sys.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/decal_painter.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// The stretch of the show object per second while it grows to its full length.
constexpr float kShowGrowth = 20.0f;

}  // namespace

// One list shared by the bullets, with its room reserved once. Nothing called while fly walks the
// list may fill it again, as that would change the hits under the loop.
std::vector<engine::RaycastHit>& bullet::stretch_hits() {
    static std::vector<engine::RaycastHit> hits = [] {
        std::vector<engine::RaycastHit> made;
        made.reserve(kStretchHitRoom);
        return made;
    }();
    return hits;
}

void bullet::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_units);
    v(m_show_object);
    v(m_trail);
}

// Needed before each reuse: finish leaves m_destroy set, and the bullet would otherwise end again
// in its second update.
void bullet::init(const engine::Transform& pos) {
    m_destroy = false;
    SetPosition(pos);
}

void bullet::SetPosition(const engine::Transform& pos) {
    transform().set_rotation(pos.rotation());
    transform().set_position(pos.position());
    // The muzzle position, from which hit_fort measures how far the bullet has flown.
    m_root_pos = pos.position();
}

// True while obj has not been struck in this flight: with A in m_units, A gives false and B true;
// an empty list gives true for both.
bool bullet::is_unit(const engine::SceneObject* obj) const {
    return std::none_of(m_units.begin(), m_units.end(),
                        [obj](const auto& unit) { return unit.get() == obj; });
}

void bullet::on_start() {
    m_trail = object().get_component<engine::TrailRenderer>();
}

void bullet::update() {
    if (m_first) {
        m_units.clear();
        // Steps back by one forward vector so that the first ray starts behind the muzzle and
        // catches a target touching it. Fired along z from 0, the bullet starts at -1; at speed 50
        // and 0.02 s the first ray covers -1 to 0.
        transform().set_position(transform().position() - transform().forward());
        m_old_pos = transform().position();
        m_first = false;
        return;
    }
    // Comes a frame after the end was decided, so the bullet is still there at its last position
    // for that frame.
    if (m_destroy) {
        finish();
        return;
    }
    fly(world().clock().delta_time());
}

void bullet::finish() {
    // Without this the trail could draw a streak from here to the place of the next shot; fly
    // switches it on again after the first move.
    if (m_trail) {
        m_trail->clear();
        m_trail->emitting = false;
    }
    object().set_active(false);
    // Makes the next activation start with the preparing frame, which also empties m_units.
    m_first = true;
    if (m_show_object) {
        engine::Vec3 scale = m_show_object->transform().local_scale();
        scale.x = 0.0f;
        m_show_object->transform().set_local_scale(scale);
    }
}

void bullet::fly(float dt) {
    if (m_show_object) {
        engine::Vec3 scale = m_show_object->transform().local_scale();
        // At 0.02 s a frame the length goes 0.4, 0.8, 1.2, and the frame after sets it to 1.
        scale.x = scale.x < 1.0f ? scale.x + dt * kShowGrowth : 1.0f;
        m_show_object->transform().set_local_scale(scale);
    }
    const engine::Vec3 forward = transform().forward();
    // Just x and z advance, so the bullet keeps its height even when forward points up or down.
    engine::Vec3 next = transform().position();
    next.x += forward.x * dt * m_speed;
    // Ends the flight before the move: the position stays inside the field, and no ray is cast for
    // this last step.
    if (std::fabs(next.x) > kFieldHalfWidth) {
        m_destroy = true;
        return;
    }
    next.z += forward.z * dt * m_speed;
    if (std::fabs(next.z) > kFieldHalfDepth) {
        m_destroy = true;
        return;
    }
    transform().set_position(next);
    // Switched on once the bullet stands at its new place, with the old points cleared first.
    if (m_trail && !m_trail->emitting) {
        m_trail->clear();
        m_trail->emitting = true;
    }
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (physics) {
        // Testing the whole stretch keeps a fast bullet from jumping over things: at speed 100 and
        // 0.02 s it moves 2 units in a frame.
        const engine::Vec3 stretch = next - m_old_pos;
        // raycast_all sorts nearest first. Ending the flight does not end the loop: everything
        // on this frame's stretch is hit.
        std::vector<engine::RaycastHit>& hits = stretch_hits();
        // Triggers are reported too, which is why the unit branch below sorts them out itself.
        physics->raycast_all(m_old_pos, stretch, stretch.magnitude(), ray_mask(),
                             engine::HitTriggers::yes, hits);
        for (const engine::RaycastHit& hit : hits) {
            if (!hit.object || !hit.collider) {
                continue;
            }
            bool ends = false;
            if (hit.object->compare_tag("fort")) {
                if (auto* fort = hit.object->get_component<defence_target>()) {
                    ends = hit_fort(*fort);
                }
            } else if (hit.object->compare_tag(m_tag) && is_unit(hit.object) &&
                       !hit.collider->is_trigger()) {
                ends = hit_unit(hit, forward);
            } else if (hit.object->compare_tag("terrain")) {
                ends = true;
            }
            if (ends) {
                m_destroy = true;
            }
        }
    }
    // The next stretch begins where this one ended, leaving no gap between them.
    m_old_pos = next;
}

// Returns whether the defence ends the flight; a broken one lets the bullet through.
bool bullet::hit_fort(defence_target& fort) const {
    const bool alive = fort.get_hp() > 0;
    if (!alive) {
        return false;
    }
    // A defence with an auger lets its own side's bullets out while they are still close to
    // the muzzle behind it.
    if (m_tag == "enemy" && fort.fort_bullet_auger &&
        engine::Vec3::distance(transform().position(), m_root_pos) <
            fort.fort_bullet_auger_distance) {
        return false;
    }
    // m_tag names what the bullet is meant to hit, so "player" marks a shot at the player's side.
    // Such a shot does damage with either flag set, others with fort_bullet alone.
    if ((m_tag == "player" && fort.fort_enemy_bullet) || fort.fort_bullet) {
        fort.cost_hp(m_damage, false, false);
        return true;
    }
    // An undamaged defence still stops the bullet unless it can be penetrated.
    return !fort.fort_IsPenetrate;
}

bool bullet::hit_unit(const engine::RaycastHit& hit, engine::Vec3 forward) {
    engine::SceneObject& target = *hit.object;
    // Recorded before anything else, so a second collider of the same object, or the next frame's
    // ray, does not hit it again.
    m_units.emplace_back(&target);
    sys* game = sys::instance();
    if (game && !m_hit_sound.empty()) {
        const int pick = world().effects_random().range(0, static_cast<int>(m_hit_sound.size()));
        game->play_sound(m_hit_sound[static_cast<std::size_t>(pick)]);
    }
    unit_target* unit = target.get_component<unit_target>();
    if (unit && unit->object().compare_tag(m_tag)) {
        if (m_repel) {
            unit->add_force(forward, static_cast<float>(m_damage));
        }
        // Without a shooter name the damage goes straight to the unit; with one, defence_hit
        // receives the name along with the damage.
        if (m_shooter.empty()) {
            unit->cost_hp(m_damage, false, false);
        } else {
            defence_hit(*unit, m_damage, false, m_shooter);
        }
        // The controller of a killed unit goes off at once, without waiting for the unit's own
        // death handling.
        if (unit->get_hp() <= 0) {
            if (auto* controller = target.get_component<engine::CharacterController>()) {
                controller->set_enabled(false);
            }
        }
        if (!unit->m_impact) {
            body_blood(unit->m_mesh.get());
            if (game) {
                // Places the ground blood 2 units behind the hit along the flight: a hit at z 10,
                // flying along z, gives 12.
                game->terrain_blood(hit.point + forward * 2.0f);
            }
        }
    }
    // A penetrating bullet flies on and can strike further units, each once.
    return !m_penetration;
}

unsigned bullet::ray_mask() const {
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return 0;
    }
    const engine::LayerMask sum = physics->layers().mask(m_tag) + physics->layers().mask("fort");
    return engine::layer_bit(static_cast<int>(sum % 32u));
}

void bullet::body_blood(engine::SceneObject* obj) {
    sys* game = sys::instance();
    auto* painter = world().find_service<engine::DecalPainter>();
    // obj may be null, as a unit need not have a mesh; then, or with blood switched off, nothing
    // is painted.
    if (!obj || m_blood_textures.empty() || !game || !game->m_blood || !painter) {
        return;
    }
    engine::Random& random = world().effects_random();
    const float alpha = random.range(0.2f, 1.0f);
    const int pick = random.range(0, static_cast<int>(m_blood_textures.size()));
    const float size = random.range(2.0f, 5.0f);
    // Painted from the bullet's own position and rotation, so the mark follows the line of the
    // shot.
    painter->paint(m_blood_textures[static_cast<std::size_t>(pick)], *obj, transform().position(),
                   transform().rotation(), size, alpha, engine::DecalSides::both);
}

void bullet::terrain_blood(engine::Vec3 pos) {
    sys* game = sys::instance();
    auto* painter = world().find_service<engine::DecalPainter>();
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (m_blood_textures.empty() || !game || !game->m_blood || !painter || !physics) {
        return;
    }
    engine::Random& random = world().effects_random();
    // Looks for terrain along m_dir through all layers, and keeps the hits in the bullet's own
    // list, apart from the shared one that fly walks.
    physics->raycast_all(transform().position(), m_dir, engine::PhysicsWorld::infinity,
                         engine::all_layers, engine::HitTriggers::yes, m_ground_hits);
    for (const engine::RaycastHit& hit : m_ground_hits) {
        if (!hit.object || !hit.object->compare_tag("terrain")) {
            continue;
        }
        const float alpha = random.range(0.2f, 1.0f);
        const float yaw = random.range(-180.0f, 180.0f);
        const int pick = random.range(0, static_cast<int>(m_blood_textures.size()));
        const float size = random.range(5.0f, 15.0f);
        // The hit tells which terrain object to paint; the place comes from pos, at a fixed height
        // of 1.5. The 90 degree pitch lays the mark flat, and the random yaw varies it.
        painter->paint(m_blood_textures[static_cast<std::size_t>(pick)], *hit.object,
                       engine::Vec3(pos.x, 1.5f, pos.z), engine::Quat::euler(90.0f, yaw, 0.0f),
                       size, alpha, engine::DecalSides::front_only);
    }
}

}  // namespace bulwark
