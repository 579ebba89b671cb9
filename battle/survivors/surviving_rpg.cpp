/*
 * Runs a survivor's rocket launcher and the rockets it fires. A shot in add_bullet() uses up a
 * round, copies the rocket template at the muzzle and hides the model on the launcher;
 * end_reload() refills the magazine and shows the model again. From the launch on the copy runs by
 * itself: it reads its radius and damage in on_start(), moves in update(), and its first valid
 * touch leads to explosion(), which deals the damage and destroys it.
 */
#include "battle/survivors/surviving_rpg.h"

#include <algorithm>
#include <cmath>

#include "battle/defences/fort_damage.h"
#include "battle/survivors/surviving_shooters.h"
#include "battle/units/unit_base.h"
#include "core/config.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kBlastShake = 1.0f;

// The unit a collider stands for: its own object's, or the one a part of a unit names.
unit_base* unit_of(engine::Collider& collider) {
    engine::SceneObject& object = collider.object();
    // The collider's own object is asked first; the link of a part counts only when that object
    // has no unit_base. Null means the collider stands for no unit, or the part's unit is gone.
    if (auto* unit = object.get_component<unit_base>()) {
        return unit;
    }
    auto* part = object.get_component<unit_collider>();
    return part ? part->m_unit.get() : nullptr;
}

}  // namespace

void SurvuvingRPG::visit_refs(engine::RefVisitor& v) {
    SurvivingBase::visit_refs(v);
    v(Rocket);
}

void SurvuvingRPG::on_enable() {
    cancel_invoke();
    if (engine::Animator* states = animator()) {
        states->set_integer(kWeaponType, kLauncherWeapon);
    }
    set_shoot_flag(false);
}

void SurvuvingRPG::update() {
    shooting_step();
}

void SurvuvingRPG::add_bullet() {
    design_interval = static_design_interval;
    --m_bullet_num;
    play_anim(kShootState);
    set_shoot_flag(true);
    if (m_bullet) {
        sys* game = sys::instance();
        // The parent is the game state's object rather than the launcher, so a survivor that turns
        // does not swing rockets already in flight.
        engine::SceneObject& rocket =
            world().instantiate(*m_bullet, game ? &game->object() : nullptr);
        if (m_gun_fire_root) {
            // This rotation decides the flight path, since Rocket::update() moves along the copy's
            // forward axis.
            rocket.transform().set_rotation(m_gun_fire_root->transform().rotation());
            rocket.transform().set_position(m_gun_fire_root->transform().position());
        }
        rocket.set_active(true);
    }
    show_rocket(false);
    play_shot_sound();
    if (m_bullet_num <= 0) {
        reload();
        // The flag drops half a second after the last round only; the reference is tested because
        // the survivor may be gone by then.
        start_routine(sys::DelayFunc(kShootFlagSeconds, [self = engine::Ref<SurvuvingRPG>(this)] {
            if (self) {
                self->set_shoot_flag(false);
            }
        }));
    }
}

void SurvuvingRPG::end_reload() {
    m_start_fire = true;
    m_bullet_num = m_bullet_max;
    show_rocket(true);
}

void SurvuvingRPG::set_shoot_flag(bool on) {
    if (engine::Animator* states = animator()) {
        states->set_bool(kShootFlag, on);
    }
}

void SurvuvingRPG::show_rocket(bool shown) {
    if (Rocket) {
        Rocket->set_active(shown);
    }
}

// ---- the rocket --------------------------------------------------------------------------

void Rocket::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_explosion);
}

// A section without "range" or "attack" stops the read at that value.
void Rocket::on_start() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    // The two m_config differ: game->m_config is the loaded configuration, the bare one is the
    // name of this rocket's section.
    m_range = to_float(game->m_config->get_config_value(m_config, "range"));
    m_damage = to_int(game->m_config->get_config_value(m_config, "attack"));
}

// Bounded on both sides: a rocket fired away from the zombies leaves the field too.
void Rocket::update() {
    const float step = world().clock().delta_time() * static_cast<float>(m_speed);
    const engine::Vec3 forward = transform().forward();
    engine::Vec3 position = transform().position();
    // Only x and z change, so the rocket keeps the height it was placed at. At speed 20 and a
    // frame of 0.02 s the step is 0.4 units.
    position.x += forward.x * step;
    position.z += forward.z * step;
    transform().set_position(position);
    if (std::fabs(position.x) > kFieldBound || std::fabs(position.z) > kFieldBound) {
        world().destroy(object());
    }
}

void Rocket::on_trigger_enter(engine::Collider& other) {
    if (!m_exploded && &other.object() != &object() && other.object().compare_tag(m_tag)) {
        // Set before the blast, so a second collider touched before the object is gone cannot set
        // off another.
        m_exploded = true;
        explosion();
    }
}

// Each unit takes the blast once, however many of its colliders lie in the sphere.
void Rocket::explosion() {
    sys* game = sys::instance();
    if (game && m_shoot_audio) {
        game->play_sound(m_shoot_audio);
    }
    const engine::Vec3 centre = transform().position();
    if (auto* physics = world().find_service<engine::PhysicsWorld>()) {
        const int own_layer = physics->layers().name_to_layer(m_tag);
        physics->overlap_sphere(centre, m_range, engine::every_layer_except(own_layer), m_found,
                                engine::HitTriggers::no);
        std::vector<unit_base*> hit;
        for (engine::Collider* collider : m_found) {
            engine::SceneObject& other = collider->object();
            if (!other.compare_tag(m_tag) || &other == &object()) {
                continue;
            }
            unit_base* unit = unit_of(*collider);
            if (!unit || std::find(hit.begin(), hit.end(), unit) != hit.end()) {
                continue;
            }
            hit.push_back(unit);
            defence_hit(*unit, m_damage, true, "SurvuvingRPG");
            // The halving is whole-number division, and to_force() caps the result at 4: damage 5
            // pushes with 2, damage 8 or more with 4.
            unit->to_force(centre, static_cast<float>(m_damage / 2));
            if (!unit->m_impact && game) {
                game->terrain_blood(other.transform().position());
            }
        }
    }
    if (game) {
        game->cam_shake(kBlastShake);
    }
    show_copy(world(), m_explosion.get(), centre);
    world().destroy(object());
}

}  // namespace bulwark
