/*
 * Moves and fights a melee survivor, one decision a frame. update() asks Move() whether the target
 * is in reach: a lost or dead target leads to a search in AT(), a distant one to a step towards
 * it, and a target in reach lets the attack timer run down or Attack() strike. Move() keeps to the
 * target in _target_unit while it lives, without looking for a nearer one. AT() and Attack()
 * refill the same m_found list, so neither can count on what the other left there.
 */
#include "battle/survivors/surviving_unit.h"

#include <cmath>

#include "battle/defences/fort_damage.h"
#include "battle/units/zombie.h"
#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kNoBound = 99999.0f;

}  // namespace

void SurvivingUnit::visit_refs(engine::RefVisitor& v) {
    SurvivingBase::visit_refs(v);
    v(_target_unit);
}

zombie* SurvivingUnit::own_target() const {
    return _target_unit ? _target_unit->get_component<zombie>() : nullptr;
}

void SurvivingUnit::update() {
    SurvivingBase::update();
    if (get_hp() <= 0 || !fort_IsStatic || !Move()) {
        return;
    }
    // The hit falls on the frame after the timer reaches 0: from 0.5 with frames of 0.25 s, two
    // frames run it down and the third strikes.
    if (m_attack_timer <= 0.0f && _target_unit) {
        Attack();
        return;
    }
    m_attack_timer -= world().clock().delta_time();
}

bool SurvivingUnit::Move() {
    zombie* target = own_target();
    if (!target || target->get_hp() <= 0) {
        AT();
        return false;
    }
    const engine::Vec3 at = target->transform().position();
    if (engine::Vec3::distance(transform().position(), at) <= attack_range) {
        return true;
    }
    walk_towards(at);
    return false;
}

bool SurvivingUnit::AT() {
    _target_unit = nullptr;
    if (auto* physics = world().find_service<engine::PhysicsWorld>()) {
        physics->overlap_sphere(transform().position(), guard_range, engine::all_layers, m_found,
                                engine::HitTriggers::no);
        const engine::Vec3 own = transform().position();
        float bound = kNoBound;
        for (engine::Collider* collider : m_found) {
            engine::SceneObject& other = collider->object();
            if (&other == &object()) {
                continue;
            }
            const float distance = engine::Vec3::distance(own, other.transform().position());
            zombie* unit = other.get_component<zombie>();
            // Distance is measured between object positions, not collider surfaces, and the strict
            // comparison lets the first of two equally near zombies win.
            if (distance < bound && unit && unit->get_hp() > 0) {
                bound = distance;
                _target_unit = &other;
            }
        }
    }
    if (_target_unit) {
        face_level(transform(), _target_unit->transform().position());
        return true;
    }
    // A start_pos of zero counts as no home, so such a survivor stands still instead of walking to
    // the origin. The tolerance keeps one close to home from stepping back and forth over the
    // point.
    const bool home_set = !(start_pos == engine::Vec3::zero());
    if (home_set && engine::Vec3::distance(transform().position(), start_pos) > kHomeTolerance) {
        walk_towards(start_pos);
    } else {
        set_speed(0.0f);
    }
    return false;
}

void SurvivingUnit::walk_towards(engine::Vec3 point) {
    // Turning comes first because the step below follows the new forward axis.
    face_level(transform(), point);
    if (auto* controller = get_component<engine::CharacterController>()) {
        controller->move(transform().forward() * surviving_speed * world().clock().delta_time());
    }
    set_speed(kWalkAnimSpeed);
}

void SurvivingUnit::set_speed(float speed) {
    if (engine::Animator* states = animator()) {
        states->set_float(kSpeedParameter, speed);
    }
}

void SurvivingUnit::Attack() {
    zombie* target = own_target();
    // Move() has just made this test for update(); it is repeated for other callers, as Attack()
    // is public.
    if (!target || target->get_hp() <= 0) {
        AT();
        return;
    }
    m_attack_timer = attack_speed;
    defence_hit(*target, fort_attack, false, type_name());
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return;
    }
    physics->overlap_sphere(transform().position(), attack_range, engine::all_layers, m_found,
                            engine::HitTriggers::no);
    const engine::Vec3 facing = transform().forward().normalized();
    int extra = 0;
    for (engine::Collider* collider : m_found) {
        // The main target is already hit and not counted here, so one swing lands three hits at
        // most.
        if (extra >= kExtraHits) {
            break;
        }
        engine::SceneObject& other = collider->object();
        if (!other.compare_tag("enemy") || &other == _target_unit.get() || &other == &object()) {
            continue;
        }
        const engine::Vec3 to_other =
            (other.transform().position() - transform().position()).normalized();
        if (engine::Vec3::angle(facing, to_other) <= kArcDegrees) {
            if (auto* unit = other.get_component<zombie>()) {
                defence_hit(*unit, fort_attack, false, type_name());
            }
            ++extra;
        }
    }
}

}  // namespace bulwark
