/*
 * Jolts its object around its parent's origin: message stores a strength, and update spends it
 * frame by frame until none is left.
 */
#include "screens/story/shake.h"

#include <cmath>

#include "core/message_types.h"
#include "engine/base/log.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "screens/story/story_panel.h"

namespace bulwark {

void shake::on_start() {
    join_bus(*this);
}

void shake::on_destroy() {
    leave_bus(*this);
}

void shake::message(const s_message& message) {
    if (message.m_type != msg::shake_ui) {
        return;
    }
    if (message.m_floats.empty() || !std::isfinite(message.m_floats[0])) {
        engine::DebugLog::write("shake: \"shake_ui\" carries no strength; ignored");
        return;
    }
    // A new strength replaces what is left of the old one rather than adding to it.
    m_shake = message.m_floats[0];
}

void shake::update() {
    if (m_shake <= 0.0f) {
        return;
    }
    engine::Random& random = world().random();
    const float x = random.range(-m_shake, m_shake);
    const float y = random.range(-m_shake, m_shake);
    const float z = random.range(-m_shake, m_shake);
    transform().set_local_position({x, y, z});
    // A strength of 6 lasts about 2 seconds at a decay of 3.
    m_shake -= kDecay * world().clock().delta_time();
    if (m_shake <= 0.0f) {
        // Runs in the frame where the strength is used up; later frames return early and leave the
        // position alone.
        transform().set_local_position(engine::Vec3::zero());
    }
}

}  // namespace bulwark
