/*
 * Moves effects relative to other objects: one flies at its target and is destroyed on arrival or
 * when the target is gone, the other stretches itself between two ends each frame.
 */
#include "battle/effects/effect_motion.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void effect_cast::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_target_pos);
}

void effect_cast::update() {
    if (!m_target_pos) {
        world().destroy(object());
        return;
    }
    const engine::Vec3 target = m_target_pos->transform().position();
    const engine::Vec3 offset = target - transform().position();
    const float step = m_speed * world().clock().delta_time();
    // Ending the flight once the remaining distance fits in one step keeps the effect from
    // overshooting its target and turning back.
    if (offset.magnitude() > step) {
        transform().set_position(transform().position() + offset.normalized() * step);
        transform().look_at(target);
    } else {
        world().destroy(object());
    }
}

void effect_link::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_src);
    v(m_target);
}

void effect_link::update() {
    if (!m_src || !m_target) {
        return;
    }
    const engine::Vec3 from = m_src->transform().position();
    const engine::Vec3 to = m_target->transform().position();
    transform().set_position(from);
    transform().look_at(to);
    const engine::Vec3 scale = transform().local_scale();
    // m_length acts as the effect's length at z scale 1: with m_length 3 and ends 6 apart, the z
    // scale becomes 2.
    transform().set_local_scale(engine::Vec3(scale.x, scale.y, (to - from).magnitude() / m_length));
}

}  // namespace bulwark
