/*
 * Assembles the parts that the panels are made of: placed children, sprites, labels, bars,
 * buttons, veils and captions in the player's language. The larger builders are made from the
 * smaller ones, and nearly all end in child_at for the place and in add_sprite or add_label for
 * the look. Each returns the object or component it made, so that a caller can go on to colour,
 * hide, bind or scale it. Depth is passed down the calls, and a part that lies on another takes
 * the next depth up.
 */
#include "content/screens/panel_parts.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/sys.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_key_binding.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "screens/widgets/ui_button_3d.h"

namespace bulwark::content {

using engine::Color;
using engine::Vec2;

namespace {

// A caption in the player's language, written whenever it is shown, so that it reads the
// language table once that is loaded.
constexpr std::size_t kCaptionRoom = 128;

// Holds only the id; the text is looked up anew at each enable, so a caption follows the language
// table without being told of a change.
class language_caption : public engine::Component {
    BULWARK_COMPONENT(language_caption)

public:
    explicit language_caption(int id) : m_id(id) {}

protected:
    void on_enable() override {
        const sys* game = sys::instance();
        auto* label = get_component<engine::UiLabel>();
        // The label may be missing because add_caption adds this component before it. Without a
        // label, game state or config nothing is written, and the next enable tries again.
        if (label && game && game->m_config) {
            const std::string* text = game->m_config->find_language(m_id);
            // An id that the table lacks clears the label rather than leaving an older text in
            // place.
            label->set_text(text ? std::string_view(*text) : std::string_view());
        }
    }

private:
    int m_id;
};

}  // namespace

namespace panel_parts {

// The position is relative to the parent, with z at 0; what covers what is settled by depth
// instead.
engine::SceneObject& child_at(engine::SceneObject& parent, const char* name, Vec2 position) {
    engine::SceneObject& child = parent.create_child(name);
    child.transform().set_local_position({position.x, position.y, 0.0f});
    return child;
}

// Sets no position, so the child keeps the one it was created with.
engine::SceneObject& hidden_child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& child = parent.create_child(name);
    child.set_active(false);
    return child;
}

engine::UiSprite& add_sprite(engine::SceneObject& object, Vec2 size, Color colour, int depth,
                             const char* art) {
    auto& sprite = object.add_component<engine::UiSprite>();
    sprite.set_sprite_name(art);
    sprite.set_size(size.x, size.y);
    sprite.set_color(colour);
    sprite.set_depth(depth);
    return sprite;
}

engine::UiSprite& sprite_at(engine::SceneObject& parent, const char* name, Vec2 position, Vec2 size,
                            Color colour, int depth, const char* art) {
    return add_sprite(child_at(parent, name, position), size, colour, depth, art);
}

engine::SceneObject& add_pressable(engine::SceneObject& parent, const char* name, Vec2 position,
                                   Vec2 size, Color colour, int depth, engine::SceneObject& target,
                                   const char* method, const char* art) {
    engine::SceneObject& button = child_at(parent, name, position);
    add_sprite(button, size, colour, depth, art);
    // The collider is what lets the sprite take touches; the binding then turns a click into the
    // call on the target.
    button.add_component<engine::UiCollider>();
    button.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &target, method);
    return button;
}

engine::UiProgressBar& add_bar(engine::SceneObject& parent, const char* name, Vec2 position,
                               Vec2 size, Color fill, int depth) {
    engine::SceneObject& object = child_at(parent, name, position);
    auto& bar = object.add_component<engine::UiProgressBar>();
    bar.set_size(size.x, size.y);
    bar.set_depth(depth);
    // The border is added once to each side length, so half of it shows on each side: a bar of 100
    // x 10 gets a backdrop of 102 x 12.
    sprite_at(object, "Background", {}, {size.x + kBarBorder, size.y + kBarBorder}, kBarBackdrop,
              depth);
    bar.set_foreground(&sprite_at(object, "Foreground", {}, size, fill, depth + 1));
    bar.set_value(1.0f);
    return bar;
}

namespace {

// For a font size of 28 the box is 42 high when spaced, 32 when snug and 28 when tight. The spaced
// case leaves the switch for the last return, which also serves any value outside the enum.
float box_height(int font_size, LineHeight line) {
    const auto size = static_cast<float>(font_size);
    switch (line) {
        case LineHeight::snug:
            return size + 4.0f;
        case LineHeight::tight:
            return size;
        case LineHeight::spaced:
            break;
    }
    return size * 1.5f;
}

}  // namespace

engine::UiLabel& add_label(engine::SceneObject& object, int font_size, float width, int depth,
                           LineHeight line) {
    auto& label = object.add_component<engine::UiLabel>();
    label.set_font_size(font_size);
    label.set_size(width, box_height(font_size, line));
    // White is only the start; callers colour the label through the returned reference.
    label.set_color(Color::white());
    label.set_depth(depth);
    return label;
}

engine::UiLabel& label_at(engine::SceneObject& parent, const char* name, Vec2 position,
                          int font_size, float width, int depth, LineHeight line) {
    return add_label(child_at(parent, name, position), font_size, width, depth, line);
}

