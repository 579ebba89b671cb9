/*
 * Two input paths work the stick: update() polls the button through sys and moves the parent,
 * while the UI pointer callbacks move the thumb. A press records a start point and a drag plane,
 * each drag adds the offset since the last point, and a release puts the thumb back at the center
 * kept from on_start(). Each accepted drag ends by refreshing position, which other code reads as
 * the stick's direction.
 */
#include "samples/locomotion/orlo_joystick.h"

#include <cmath>

#include "core/sys.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"

namespace bulwark {

void OrloJoystick::on_start() {
    center = transform().local_position();
}

void OrloJoystick::update() {
    sys* game = sys::instance();
    if (game && game->get_mouse_button(0)) {
        // The base moves only on the first frame of a press; without the flag it would follow the
        // finger throughout.
        if (!m_down) {
            m_down = true;
            if (engine::Transform* base = transform().parent()) {
                base->set_local_position(game->get_mouse_position(0));
            }
        }
        return;
    }
    m_down = false;
}

engine::Vec2 OrloJoystick::current_touch_position() const {
    const auto* events = world().find_service<engine::UiEventSystem>();
    return events ? events->current_touch().position : engine::Vec2();
}

engine::Vec3 OrloJoystick::ui_point(engine::Vec2 screen) const {
    if (const engine::UiRoot* root = engine::UiRoot::of(object())) {
        return root->screen_to_world(screen);
    }
    // Without a UI root, screen coordinates serve as the point, at depth 0.
    return {screen.x, screen.y, 0.0f};
}

void OrloJoystick::on_pointer_press(bool pressed) {
    if (!is_active_and_enabled()) {
        return;
    }
    if (pressed) {
        mLastPos = ui_point(current_touch_position());
        mPlane = Plane{{0.0f, 0.0f, -1.0f}, mLastPos};
        return;
    }
    transform().set_local_position(center);
    position = engine::Vec2::zero();
}

void OrloJoystick::on_pointer_drag(engine::Vec2) {
    if (!is_active_and_enabled()) {
        return;
    }
    // The toolkit never counts a drag as a click, so the touch needs no marking here.
    const engine::Vec3 hit = ui_point(current_touch_position());
    // The ray from the UI's view meets the drag plane where it meets the UI's own plane, as
    // both face the viewer; one parallel to them would meet neither.
    const float lift = engine::Vec3::dot(mPlane.normal, hit - mPlane.point);
    // An infinite or NaN value would spread through mLastPos into the thumb's position.
    if (!std::isfinite(lift)) {
        return;
    }
    // Drops the hit onto the plane. With the plane at z = 0 and a hit at z = 2, lift is -2 and the
    // result has z = 0.
    const engine::Vec3 on_plane = hit - mPlane.normal * lift;
    engine::Vec3 offset = on_plane - mLastPos;
    mLastPos = on_plane;
    if (!(offset == engine::Vec3::zero())) {
        engine::Vec3 local = transform().inverse_transform_direction(offset);
        // Scaling happens in the thumb's own axes, so a zero component of scale blocks movement
        // along that axis.
        local = engine::Vec3::scale(local, scale);
        offset = transform().transform_direction(local);
    }
    offset.z = 0.0f;
    transform().set_position(transform().position() + offset);
    const engine::Vec3 at = transform().local_position();
    if (at.magnitude() > radius) {
        // With radius 2, a thumb at (3, 4, 0) is 5 away and comes back to (1.2, 1.6, 0). With
        // center at the origin, position is then (0.6, 0.8).
        transform().set_local_position(radius > 0.0f ? at.normalized() * radius
                                                     : engine::Vec3::zero());
    }
    recompute_position();
}

void OrloJoystick::recompute_position() {
    // A stick without reach gives no direction.
    if (!(radius > 0.0f)) {
        position = engine::Vec2::zero();
        return;
    }
    const engine::Vec3 at = transform().local_position();
    position = {(at.x - center.x) / radius, (at.y - center.y) / radius};
}

}  // namespace bulwark
