#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int id = -1;
    // Screen pixels, origin bottom-left, y up.
    Vec2 position;
    // Movement since the previous frame.
    Vec2 delta;
    TouchPhase phase = TouchPhase::cancelled;
};

// The input state of one frame: fed by the windowed player or a scenario, read by game code.
//
// Timeline of a frame: the feeder calls begin_frame(), then feeds what happened since the last
// frame, then game code reads. begin_frame() ends the previous frame's edges:
// - keys and mouse buttons: a press is down (and held) in the frame it is fed, held in the
//   frames after, and up in the frame its release is fed; each edge lasts exactly that frame.
//   A press and release fed in one frame show down and up together, not held.
// - touches: a pressed touch is began in its frame; in later frames it is moved in a frame it
//   was moved in, else stationary (delta zero); released it is ended (cancelled) for one frame
//   and gone after the next begin_frame(). A touch released in the frame it began stays began
//   for that frame and shows ended in the next, so both phases are seen.
// - the mouse scroll is what was fed during the frame.
// Positions are screen pixels with the origin bottom-left and y up, like the screen's; a
// feeder working in window coordinates flips y. Key names are lower case ("escape", "space",
// "a", "left"); the names fed and asked are compared without regard to ASCII case.
class Input {
public:
    // Room for ten fingers, so that a touch starting in play allocates nothing.
    Input() { m_touches.reserve(10); }

    static constexpr int kMouseButtons = 3;

    void begin_frame();

    // Feeding. Moving or releasing a touch id that is not down is ignored; pressing one that
    // is down starts it again.
    void touch_press(int id, Vec2 position);
    void touch_move(int id, Vec2 position);
    void touch_release(int id, Vec2 position);
    void touch_cancel(int id);
    // Buttons outside 0..2 are ignored.
    void mouse_press(int button);
    void mouse_release(int button);
    void mouse_move(Vec2 position);
    void mouse_scroll(Vec2 delta);
    // A press of a held key (key repeat) is no new edge.
    void key_press(std::string_view name);
    void key_release(std::string_view name);
    // The fed part of an axis, clamped to -1..1, kept until set again.
    void set_axis(std::string_view name, float value);
    void set_gyro_attitude(const Quat& attitude);
    void set_gyro_enabled(bool enabled);
    // The head of a head-mounted view: Euler angles in degrees (x pitch, y yaw, z roll, turned
    // as Quat::euler turns them), kept until changed. A HeadTracker puts them on an object.
    void set_head_angles(Vec3 angles) { m_head_angles = angles; }
    void turn_head(Vec3 delta) { m_head_angles += delta; }

    // Reading. Touches come in the order they were pressed; an index out of range gives a
    // touch with id -1.
    int touch_count() const { return static_cast<int>(m_touches.size()); }
    Touch touch(int index) const;

    bool mouse_button_held(int button) const;
    bool mouse_button_down(int button) const;
    bool mouse_button_up(int button) const;
    Vec2 mouse_position() const { return m_mouse_position; }
    Vec2 mouse_scroll_delta() const { return m_mouse_scroll; }

    bool key_held(std::string_view name) const;
    bool key_down(std::string_view name) const;
    bool key_up(std::string_view name) const;
    // Some key went down this frame.
    bool any_key_down() const;

    // "Horizontal": right or d held +1, left or a held -1; "Vertical": up or w +1, down or s -1;
    // plus the fed value, clamped to -1..1. Any other name gives its fed value (0 unless set).
    float axis(std::string_view name) const;

    Quat gyro_attitude() const { return m_gyro_attitude; }
    bool gyro_enabled() const { return m_gyro_enabled; }
    Vec3 head_angles() const { return m_head_angles; }

private:
    struct TouchState {
        Touch touch;
        bool release_pending = false;
        TouchPhase release_phase = TouchPhase::ended;
    };
    struct Edges {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    TouchState* find_touch(int id);
    void finish_touch(int id, TouchPhase phase);
    float key_axis(std::string_view positive_a, std::string_view positive_b,
                   std::string_view negative_a, std::string_view negative_b) const;
    const Edges* key_edges(std::string_view name) const;

    std::vector<TouchState> m_touches;
    std::array<Edges, kMouseButtons> m_mouse{};
    Vec2 m_mouse_position;
    Vec2 m_mouse_scroll;
    std::map<std::string, Edges, std::less<>> m_keys;
    std::map<std::string, float, std::less<>> m_axes;
    Quat m_gyro_attitude;
    bool m_gyro_enabled = false;
    Vec3 m_head_angles;
};

}  // namespace engine
