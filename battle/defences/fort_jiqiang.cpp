/*
 * Aims and fires the turret from its per-frame update: AT picks a target and sets m_fire, update
 * turns that into m_start_fire, and add_bullet fires when the interval has run out. Bullets are
 * looked for in m_bullet_res first, then in the reserve, and instantiated last. Set-up must write
 * the configured damage into the bullet template before any copies are made from it. Messages from
 * the bus set the same m_start_fire flag that update maintains.
 */
#include "battle/defences/fort_jiqiang.h"

#include "battle/defences/fort_damage.h"
#include "battle/units/zombie.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/bullet_reserve.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Starting bound of the nearest-target search; a zombie must be closer than this to be picked.
constexpr float kNoBound = 99999.0f;

}  // namespace

void FortJiQiang::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    v(m_gun_fire_effect);
    v(m_gun_fire_root);
    v(m_bullet);
    v(m_bullet_case);
    v(m_bullet_res);
    v(m_reserve);
}

// A key that does not parse ends the set-up there, before the bus registration.
void FortJiQiang::on_start() {
    sys* game = sys::instance();
    // Each zombie in range is met by its controller and its reach.
    m_found.reserve(kFoundRoom + 2 * (game ? game->level_enemies() : 0));
    if (!game || !game->m_config) {
        return;
    }
    const config& c = *game->m_config;
    const int attack = to_int(c.get_config_value(kSection, "attack"));
    if (auto* shot = m_bullet ? m_bullet->get_component<bullet>() : nullptr) {
        shot->m_damage = attack;
    }
    static_design_interval = to_float(c.get_config_value(kSection, "design_interval"));
    m_fire_range = to_float(c.get_config_value(kSection, "range"));
    make_shots_ahead();
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->add_handle(this);
        // Remembered so that on_destroy takes the handler off the bus only if it was put on.
        m_registered = true;
    }
}

// After its bullets' damage is written into their template, which the copies take.
void FortJiQiang::make_shots_ahead() {
    // An existing reserve is kept, so a second call would not fill another one.
    if (m_bullet && !m_reserve) {
        sys* game = sys::instance();
        m_reserve = &object().add_component<bullet_reserve>();
        m_reserve->fill(*m_bullet, kBulletsAhead, game ? &game->object() : nullptr);
    }
    m_flash_copies.make_ahead(world(), m_gun_fire_effect.get(), kFlashesAhead);
    m_case_copies.make_ahead(world(), m_bullet_case.get(), kCasesAhead);
}

void FortJiQiang::on_enable() {
    cancel_invoke();
}

// Its bullets live under sys, which outlives the turret.
void FortJiQiang::on_destroy() {
    if (cmessage_center* bus = cmessage_center::instance(); bus && m_registered) {
        bus->remove_handle(this);
    }
    // References to bullets already gone are null and are skipped.
    for (const auto& shot : m_bullet_res) {
        if (shot) {
            world().destroy(*shot);
        }
    }
    m_flash_copies.release(world());
    m_case_copies.release(world());
}

void FortJiQiang::message(const s_message& message) {
    // A turret that is inactive, itself or through a parent, ignores the bus and keeps its flag as
    // it was.
    if (!object().active_in_hierarchy()) {
        return;
    }
    if (message.m_type == msg::start_fire) {
        m_start_fire = true;
    } else if (message.m_type == msg::end_fire) {
        m_start_fire = false;
        end_fire();
    }
}

// In the frame after its return was asked for, the turret still aims and may fire. One still
// being placed is carried over the field: it aims and fires only once fixed in place.
void FortJiQiang::update() {
    FortBase::update();
    if (recycle_when_destroyed()) {
        return;
    }
    if (fort_IsStatic) {
        AT();
    } else {
        m_fire = false;
    }
    // The aim has the last word each frame: a target raises m_start_fire even after an "end_fire",
    // and without one a flag raised by "start_fire" is cleared here before the shot test below.
    if (m_fire) {
        m_start_fire = true;
    } else if (m_start_fire) {
        end_fire();
        m_start_fire = false;
    }
    // Counts down whether or not there is a target, so a turret idle for longer than its interval
    // fires in the frame it finds one.
    if (design_interval > 0.0f) {
        design_interval -= world().clock().delta_time();
    }
    // At most one bullet a frame, and the time overshot is not carried over: with an interval of
    // 0.1 s and frames of 0.03 s, the count goes 0.07, 0.04, 0.01, -0.02, and the next shot comes
    // after four frames, 0.12 s.
    if (m_start_fire && design_interval <= 0.0f) {
        add_bullet();
    }
}

