#pragma once

#include "engine/math/vec.h"

namespace engine {
class SceneObject;
class UiLabel;
class UiProgressBar;
class UiSprite;
}  // namespace engine

namespace bulwark::content {

// The small builders and the look that the screens' panels share.
namespace panel_parts {

inline constexpr engine::Vec2 kLayout{1280.0f, 720.0f};
// The most of the layout a screen shows: the root keeps the width whole, and a window taller
// than 4:3 gets bars, so a screen is at most 960 units high. Backdrops cover this.
inline constexpr engine::Vec2 kScreenCover{1280.0f, 960.0f};
inline constexpr engine::Vec2 kButtonSize{220.0f, 64.0f};
inline constexpr int kButtonFontSize = 26;
inline constexpr int kTextFontSize = 28;
inline constexpr int kTitleFontSize = 44;

inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.65f};
inline constexpr engine::Color kFrame{0.12f, 0.13f, 0.16f, 0.95f};
inline constexpr engine::Color kButton{0.25f, 0.55f, 0.3f, 1.0f};
inline constexpr engine::Color kAdButton{0.85f, 0.55f, 0.15f, 1.0f};
inline constexpr engine::Color kCloseButton{0.55f, 0.25f, 0.22f, 1.0f};
inline constexpr engine::Color kDiamond{0.35f, 0.8f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr engine::Color kBarBackdrop{0.08f, 0.08f, 0.1f, 0.75f};
inline constexpr float kBarBorder = 2.0f;

// A new child of the parent, named, at the position.
engine::SceneObject& child_at(engine::SceneObject& parent, const char* name, engine::Vec2 position);
// A new child that starts hidden: a panel until it is opened, a template until it is copied.
engine::SceneObject& hidden_child(engine::SceneObject& parent, const char* name);

// A sprite of the size, colour and depth showing the named art (with none, a quad of its
// colour).
engine::UiSprite& add_sprite(engine::SceneObject& object, engine::Vec2 size, engine::Color colour,
                             int depth, const char* art = "");
// The same sprite on a new child, named, at the position.
engine::UiSprite& sprite_at(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                            engine::Vec2 size, engine::Color colour, int depth,
                            const char* art = "");

// A sprite on a new child, named, at the position, that takes touches: a click on it calls the
// operation on the target with the child. Returns the child.
engine::SceneObject& add_pressable(engine::SceneObject& parent, const char* name,
                                   engine::Vec2 position, engine::Vec2 size, engine::Color colour,
                                   int depth, engine::SceneObject& target, const char* method,
                                   const char* art = "");

// A bar on a new child, named, at the position, full at first: its "Foreground" fills it over
// its "Background", a backdrop a border larger, both drawn from the depth up.
engine::UiProgressBar& add_bar(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                               engine::Vec2 size, engine::Color fill, int depth);

// How tall a label's box stands over its font: a line and a half in the panels, the line and
// a few units in the battle HUD's bars and counters, the line alone over the units' heads.
enum class LineHeight { spaced, snug, tight };

// A white label of the font size, its box as wide as given.
engine::UiLabel& add_label(engine::SceneObject& object, int font_size, float width, int depth,
                           LineHeight line = LineHeight::spaced);
// The same label on a new child, named, at the position.
engine::UiLabel& label_at(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                          int font_size, float width, int depth,
                          LineHeight line = LineHeight::spaced);
// A label that shows the language text of the id each time it is shown.
engine::UiLabel& add_caption(engine::SceneObject& object, int text_id, int font_size, float width,
                             int depth);
// The same caption on a new child, named, at the position.
engine::UiLabel& caption_at(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                            int text_id, int font_size, float width, int depth);
// Breaks the label's lines where they would outgrow its box, a character taken as 0.55 of the
// font size wide.
engine::UiLabel& wrap_to_width(engine::UiLabel& label);

// The whole screen dimmed, taking the touches meant for what lies behind; a click on it
// calls the operation on the target when one is given.
engine::SceneObject& add_backdrop(engine::SceneObject& panel, int depth,
                                  engine::SceneObject* target = nullptr,
                                  const char* method = nullptr);
// A button calling the operation on the target with itself, captioned by the language text
// of the id on its child label_name; with an id of 0 the label is left to the panel.
engine::SceneObject& add_button(engine::SceneObject& parent, const char* name,
                                engine::Vec2 position, engine::Color colour, int depth, int caption,
                                engine::SceneObject& target, const char* method,
                                const char* label_name = "Label");
// The same button relayed by UIButton3D, which also plays the click sound on every click.
engine::SceneObject& add_click_button(engine::SceneObject& parent, const char* name,
                                      engine::Vec2 position, engine::Color colour, int depth,
                                      int caption, engine::SceneObject& target, const char* method);
// Makes the button the one the back key (Escape on a desktop) presses while its panel is the
// top one shown; returns the button.
engine::SceneObject& bind_back_key(engine::SceneObject& button);
// The art of a gold or diamond mark ("icon_gold", "icon_dia"); empty for any other colour.
const char* mark_icon(engine::Color mark);
// A coloured mark with a caption "Label" above a number "num"; returns the holder.
engine::SceneObject& add_trophy(engine::SceneObject& parent, engine::Vec2 position,
                                engine::Color mark, int caption, int depth);

}  // namespace panel_parts

}  // namespace bulwark::content
