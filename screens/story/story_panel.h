#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/message.h"
#include "engine/math/vec.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace bulwark {

// What the story-mode panels share.

// At least count texts in the message; else the shortfall is written to the debug log under
// the panel's name and the message is to be ignored.
bool has_texts(const s_message& message, std::size_t count, std::string_view panel);

// The cell a pressed object stands for: the number its name, or else its parent's name,
// reads as; none (logged under the panel's name) when neither is a whole number of 0 or more.
std::optional<std::size_t> cell_index(const engine::SceneObject* pressed, std::string_view panel);

// Writes the text to the label on the object itself, else on its child "Label".
void set_label_text(engine::SceneObject* object, const std::string& text);

// Slides the object in from its resting place plus the offset (sys::add_pos_anim). A slide
// still under way is first finished, so that showing a panel again while it moves does not
// shift where it rests.
void slide_in(engine::SceneObject& object, float seconds, engine::Vec3 offset, float delay);
// Fades the object's alpha from 0 to 1 (sys::add_alpha_anim).
void fade_in(engine::SceneObject& object, float seconds, float delay);

// A panel that registers itself with the bus before its first frame and leaves it when it is
// destroyed.
void join_bus(IMessage& handler);
void leave_bus(IMessage& handler);

}  // namespace bulwark