void FortJiQiang::AT() {
    // Cleared first, so a missing physics service or an empty range leaves the turret without a
    // target.
    m_fire = false;
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return;
    }
    physics->overlap_sphere(transform().position(), m_fire_range, engine::all_layers, m_found);
    const engine::Vec3 own = transform().position();
    float bound = kNoBound;
    engine::SceneObject* target = nullptr;
    for (engine::Collider* collider : m_found) {
        engine::SceneObject& candidate = collider->object();
        const float distance = engine::Vec3::distance(own, candidate.transform().position());
        // Distance is measured to the object's position, not to the collider that was met. The
        // strict comparison keeps the first of two equally near, and drops the second collider of
        // the same zombie before live_zombie is asked.
        if (distance < bound && &candidate != &object() && live_zombie(&candidate, 1)) {
            bound = distance;
            target = &candidate;
        }
    }
    if (target) {
        face_level(transform(), target->transform().position());
        m_fire = true;
    }
}

void FortJiQiang::add_bullet() {
    design_interval = static_design_interval;
    add_effect();
    if (engine::SceneObject* shot = create_bullet()) {
        shot->set_active(true);
        // With a muzzle object set, its transform replaces the turret's own, which create_bullet
        // gave to a reused bullet.
        if (m_gun_fire_root) {
            shot->get_component<bullet>()->init(m_gun_fire_root->transform());
        }
        // The spread is added after init, about the world's vertical axis: an m_rand.x of 3 turns
        // the shot by between -3 and 3 degrees.
        const float turn = world().random().range(-m_rand.x, m_rand.x);
        shot->transform().rotate(engine::Vec3(0.0f, turn, 0.0f), engine::Space::world);
    }
    m_case_copies.show(world(), m_bullet_case.get());
    if (sys* game = sys::instance()) {
        game->play_sound(m_shoot_audio);
    }
}

void FortJiQiang::add_effect() {
    m_flash_copies.show(world(), m_gun_fire_effect.get());
}

// Every shot, reused or new, leaves from the muzzle: its origin is this shot's.
engine::SceneObject* FortJiQiang::create_bullet() {
    for (const auto& entry : m_bullet_res) {
        bullet* candidate = entry ? entry->get_component<bullet>() : nullptr;
        // Both conditions must hold: the bullet has marked its flight as over and its object is
        // switched off. One still in flight is never taken.
        if (candidate && candidate->m_destroy && !entry->active_self()) {
            candidate->init(transform());
            candidate->m_shooter = type_name();
            return entry.get();
        }
    }
    if (!m_bullet || !m_bullet->get_component<bullet>()) {
        return nullptr;
    }
    sys* game = sys::instance();
    engine::SceneObject* parent = game ? &game->object() : nullptr;
    // Reached only when no earlier bullet is free. Without a reserve, or when it gives none, a new
    // copy is instantiated under the same parent.
    engine::SceneObject* kept = m_reserve ? m_reserve->take(*m_bullet, parent) : nullptr;
    engine::SceneObject& shot = kept ? *kept : world().instantiate(*m_bullet, parent);
    shot.get_component<bullet>()->m_shooter = type_name();
    // Recorded so that later shots can reuse it and on_destroy can destroy it; the list grows only
    // when all the earlier bullets are busy.
    m_bullet_res.emplace_back(&shot);
    return &shot;
}

void FortJiQiang::end_fire() {
    if (m_gun_fire_effect) {
        m_gun_fire_effect->set_active(false);
    }
}

}  // namespace bulwark