engine::UiLabel& add_caption(engine::SceneObject& object, int text_id, int font_size, float width,
                             int depth) {
    object.add_component<language_caption>(text_id);
    engine::UiLabel& label = add_label(object, font_size, width, depth);
    // A panel may first show in a played frame (the end panel, as a level ends): its caption
    // is written then into room made with the panel.
    label.reserve_text(kCaptionRoom);
    return label;
}

engine::UiLabel& caption_at(engine::SceneObject& parent, const char* name, Vec2 position,
                            int text_id, int font_size, float width, int depth) {
    return add_caption(child_at(parent, name, position), text_id, font_size, width, depth);
}

// At font size 28 a character counts as 15.4 units, so a box 480 wide takes 31 of them, the
// fraction being dropped to stay within the width. The limit is worked out once from the label's
// present size: set a font size above 0 and the width first, and call this again if either
// changes.
engine::UiLabel& wrap_to_width(engine::UiLabel& label) {
    const float char_width = static_cast<float>(label.font_size()) * 0.55f;
    label.set_max_line_chars(static_cast<int>(label.width() / char_width));
    return label;
}

engine::SceneObject& add_backdrop(engine::SceneObject& panel, int depth,
                                  engine::SceneObject* target, const char* method) {
    engine::SceneObject& mask = panel.create_child("mask");
    add_sprite(mask, kScreenCover, kDim, depth);
    // Added with or without a target, so that even a veil that does nothing on a click keeps
    // touches from what lies behind.
    mask.add_component<engine::UiCollider>();
    // Both are needed. If either is null the veil has no event binding at all, so a caller that
    // wants to add to the binding must pass both.
    if (target && method) {
        mask.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, target,
                                                         method);
    }
    return mask;
}

namespace {

// The button's text on its child label_name: the language text of the id, or with an id of 0
// whatever the panel writes there.
void add_button_text(engine::SceneObject& button, int caption, int depth, const char* label_name) {
    // The text box takes the full width of a standard button, whatever the id. A negative id is
    // treated like 0 and gives a plain label.
    engine::SceneObject& text = button.create_child(label_name);
    if (caption > 0) {
        add_caption(text, caption, kButtonFontSize, kButtonSize.x, depth);
    } else {
        add_label(text, kButtonFontSize, kButtonSize.x, depth);
    }
}

}  // namespace

engine::SceneObject& add_button(engine::SceneObject& parent, const char* name, Vec2 position,
                                Color colour, int depth, int caption, engine::SceneObject& target,
                                const char* method, const char* label_name) {
    engine::SceneObject& button =
        add_pressable(parent, name, position, kButtonSize, colour, depth, target, method);
    // A button thus fills two depths, its sprite at the given one and its text at the next.
    add_button_text(button, caption, depth + 1, label_name);
    return button;
}

// Put together by hand instead of through add_pressable, which would attach an event binding of
// its own; here the relay alone carries the click to the target. The text child is always named
// "Label".
engine::SceneObject& add_click_button(engine::SceneObject& parent, const char* name, Vec2 position,
                                      Color colour, int depth, int caption,
                                      engine::SceneObject& target, const char* method) {
    engine::SceneObject& button = child_at(parent, name, position);
    add_sprite(button, kButtonSize, colour, depth);
    button.add_component<engine::UiCollider>();
    auto& relay = button.add_component<UIButton3D>();
    relay.target = &target;
    relay.functionName = method;
    add_button_text(button, caption, depth + 1, "Label");
    return button;
}

// Works on any object that answers a click, not just on buttons: the level grid binds its veil
// this way.
engine::SceneObject& bind_back_key(engine::SceneObject& button) {
    button.add_component<engine::UiKeyBinding>().set_key(engine::UiKeyBinding::back_key);
    return button;
}

const char* mark_icon(Color mark) {
    // Compares the channels exactly and leaves out alpha. That holds for copies of the shared
    // constants, so a faded kDiamond still finds "icon_dia", but a colour that was computed or
    // slightly changed does not match.
    const auto same = [&mark](Color c) { return c.r == mark.r && c.g == mark.g && c.b == mark.b; };
    return same(kGold) ? "icon_gold" : same(kDiamond) ? "icon_dia" : "";
}

// The caption's box spans 24 to 66 in height and the number's -43 to 23, so they just clear each
// other; a larger font for either needs new positions. The number gets its colour here but no
// text.
engine::SceneObject& add_trophy(engine::SceneObject& parent, Vec2 position, Color mark, int caption,
                                int depth) {
    engine::SceneObject& trophy = child_at(parent, "trophy", position);
    caption_at(trophy, "Label", {0.0f, 45.0f}, caption, kTextFontSize, 480.0f, depth);
    sprite_at(trophy, "icon", {-60.0f, -10.0f}, {48.0f, 48.0f}, mark, depth, mark_icon(mark));
    label_at(trophy, "num", {40.0f, -10.0f}, kTitleFontSize, 200.0f, depth).set_color(mark);
    return trophy;
}

}  // namespace panel_parts

}  // namespace bulwark::content
