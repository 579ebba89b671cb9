#pragma once

#include "core/message.h"
#include "engine/math/vec.h"
#include "screens/gaze/gaze_dwell.h"

namespace bulwark {

// The gaze pointer of a head-mounted view. While the game state's m_show_select is shown, a
// ray from the eye toward the pointer marker (sys::m_look_at) selects the object it meets
// first; the marker moves out to it, every object on the ray is hovered (the parent of a
// story choice too), and after two seconds on a selection with a toolkit button the objects
// on the UI layers 5 and 12 are clicked once, the dwell showing on sys::m_wait_show.
// "show_head_point" and "hide_head_point" show and hide m_show_select.
class vr : public gaze_dwell, public IMessage {
    BULWARK_COMPONENT(vr)
    BULWARK_METHODS()

public:
    static constexpr int kClickLayerA = 5;
    static constexpr int kClickLayerB = 12;
    // The marker's scale across is this times its distance, so it looks the same size.
    static constexpr float kMarkerScale = 1.2f;
    static inline const engine::Vec3 kBaseRestPosition{0.0f, 1.68f, -0.97f};

    void message(const s_message& message) override;

    // One dwell step.
    void ui();
    // The rig turns back to angles (0, 0, 0) and m_base goes to its resting place.
    void restart();
    engine::Vec2 GetInput() const { return engine::Vec2::zero(); }

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    void move_marker(engine::SceneObject& marker, float distance);
};

}  // namespace bulwark
