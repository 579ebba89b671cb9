#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Makes its object hit by the pointer: a box in the object's local layout units. A zero size
// takes the rectangle of the widget on the same object. Disabled, it is not hit. It notes the
// real time and the frame at which it last started running (its object shown, or it enabled),
// so that the event system can tell a button that has only just appeared.
class UiCollider : public Component {
    BULWARK_COMPONENT(UiCollider)
public:
    Vec2 center() const { return m_center; }
    Vec2 size() const { return m_size; }
    void set_box(Vec2 center, Vec2 size) {
        m_center = center;
        m_size = size;
    }

    UiRect local_box() const;
    // The depth of the widget on its object; without one, the highest depth of the widgets
    // below it; 0 when there are none.
    int depth() const;

    // Real seconds (the clock's precise real time) at which it last started running.
    double shown_at() const { return m_shown_at; }
    // The clock's frame count then.
    int shown_frame() const { return m_shown_frame; }

protected:
    void on_enable() override;

private:
    double m_shown_at = 0.0;
    int m_shown_frame = 0;
    Vec2 m_center;
    Vec2 m_size;
};

}  // namespace engine
