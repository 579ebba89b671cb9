/*
 * Translates window coordinates, key names and mouse buttons into the calls the engine's input
 * takes. Mouse events pass through to_screen(), which scales points to pixels, flips y and shifts
 * by the game's area, before they reach m_input. The feeder remembers which keys are down and
 * whether the mouse is acting as a touch, so that focus_lost() can let go of them. Positions
 * depend on the sizes last given to set_window_size(), which therefore has to be called before
 * mouse events and after a resize.
 */
#include "app/view/input_feeder.h"

#include <algorithm>
#include <cctype>

namespace bulwark::view {

engine::Vec2 window_to_screen(float x, float y, int window_width, int window_height,
                              int drawable_width, int drawable_height) {
    const float sx = window_width > 0
                         ? static_cast<float>(drawable_width) / static_cast<float>(window_width)
                         : 1.0f;
    const float sy = window_height > 0
                         ? static_cast<float>(drawable_height) / static_cast<float>(window_height)
                         : 1.0f;
    // With an 800 by 600 window on a 1600 by 1200 drawable, the point (100, 50) becomes (200,
    // 1100).
    return {x * sx, static_cast<float>(drawable_height) - y * sy};
}

std::string engine_key_name(std::string_view sdl_key_name) {
    std::string name;
    name.reserve(sdl_key_name.size());
    for (char c : sdl_key_name) {
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}

bool is_fullscreen_toggle(std::string_view sdl_key_name, bool alt_held) {
    const std::string name = engine_key_name(sdl_key_name);
    return name == "f11" || (alt_held && (name == "return" || name == "keypad enter"));
}

int engine_mouse_button(int sdl_button) {
    switch (sdl_button) {
        case 1:
            return 0;
        case 3:
            return 1;
        case 2:
            return 2;
        default:
            return -1;
    }
}

void InputFeeder::set_window_size(int window_width, int window_height, int drawable_width,
                                  int drawable_height) {
    m_window_width = window_width;
    m_window_height = window_height;
    m_drawable_width = drawable_width;
    m_drawable_height = drawable_height;
}

engine::Vec2 InputFeeder::to_screen(float x, float y) const {
    const engine::Vec2 drawable = window_to_screen(x, y, m_window_width, m_window_height,
                                                   m_drawable_width, m_drawable_height);
    if (!m_area) {
        return drawable;
    }
    return {drawable.x - static_cast<float>(m_area->x), drawable.y - static_cast<float>(m_area->y)};
}

// Expects a position already relative to the area, as to_screen() returns it, and counts the edges
// as inside.
bool InputFeeder::inside_area(engine::Vec2 at) const {
    if (!m_area) {
        return true;
    }
    return at.x >= 0.0f && at.y >= 0.0f && at.x <= static_cast<float>(m_area->width) &&
           at.y <= static_cast<float>(m_area->height);
}

void InputFeeder::mouse_button(int sdl_button, bool pressed, float x, float y) {
    const engine::Vec2 at = to_screen(x, y);
    // Comes before the checks below, so the pointer is up to date even for a button that is then
    // ignored.
    m_input.mouse_move(at);
    const int button = engine_mouse_button(sdl_button);
    // Beside the game's area there is no screen to press; letting go still counts.
    if (button < 0 || (pressed && !inside_area(at))) {
        return;
    }
    if (pressed) {
        m_input.mouse_press(button);
    } else {
        m_input.mouse_release(button);
    }
    if (button != 0) {
        return;
    }
    if (pressed) {
        m_input.touch_press(mouse_touch_id, at);
        m_touching = true;
    } else if (m_touching) {
        // A press beside the area starts no touch, and focus_lost() may have cancelled one, so a
        // release only lifts a touch that is still open.
        m_input.touch_release(mouse_touch_id, at);
        m_touching = false;
    }
    m_last_position = at;
}

bool InputFeeder::turning_head() const {
    return m_held_keys.contains("left shift") || m_held_keys.contains("right shift");
}

void InputFeeder::turn_head(engine::Vec2 movement) {
    engine::Vec3 angles = m_input.head_angles();
    // Screen y grows upward, and a positive pitch looks down.
    angles.x = std::clamp(angles.x - movement.y * head_degrees_per_pixel, -head_pitch_limit,
                          head_pitch_limit);
    angles.y += movement.x * head_degrees_per_pixel;
    m_input.set_head_angles(angles);
}

bool InputFeeder::turning_gyro() const {
    return m_held_keys.contains("left ctrl") || m_held_keys.contains("right ctrl");
}

// The device turns about the world's vertical by the sideways movement and about its own
// x axis by the upward one, as a phone held in the hands would.
void InputFeeder::turn_gyro(engine::Vec2 movement) {
    const engine::Quat yaw = engine::Quat::euler(0.0f, movement.x * head_degrees_per_pixel, 0.0f);
    const engine::Quat pitch = engine::Quat::euler(movement.y * head_degrees_per_pixel, 0.0f, 0.0f);
    // The left factor turns in the world's frame and the right one in the device's own, so
    // swapping them would change the axes.
    m_input.set_gyro_attitude(yaw * m_input.gyro_attitude() * pitch);
}

// Turning the head or the gyroscope comes on top of normal motion: the pointer, and a touch in
// progress, still move.
void InputFeeder::mouse_motion(float x, float y) {
    const engine::Vec2 at = to_screen(x, y);
    // The first motion has no earlier position to measure from, so it turns nothing and avoids a
    // jump.
    if (m_last_pointer && turning_head()) {
        turn_head(at - *m_last_pointer);
    }
    if (m_last_pointer && turning_gyro()) {
        turn_gyro(at - *m_last_pointer);
    }
    m_last_pointer = at;
    m_input.mouse_move(at);
    // Skips events that leave the position unchanged, so a touch gets no moves of zero length.
    if (m_touching && !(at == m_last_position)) {
        m_input.touch_move(mouse_touch_id, at);
    }
    m_last_position = at;
}

void InputFeeder::key(std::string_view sdl_key_name, bool pressed) {
    const std::string name = engine_key_name(sdl_key_name);
    if (name.empty()) {
        return;
    }
    if (pressed) {
        m_input.key_press(name);
        // A set, so key repeats leave one entry and a single release clears it.
        m_held_keys.insert(name);
    } else {
        m_input.key_release(name);
        m_held_keys.erase(name);
    }
}

void InputFeeder::focus_lost() {
    if (m_touching) {
        m_input.touch_cancel(mouse_touch_id);
        m_touching = false;
    }
    // Buttons are not tracked here, so the input itself is asked which ones are held.
    for (int button = 0; button < engine::Input::kMouseButtons; ++button) {
        if (m_input.mouse_button_held(button)) {
            m_input.mouse_release(button);
        }
    }
    for (const std::string& name : m_held_keys) {
        m_input.key_release(name);
    }
    m_held_keys.clear();
}

}  // namespace bulwark::view
