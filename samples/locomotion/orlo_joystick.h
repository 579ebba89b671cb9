#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark {

// A floating touch stick on the UI toolkit: the base (the thumb's parent) jumps under the
// finger, the thumb follows the drag within `radius` of the base's origin, and `position`
// tells how far and where, 1 at the rim.
class OrloJoystick : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(OrloJoystick)
public:
    // A plane with its normal and a point on it.
    struct Plane {
        engine::Vec3 normal{0.0f, 0.0f, -1.0f};
        engine::Vec3 point;
    };

    float radius = 2.0f;
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};
    engine::Vec3 center;
    engine::Vec2 position;
    engine::Vec3 mLastPos;
    Plane mPlane;
    bool m_down = false;

    void on_pointer_press(bool pressed) override;
    void on_pointer_drag(engine::Vec2 delta) override;

protected:
    void on_start() override;
    void update() override;

private:
    // The world point on the UI's plane under a screen point.
    engine::Vec3 ui_point(engine::Vec2 screen) const;
    engine::Vec2 current_touch_position() const;
    void recompute_position();
};

}  // namespace bulwark
