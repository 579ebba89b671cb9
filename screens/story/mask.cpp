/*
 * Fades a full-screen black or white mask, started by a bus message and carried on by the frame
 * update. A "cam_mask" message is checked, then turned into a start value, a target and a
 * duration. From then on update moves the value by the frame time and writes it to the material.
 * Both masks share that one set of values, so a new message takes the place of a fade still
 * running.
 */
#include "screens/story/mask.h"

#include <charconv>
#include <cmath>

#include "core/message_types.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "mask";

bool shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->active_in_hierarchy();
}

void set_shown(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object && !object->is_destroying()) {
        object->set_active(on);
    }
}

// Null when the object is unset or has no MeshRenderer, so callers test the result before writing
// a colour.
engine::Material* material_of(const engine::Ref<engine::SceneObject>& object) {
    auto* renderer = object ? object->get_component<engine::MeshRenderer>() : nullptr;
    return renderer ? &renderer->material() : nullptr;
}

// Seconds written as a decimal number above 0; none otherwise.
std::optional<float> seconds_of(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The parser stops at the first character it cannot use, so comparing with the end refuses
    // text such as "2s". It also accepts "inf" and "nan", which the finite test turns away. The
    // result must be above 0 because update divides by it.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
        value <= 0.0f) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void mask::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_mask_black);
    v(m_mask_white);
}

void mask::on_start() {
    join_bus(*this);
}

void mask::on_destroy() {
    leave_bus(*this);
}

void mask::message(const s_message& message) {
    if (message.m_type == msg::cam_mask && has_texts(message, 2, kPanel)) {
        start(message);
    }
}

void mask::start(const s_message& message) {
    const std::string& mode = message.m_string[0];
    const bool black = mode == "black_in" || mode == "black_out";
    const bool white = mode == "white_in" || mode == "white_out";
    const std::optional<float> seconds = seconds_of(message.m_string[1]);
    if (!black && !white) {
        engine::DebugLog::write(std::string(kPanel) + ": unknown mask mode \"" + mode +
                                "\"; ignored");
        return;
    }
    if (!seconds) {
        engine::DebugLog::write(std::string(kPanel) + ": the fade time \"" + message.m_string[1] +
                                "\" is no number of seconds above 0; ignored");
        return;
    }
    // Members change only after both the mode and the time have passed, so a refused message
    // leaves a running fade as it was.
    m_type = mode;
    m_speed = *seconds;
    const bool fade_in = mode == "black_in" || mode == "white_in";
    // The order of the pair sets the direction: update lowers x while it is greater than y and
    // raises it otherwise.
    m_alpha = fade_in ? engine::Vec2(0.0f, 1.0f) : engine::Vec2(1.0f, 0.0f);
    set_shown(black ? m_mask_black : m_mask_white, true);
}

void mask::update() {
    if (!shown(m_mask_black) && !shown(m_mask_white)) {
        return;
    }
    // With 2 seconds and a frame of 0.5 seconds the step is 0.25, so a fade out reaches 0 in four
    // frames.
    const float step = world().clock().delta_time() / m_speed;
    if (m_alpha.x > m_alpha.y) {
        m_alpha.x -= step;
        // Once the masks are hidden the tests below fail, so a value under 0 does not reach a
        // material.
        if (m_alpha.x <= 0.0f) {
            set_shown(m_mask_black, false);
            set_shown(m_mask_white, false);
        }
    } else {
        m_alpha.x += step;
    }
    const float x = m_alpha.x;
    if (shown(m_mask_white)) {
        if (engine::Material* material = material_of(m_mask_white)) {
            // White takes the value in all four channels, whereas black changes only alpha and
            // keeps the colour its material has.
            material->set_color(kTint, {x, x, x, x});
        }
    } else if (shown(m_mask_black)) {
        if (engine::Material* material = material_of(m_mask_black)) {
            engine::Color colour = material->get_color(kTint);
            colour.a = x;
            material->set_color(kTint, colour);
        }
    }
}

}  // namespace bulwark
