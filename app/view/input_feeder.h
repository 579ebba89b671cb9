#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/view/pixel_rect.h"
#include "engine/input/input.h"
#include "engine/math/vec.h"

namespace bulwark::view {

// Window coordinates (origin top-left, in window points) to screen pixels (origin bottom-left,
// in drawable pixels, which differ from points on high-density displays).
engine::Vec2 window_to_screen(float x, float y, int window_width, int window_height,
                              int drawable_width, int drawable_height);

// The engine's key name for a key name as SDL spells it ("Escape" -> "escape",
// "Left Shift" -> "left shift"); empty for a key SDL cannot name.
std::string engine_key_name(std::string_view sdl_key_name);

// Whether a key press is the window's full-screen toggle: F11, or Enter with Alt held.
bool is_fullscreen_toggle(std::string_view sdl_key_name, bool alt_held);

// The engine's mouse button (0 left, 1 right, 2 middle) for SDL's button number (1 left,
// 2 middle, 3 right); -1 for the others.
int engine_mouse_button(int sdl_button);

// Turns window events into engine input. The mouse is also the first touch (id 0): the left
// button presses it, motion while held drags it, releasing lifts it, so everything written
// for a finger plays with the mouse. Moving the mouse while a shift key is held turns the
// head of a head-mounted view instead (right turns right, up looks up).
class InputFeeder {
public:
    static constexpr int mouse_touch_id = 0;
    static constexpr float head_degrees_per_pixel = 0.25f;
    // The head's pitch stops short of straight up and down, where yaw would flip.
    static constexpr float head_pitch_limit = 85.0f;

    explicit InputFeeder(engine::Input& input) : m_input(input) {}

    void set_window_size(int window_width, int window_height, int drawable_width,
                         int drawable_height);
    // The game's area in drawable pixels; the whole drawable until set.
    void set_area(const ScreenArea& area) { m_area = area; }

    void mouse_button(int sdl_button, bool pressed, float x, float y);
    void mouse_motion(float x, float y);
    void mouse_wheel(float dx, float dy) { m_input.mouse_scroll({dx, dy}); }
    void key(std::string_view sdl_key_name, bool pressed);
    // The window lost the pointer or the keyboard: nothing stays held behind its back.
    void focus_lost();

    bool touching() const { return m_touching; }

private:
    engine::Vec2 to_screen(float x, float y) const;
    bool turning_head() const;
    void turn_head(engine::Vec2 movement);
    // A ctrl key held: the mouse turns the gyroscope's device attitude.
    bool turning_gyro() const;
    void turn_gyro(engine::Vec2 movement);
    bool inside_area(engine::Vec2 at) const;

    engine::Input& m_input;
    int m_window_width = 1;
    int m_window_height = 1;
    int m_drawable_width = 1;
    int m_drawable_height = 1;
    std::optional<ScreenArea> m_area;
    bool m_touching = false;
    engine::Vec2 m_last_position;
    // Where the pointer last was, for the head's turn by the mouse's movement.
    std::optional<engine::Vec2> m_last_pointer;
    std::set<std::string> m_held_keys;
};

}  // namespace bulwark::view
