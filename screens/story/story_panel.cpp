/*
 * Gives the story panels their common checks, label writing, entrance animations and bus
 * registration, as free functions without state of their own. Bad input is logged and reported as
 * false or no value, so that the caller can stop. Missing UI parts or a missing sys are passed
 * over quietly, and the object stays as it is.
 */
#include "screens/story/story_panel.h"

#include <charconv>

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_tween.h"

namespace bulwark {

namespace {

// The whole text has to be digits: an empty text, "-1", "3a" and a number too large for the type
// give none, while "007" reads as 7.
std::optional<std::size_t> whole_number(const std::string& text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool has_texts(const s_message& message, std::size_t count, std::string_view panel) {
    if (message.m_string.size() >= count) {
        return true;
    }
    engine::DebugLog::write(std::string(panel) + ": \"" + message.m_type + "\" carries " +
                            std::to_string(message.m_string.size()) + " texts of the " +
                            std::to_string(count) + " it needs; ignored");
    return false;
}

std::optional<std::size_t> cell_index(const engine::SceneObject* pressed, std::string_view panel) {
    if (pressed) {
        // The object's own name wins over its parent's, and the search goes no higher. A button
        // "Sprite" on the cell "3" gives 3.
        if (auto index = whole_number(pressed->name())) {
            return index;
        }
        if (const engine::SceneObject* cell = pressed->parent()) {
            if (auto index = whole_number(cell->name())) {
                return index;
            }
        }
    }
    engine::DebugLog::write(std::string(panel) + ": the pressed object '" +
                            (pressed ? pressed->name() : std::string("(none)")) +
                            "' names no cell; ignored");
    return std::nullopt;
}

void set_label_text(engine::SceneObject* object, const std::string& text) {
    if (!object) {
        return;
    }
    auto* label = object->get_component<engine::UiLabel>();
    // A label on the object itself comes first, so the child is searched only when there is none.
    if (!label) {
        engine::SceneObject* child = object->find_child("Label");
        label = child ? child->get_component<engine::UiLabel>() : nullptr;
    }
    if (label) {
        label->set_text(text);
    }
}

void slide_in(engine::SceneObject& object, float seconds, engine::Vec3 offset, float delay) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    if (auto* running = engine::UiTween::find(object, engine::UiTweenProperty::position);
        running && !running->finished()) {
        // Jumps to the end of the running slide before a new one begins. An object resting at y =
        // 0 and caught at y = 40 would otherwise take 40 as its resting place.
        object.transform().set_local_position(running->to());
    }
    game->add_pos_anim(object, seconds, offset, delay);
}

void fade_in(engine::SceneObject& object, float seconds, float delay) {
    if (sys* game = sys::instance()) {
        game->add_alpha_anim(object, seconds, 0.0f, 1.0f, delay);
    }
}

// The bus receives the handler's address, so the handler must leave before it is destroyed.
void join_bus(IMessage& handler) {
    cmessage_center::register_handler(&handler);
}

// Panels that do not call join_bus themselves also call this when they are destroyed.
void leave_bus(IMessage& handler) {
    cmessage_center::unregister_handler(&handler);
}

}  // namespace bulwark
