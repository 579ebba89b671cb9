/*
 * Computes and plays a throw: aim fixes the starting velocity and resets the flight clock, then
 * fixed_update adds a growing gravity term at each physics step. Set g before calling aim, since
 * the velocity depends on it.
 */
#include "battle/drops/thrown_arc.h"

#include "engine/scene/world.h"

namespace bulwark {

void thrown_arc::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(pointA);
    v(pointB);
}

engine::Vec3 thrown_arc::throw_velocity(engine::Vec3 from, engine::Vec3 to, float gravity,
                                        float flight_time) {
    if (flight_time <= 0.0f) {
        return engine::Vec3::zero();
    }
    const engine::Vec3 d = to - from;
    // The y term makes up for gravity: with d.y 10, gravity -4 and 2 seconds it is 5 + 4 = 9, and
    // 9 * 2 - 8 = 10.
    return {d.x / flight_time, d.y / flight_time - 0.5f * gravity * flight_time, d.z / flight_time};
}

void thrown_arc::aim(float flight_time) {
    const engine::Vec3 from = transform().position();
    if (pointA) {
        pointA->transform().set_position(from);
    }
    const engine::Vec3 to = pointB ? pointB->transform().position() : from;
    speedV3 = throw_velocity(from, to, g, flight_time);
    Gravity = engine::Vec3::zero();
    dTime = 0.0f;
}

void thrown_arc::fixed_update() {
    const float step = world().clock().fixed_delta_time();
    dTime += step;
    Gravity.y = g * dTime;
    transform().translate(speedV3 * step, engine::Space::self);
    transform().translate(Gravity * step, engine::Space::self);
}

}  // namespace bulwark
