/*
 * Keeps touches, mouse buttons and keys as small state records that the feeding calls change and
 * the reading calls only look at. begin_frame() is the one place where edges expire and finished
 * touches and released keys are dropped, so it has to run before a frame's events are fed. Axes,
 * mouse position, gyro and head angles are outside that cycle and keep their last value.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

// Changes only A to Z, so the result does not depend on the locale and the bytes of non-ASCII
// characters stay as they are.
std::string lower(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool is_finished(TouchPhase phase) {
    return phase == TouchPhase::ended || phase == TouchPhase::cancelled;
}

bool valid_button(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

}  // namespace

void Input::begin_frame() {
    // Erased before the loop below turns pending releases into finished phases; the other way
    // round, a touch pressed and released in one frame would vanish without showing its end. Fed
    // in frame 5, such a touch is began in 5, ended in 6 and gone in 7.
    std::erase_if(m_touches, [](const TouchState& state) {
        return is_finished(state.touch.phase) && !state.release_pending;
    });
    for (TouchState& state : m_touches) {
        state.touch.delta = Vec2::zero();
        if (state.release_pending) {
            state.touch.phase = state.release_phase;
            state.release_pending = false;
        } else {
            state.touch.phase = TouchPhase::stationary;
        }
    }
    for (Edges& button : m_mouse) {
        button.down = false;
        button.up = false;
    }
    // What remains in the map is the held keys; a released key stayed until now so that its up
    // edge could be read.
    std::erase_if(m_keys, [](const auto& entry) { return !entry.second.held; });
    for (auto& [name, key] : m_keys) {
        key.down = false;
        key.up = false;
    }
    m_mouse_scroll = Vec2::zero();
}

// The pointer is good only until m_touches grows or has entries erased.
Input::TouchState* Input::find_touch(int id) {
    auto found = std::find_if(m_touches.begin(), m_touches.end(),
                              [id](const TouchState& state) { return state.touch.id == id; });
    return found == m_touches.end() ? nullptr : &*found;
}

void Input::touch_press(int id, Vec2 position) {
    TouchState* state = find_touch(id);
    if (!state) {
        state = &m_touches.emplace_back();
    }
    *state = TouchState{};
    // A touch pressed again is reset in place: it keeps its index, and a pending release is
    // forgotten.
    state->touch = Touch{id, position, Vec2::zero(), TouchPhase::began};
}

void Input::touch_move(int id, Vec2 position) {
    TouchState* state = find_touch(id);
    if (!state || is_finished(state->touch.phase) || state->release_pending) {
        return;
    }
    Touch& touch = state->touch;
    // Moves add up within a frame: from x 10 to 14 and then to 11 gives a delta of 1.
    touch.delta += position - touch.position;
    touch.position = position;
    // A touch moved in its first frame still reads as began, with the delta showing the movement.
    if (touch.phase != TouchPhase::began) {
        touch.phase = TouchPhase::moved;
    }
}

void Input::touch_release(int id, Vec2 position) {
    // The move comes first because finish_touch takes no position, and once the touch is finished
    // or pending a move is ignored.
    touch_move(id, position);
    finish_touch(id, TouchPhase::ended);
}

void Input::touch_cancel(int id) {
    finish_touch(id, TouchPhase::cancelled);
}

void Input::finish_touch(int id, TouchPhase phase) {
    TouchState* state = find_touch(id);
    if (!state || is_finished(state->touch.phase) || state->release_pending) {
        return;
    }
    // The phase can show only one thing per frame, so the end waits in release_phase for the next
    // begin_frame().
    if (state->touch.phase == TouchPhase::began) {
        state->release_pending = true;
        state->release_phase = phase;
    } else {
        state->touch.phase = phase;
    }
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touch_count()) {
        return Touch{};
    }
    return m_touches[static_cast<std::size_t>(index)].touch;
}

void Input::mouse_press(int button) {
    // The range check stands first, as it guards the array index; the same holds for the other
    // button methods.
    if (valid_button(button) && !m_mouse[button].held) {
        m_mouse[button].held = true;
        m_mouse[button].down = true;
    }
}

void Input::mouse_release(int button) {
    if (valid_button(button) && m_mouse[button].held) {
        m_mouse[button].held = false;
        m_mouse[button].up = true;
    }
}

void Input::mouse_move(Vec2 position) {
    m_mouse_position = position;
}

void Input::mouse_scroll(Vec2 delta) {
    m_mouse_scroll += delta;
}

bool Input::mouse_button_held(int button) const {
    return valid_button(button) && m_mouse[button].held;
}

bool Input::mouse_button_down(int button) const {
    return valid_button(button) && m_mouse[button].down;
}

bool Input::mouse_button_up(int button) const {
    return valid_button(button) && m_mouse[button].up;
}

void Input::key_press(std::string_view name) {
    // Creates the entry on a first press; releases and queries use find, so asking for a name adds
    // nothing to the map.
    Edges& key = m_keys[lower(name)];
    if (!key.held) {
        key.held = true;
        key.down = true;
    }
}

void Input::key_release(std::string_view name) {
    auto found = m_keys.find(lower(name));
    if (found != m_keys.end() && found->second.held) {
        found->second.held = false;
        found->second.up = true;
    }
}

const Input::Edges* Input::key_edges(std::string_view name) const {
    auto found = m_keys.find(lower(name));
    return found == m_keys.end() ? nullptr : &found->second;
}

bool Input::key_held(std::string_view name) const {
    const Edges* key = key_edges(name);
    return key && key->held;
}

bool Input::key_down(std::string_view name) const {
    const Edges* key = key_edges(name);
    return key && key->down;
}

bool Input::key_up(std::string_view name) const {
    const Edges* key = key_edges(name);
    return key && key->up;
}

bool Input::any_key_down() const {
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [](const auto& entry) { return entry.second.down; });
}

void Input::set_axis(std::string_view name, float value) {
    // Unlike key names, axis names are stored and looked up with their case as given.
    m_axes.insert_or_assign(std::string(name), std::clamp(value, -1.0f, 1.0f));
}

float Input::key_axis(std::string_view positive_a, std::string_view positive_b,
                      std::string_view negative_a, std::string_view negative_b) const {
    float value = 0.0f;
    // Two keys for one direction count once, and opposite directions held together cancel to 0.
    if (key_held(positive_a) || key_held(positive_b)) {
        value += 1.0f;
    }
    if (key_held(negative_a) || key_held(negative_b)) {
        value -= 1.0f;
    }
    return value;
}

float Input::axis(std::string_view name) const {
    auto found = m_axes.find(name);
    float value = found == m_axes.end() ? 0.0f : found->second;
    if (name == "Horizontal") {
        value += key_axis("right", "d", "left", "a");
    } else if (name == "Vertical") {
        value += key_axis("up", "w", "down", "s");
    }
    // The sum can pass the range: a fed 0.5 with right held makes 1.5 and reads as 1, while a fed
    // -0.5 with right held reads as 0.5.
    return std::clamp(value, -1.0f, 1.0f);
}

void Input::set_gyro_attitude(const Quat& attitude) {
    m_gyro_attitude = attitude;
}

void Input::set_gyro_enabled(bool enabled) {
    m_gyro_enabled = enabled;
}

}  // namespace engine
