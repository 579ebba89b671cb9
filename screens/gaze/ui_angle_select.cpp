/*
 * Maps the head's pitch and yaw to one of six entries and moves the hover to that entry after a
 * delay, which runs down only while the entry looked at differs from the hovered one.
 */
#include "screens/gaze/ui_angle_select.h"

#include <cmath>

#include "engine/scene/world.h"
#include "screens/gaze/gaze_notify.h"

namespace bulwark {

float signed_angle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

void ui_angle_select::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_angle_root);
    for (auto& entry : m_select_list) {
        v(entry);
    }
    v(m_old_select);
}

// For x = -12 and y = 20 the column starts at 3 and the pitch is not level, so the result is 3.
// With x = 2 it is 4.
int ui_angle_select::index_for(float x, float y) {
    const int column = y > 0.0f ? 3 : 0;
    if (std::fabs(x) < kLevelDegrees) {
        return column + 1;
    }
    return x < 0.0f ? column : column + 2;
}

void ui_angle_select::update() {
    if (!m_angle_root) {
        return;
    }
    const engine::Vec3 angles = m_angle_root->transform().local_euler_angles();
    engine::SceneObject* chosen =
        m_select_list[index_for(signed_angle(angles.x), signed_angle(angles.y))].get();
    if (chosen == m_old_select.get()) {
        return;
    }
    if (m_wait > 0.0f) {
        m_wait -= world().clock().delta_time();
        return;
    }
    send_hover(m_old_select.get(), false);
    // An unset entry is null, which send_hover() ignores, so looking there only ends the old
    // hover.
    send_hover(chosen, true);
    m_old_select = chosen;
    m_wait = kSwitchDelay;
}

}  // namespace bulwark
