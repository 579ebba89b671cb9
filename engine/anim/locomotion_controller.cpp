/*
 * Smooths a speed and a direction over successive calls and writes both to the animator's float
 * parameters.
 */
#include "engine/anim/locomotion_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"

namespace engine {

namespace {
// Moves by the share dt / damp of the remaining gap: from 0 to 4 with damp 0.1 and dt 0.025 gives
// 1, then 1.75. The clamp stops a long step at the target. A damp of zero, below zero or NaN jumps
// straight there.
float ease(float current, float target, float damp, float dt) {
    if (!(damp > 0.0f)) {
        return target;
    }
    return current + (target - current) * std::clamp(dt / damp, 0.0f, 1.0f);
}
float finite_or_zero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

LocomotionController::LocomotionController(Animator& animator, float speed_damp,
                                           float direction_damp)
    : m_animator(&animator), m_speed_damp(speed_damp), m_direction_damp(direction_damp) {}

void LocomotionController::drive(float speed, float direction, float dt) {
    Animator* animator = m_animator.get();
    if (!animator) {
        return;
    }
    // Bad input must be removed before easing: each value builds on the last, so one NaN would
    // stay in m_speed for good.
    const float step = std::max(finite_or_zero(dt), 0.0f);
    m_wanted_speed = finite_or_zero(speed);
    m_wanted_direction = finite_or_zero(direction);
    m_speed = ease(m_speed, m_wanted_speed, m_speed_damp, step);
    m_direction = ease(m_direction, m_wanted_direction, m_direction_damp, step);
    animator->set_float(speed_parameter, m_speed);
    animator->set_float(direction_parameter, m_direction);
}

}  // namespace engine
