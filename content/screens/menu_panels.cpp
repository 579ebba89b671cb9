/*
 * Builds the main menu and the character dialog as trees of named scene objects, from the small
 * builders in panel_parts. build_menu_panels calls the two panel builders and enters the root of
 * each in the game state's handler list. Input runs by name: a click calls a method, given as a
 * string, on the menu, the level grid's panel, the dialog or the radar badge, so those strings and
 * the child names must match the components that answer. The menu's parts go up in a set order,
 * since the level grid looks up the badge on the start button. The menu, its two inner panels and
 * the dialog are all left hidden.
 */
#include "content/screens/menu_panels.h"

#include <string>

#include "content/battle/menu_backdrop.h"
#include "content/screens/panel_parts.h"
#include "core/config.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tween.h"
#include "screens/level_select_ui.h"
#include "screens/login.h"
#include "screens/select_character.h"
#include "screens/widgets/ui_radar_button.h"

namespace bulwark::content {

using engine::Color;
using engine::Vec2;
using namespace panel_parts;

namespace {

// The menu lies under every panel that can open over it.
constexpr int kMenuDepth = 10;
// The depths leave room for what each layer stacks on its base. The grid uses 30 for its veil up
// to 34 for a cell's number, and the dialogs use 40 to 43, so both bases must keep their distance
// when a layer grows.
constexpr int kGridDepth = 30;
constexpr int kDialogDepth = 40;

// A veil over the tilting field behind the menu.
constexpr Color kMenuBackground{0.09f, 0.11f, 0.1f, 0.45f};
constexpr Color kCell{0.3f, 0.45f, 0.35f, 1.0f};
constexpr Color kCellText{0.1f, 0.11f, 0.13f, 1.0f};
constexpr Color kRadar{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kRadarDark{0.35f, 0.2f, 0.05f, 1.0f};
constexpr Color kRadarGlow{1.0f, 0.9f, 0.4f, 0.7f};

// Language ids of the captions.
constexpr int kCaptionStart = 3201;
constexpr int kCaptionCharacters = 3202;
constexpr int kCaptionShop = 3203;
constexpr int kCaptionOpenReward = 3204;
constexpr int kCaptionIdleReward = 3205;
constexpr int kCaptionCollect = 3206;
constexpr int kCaptionCollectTwice = 3207;
constexpr int kCaptionClose = 3208;
constexpr int kCaptionChooseLevel = 3209;
constexpr int kCaptionChooseCharacter = 3210;
constexpr int kCaptionOk = 3211;
constexpr int kCaptionPreviousPage = 3225;
constexpr int kCaptionNextPage = 3226;
// Also a language id: add_trophy passes it on to the caption above the collect panel's diamond
// count.
constexpr int kCollectCaption = 25;

// Both positions are measured from the menu's centre, and their difference is the path of the
// fly-in image, so moving either area moves the flight with it.
constexpr Vec2 kDiamondsAt{470.0f, 310.0f};
constexpr Vec2 kIdleAt{-400.0f, -60.0f};
// The pitch of the grid, not the size of a cell: the template takes 16 units off each side length,
// 134 x 94, which leaves the gaps.
constexpr Vec2 kCellSize{150.0f, 110.0f};
// "Guide" at this size keeps within its cell.
constexpr int kCellFontSize = 36;
constexpr float kCellMarkSize = 26.0f;
constexpr int kCellsPerRow = 6;
// The row of heads is centred for an odd count only, and the marker's start position assumes
// three.
constexpr int kHeadCount = 3;
constexpr float kHeadSpacing = 220.0f;
// The fly-in image travels from the idle area to the diamonds.
constexpr float kFlyInSeconds = 1.2f;

// The diamonds counter pulses on "Trigger" after a collection.
engine::AnimatorControllerPtr counter_states() {
    // "pulse" is entered from "idle" alone and goes back by exit time, without a condition, so one
    // trigger gives one pulse.
    return engine::AnimatorControllerBuilder("diamond_counter")
        .state("idle")
        .state("pulse")
        .default_state("idle")
        .trigger_parameter("Trigger")
        .transition("idle", "pulse")
        .when("Trigger", engine::ConditionMode::trigger)
        .transition("pulse", "idle")
        .exit_time(1.0f)
        .build();
}

// The animator sits on the holder rather than on the icon or the label, which are both its
// children.
void add_diamonds(engine::SceneObject& menu) {
    engine::SceneObject& holder = child_at(menu, "dia", kDiamondsAt);
    holder.add_component<engine::Animator>(counter_states());
    sprite_at(holder, "icon", {-70.0f, 0.0f}, {40.0f, 40.0f}, kDiamond, kMenuDepth + 2, "icon_dia");
    label_at(holder, "label", {40.0f, 0.0f}, kTextFontSize, 160.0f, kMenuDepth + 2)
        .set_color(kDiamond);
}

void add_idle_area(engine::SceneObject& menu) {
    const int depth = kMenuDepth + 2;
    engine::SceneObject& idle = child_at(menu, "idle", kIdleAt);
    add_sprite(idle, {360.0f, 300.0f}, kFrame, kMenuDepth + 1);
    caption_at(idle, "title", {0.0f, 115.0f}, kCaptionIdleReward, kTextFontSize, 320.0f, depth);
    sprite_at(idle, "icon", {-70.0f, 50.0f}, {48.0f, 48.0f}, kDiamond, depth, "icon_dia");
    label_at(idle, "Label", {40.0f, 50.0f}, kTitleFontSize, 180.0f, depth).set_color(kDiamond);
    label_at(idle, "time", {0.0f, -10.0f}, kTextFontSize, 200.0f, depth);

    // The backdrop is 304 x 16 against a foreground of 300 x 12, which leaves a rim of 2 units on
    // each side.
    engine::SceneObject& tick = child_at(idle, "Slider", {0.0f, -50.0f});
    auto& slider = tick.add_component<engine::UiSlider>();
    slider.set_size(300.0f, 12.0f);
    slider.set_depth(depth);
    sprite_at(tick, "Background", {0.0f, 0.0f}, {304.0f, 16.0f}, kDim, depth);
    slider.set_foreground(
        &sprite_at(tick, "Foreground", {0.0f, 0.0f}, {300.0f, 12.0f}, kDiamond, depth + 1));
    slider.set_value(1.0f);

    // The target is the menu and not the idle area, because the login component is added to the
    // menu's root.
    add_button(idle, "receive", {0.0f, -105.0f}, kButton, depth, kCaptionOpenReward, menu,
               "ShowReceiveRewardPlane");

    engine::SceneObject& image = child_at(idle, "dia_prop", {0.0f, 0.0f});
    add_sprite(image, {36.0f, 36.0f}, kDiamond, kMenuDepth + 20, "icon_dia");
    // The image is a child of the idle area, so its path is in that area's coordinates. The end is
    // (470 + 400, 310 + 60) = (870, 370), which is the place of the diamonds counter as seen from
    // there.
    const Vec2 to = kDiamondsAt - kIdleAt;
    engine::UiTween::begin(image, engine::UiTweenProperty::position, engine::Vec3::zero(),
                           {to.x, to.y, 0.0f}, kFlyInSeconds);
    image.set_active(false);
}

void add_collect_panel(engine::SceneObject& menu) {
    // The panel stacks its veil at 40, the frame at 41, the contents at 42 and the button texts at
    // 43.
    const int depth = kDialogDepth;
    engine::SceneObject& plane = menu.create_child("receive_reward");
    add_backdrop(plane, depth);
    sprite_at(plane, "frame", {0.0f, 0.0f}, {620.0f, 420.0f}, kFrame, depth + 1);
    // The slogan's label gets no text or language id here; it only reserves the place and the
    // size.
    engine::SceneObject& slogan = child_at(plane, "slogan", {0.0f, 150.0f});
    add_label(slogan.create_child("Label"), kTitleFontSize, 560.0f, depth + 2);
    add_trophy(plane, {0.0f, 30.0f}, kDiamond, kCollectCaption, depth + 2);
    add_button(plane, "one", {-130.0f, -120.0f}, kButton, depth + 2, kCaptionCollect, menu,
               "ReceiveIdleRewardOne");
    add_button(plane, "ads", {130.0f, -120.0f}, kAdButton, depth + 2, kCaptionCollectTwice, menu,
               "ShowAds");
    // The scale turns the 220 x 64 button into one of 110 x 51.2. It is set on the transform, so
    // the caption below it shrinks as well, which a smaller sprite alone would not do.
    bind_back_key(add_button(plane, "close", {260.0f, 170.0f}, kCloseButton, depth + 2,
                             kCaptionClose, menu, "HideReward"))
        .transform()
        .set_local_scale({0.5f, 0.8f, 1.0f});
    plane.set_active(false);
}

// The badge on the start button that flags the levels waiting to be played: its ring, bar and
// mark fly in whenever the menu shows, its glow pulses and its sweep turns; pressing the button
// sends them back out.
void add_radar_badge(engine::SceneObject& button) {
    // The start button's sprite lies at depth 12 and its text at 13, so the badge begins at 14 and
    // ends with its mark at 17.
    const int depth = kMenuDepth + 4;
    // Half the button's size less a small inset, (102, 28), puts the badge's centre just inside
    // the upper right corner.
    engine::SceneObject& badge =
        child_at(button, "radar", {kButtonSize.x * 0.5f - 8.0f, kButtonSize.y * 0.5f - 4.0f});
    auto& radar = badge.add_component<ui_radar_button>();
    radar.m_light = &sprite_at(badge, "light", {}, {46.0f, 46.0f}, kRadarGlow, depth).object();
    radar.m_part_1 = &sprite_at(badge, "ring", {}, {30.0f, 30.0f}, kRadar, depth + 1).object();
    radar.m_part_2 = &sprite_at(badge, "bar", {}, {30.0f, 4.0f}, kRadarDark, depth + 2).object();
    engine::UiLabel& mark = label_at(badge, "mark", {}, kButtonFontSize, 30.0f, depth + 3);
    mark.set_text("!");
    mark.set_color(kRadarDark);
    radar.m_part_3 = &mark.object();
    radar.m_cur = &sprite_at(badge, "sweep", {}, {3.0f, 26.0f}, kRadarDark, depth + 2).object();
    // add_click_button relays its click through UIButton3D and adds no event binding, so this one
    // comes on top: a click reaches the menu's "click" and the badge's "hide" alike.
    button.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &badge, "hide");
}

// A cell: its tint on the cell's sprite, the caption "level_num" and the won mark "Sprite", a
// star in the upper right corner over the caption's line.
void add_cell_template(engine::SceneObject& background, engine::SceneObject& panel) {
    // Takes the place above the grid's frame, title and page buttons. The number and the star
    // share the next depth, so they must not overlap: the number's box spans -27 to 9 in height,
    // the star 17 to 43.
    const int depth = kGridDepth + 3;
    const Vec2 cell = kCellSize - Vec2{16.0f, 16.0f};
    engine::SceneObject& item =
        add_pressable(background, "item", {}, cell, kCell, depth, panel, "click");
    // Dark on the cell, which the grid paints white when open and grey when locked.
    label_at(item, "level_num", {0.0f, -kCellMarkSize * 0.5f + 4.0f}, kCellFontSize, cell.x,
             depth + 1, LineHeight::tight)
        .set_color(kCellText);
    // Half of the cell less the mark, drawn in by 4 units: ((134 - 26) / 2 - 4, (94 - 26) / 2 - 4)
    // = (50, 30).
    const Vec2 corner = (cell - Vec2{kCellMarkSize, kCellMarkSize}) * 0.5f - Vec2{4.0f, 4.0f};
    sprite_at(item, "Sprite", corner, {kCellMarkSize, kCellMarkSize}, Color::white(), depth + 1,
              "icon_won")
        .object()
        .set_active(false);
    // The template hangs under "background" beside "Grid", not in it, so it is not one of the
    // grid's own cells.
    item.set_active(false);
}

void add_level_grid(engine::SceneObject& menu) {
    engine::SceneObject& panel = menu.create_child("Level_Select");
    // The veil doubles as the close button, for a click and for the back key. It has an event
    // binding only because a target and a method are passed here; the next statement uses that
    // binding without a check.
    engine::SceneObject& mask = bind_back_key(add_backdrop(panel, kGridDepth, &panel, "HideGui"));
    // The menu stays shown under the grid, so the start button's badge, sent out when the
    // grid opened, flies back in when the grid closes.
    mask.get_component<engine::UiEventBinding>()->add(engine::UiEventKind::click,
                                                      menu.find_child("start/radar"), "show");
    engine::SceneObject& background = child_at(panel, "background", {0.0f, 0.0f});
    add_sprite(background, {980.0f, 520.0f}, kFrame, kGridDepth + 1);
    caption_at(background, "title", {0.0f, 215.0f}, kCaptionChooseLevel, kTitleFontSize, 600.0f,
               kGridDepth + 2);
    // The first column's centre in a row centred on zero: six columns have five steps between
    // them, so -150 * 5 / 2 = -375, and the last lies at 375.
    const float left = -kCellSize.x * (kCellsPerRow - 1) * 0.5f;
    engine::SceneObject& cells = child_at(background, "Grid", {left, 100.0f});
    auto& grid = cells.add_component<engine::UiGrid>();
    grid.set_cell_size(kCellSize.x, kCellSize.y);
    grid.set_max_per_line(kCellsPerRow);
    add_cell_template(background, panel);
    add_click_button(background, "lift", {-380.0f, -210.0f}, kButton, kGridDepth + 2,
                     kCaptionPreviousPage, panel, "UpLevel");
    add_click_button(background, "right", {380.0f, -210.0f}, kButton, kGridDepth + 2,
                     kCaptionNextPage, panel, "DownLevel");
    // Added once the template, the grid and the page buttons are in place, and before the panel is
    // hidden.
    panel.add_component<LevelSelectUI>();
    panel.set_active(false);
}

}  // namespace

// The list gets the address of each panel's root object, the menu first and the character dialog
// second.
void build_menu_panels(sys& state, engine::SceneObject& ui) {
    state.m_messages.emplace_back(&build_login_panel(ui));
    state.m_messages.emplace_back(&build_select_character_panel(ui));
}

// The menu stays active while it is filled and is hidden at the end. The field behind it is built
// first, as its object is the target that the background's click needs.
engine::SceneObject& build_login_panel(engine::SceneObject& ui) {
    engine::SceneObject& menu = ui.create_child("login");
    // A tap on the menu's free space re-centres the tilting view behind it.
    add_pressable(menu, "background", {0.0f, 0.0f}, kScreenCover, kMenuBackground, kMenuDepth,
                  build_menu_backdrop(menu), "OnClick");
    auto& title = label_at(menu, "title", {0.0f, 230.0f}, 72, 800.0f, kMenuDepth + 1);
    title.set_text("BULWARK");
    title.set_color(kGold);
    add_diamonds(menu);
    add_idle_area(menu);
    add_radar_badge(add_click_button(menu, "start", {260.0f, 40.0f}, kButton, kMenuDepth + 2,
                                     kCaptionStart, menu, "click"));
    // "start", "select" and "shop" all call the same "click" on the menu, so a new button here
    // also needs a case in that handler.
    add_click_button(menu, "select", {260.0f, -60.0f}, kButton, kMenuDepth + 2, kCaptionCharacters,
                     menu, "click");
    add_click_button(menu, "shop", {260.0f, -160.0f}, kAdButton, kMenuDepth + 2, kCaptionShop, menu,
                     "click");
    add_collect_panel(menu);
    // Must come after the start button and its badge, because the grid looks up "start/radar" to
    // send the badge back in.
    add_level_grid(menu);
    // Added last, when the children named in the header all exist.
    menu.add_component<login>();
    menu.set_active(false);
    return menu;
}

engine::SceneObject& build_select_character_panel(engine::SceneObject& ui) {
    const int depth = kDialogDepth;
    // Unlike the menu, the dialog is hidden from the outset, so its captions are written when it
    // is first shown.
    engine::SceneObject& dialog = hidden_child(ui, "select_character");
    add_backdrop(dialog, depth);
    sprite_at(dialog, "frame", {0.0f, 0.0f}, {860.0f, 520.0f}, kFrame, depth + 1);
    caption_at(dialog, "title", {0.0f, 210.0f}, kCaptionChooseCharacter, kTitleFontSize, 700.0f,
               depth + 2);
    engine::UiLabel& name =
        label_at(dialog, "name", {0.0f, 140.0f}, kTextFontSize, 500.0f, depth + 2);
    name.set_text(select_character::kDefaultName);

    // Added before the heads, since the loop below fills its list of them.
    auto& panel = dialog.add_component<select_character>();
    engine::SceneObject& heads = child_at(dialog, "heads", {0.0f, 0.0f});
    // The marker is a gold frame behind the chosen portrait, which it leaves in plain sight.
    // It starts at the first head; the dialog moves it to the stored choice.
    engine::SceneObject& marker = child_at(heads, "select", {-kHeadSpacing, 0.0f});
    // The marker is 176 wide and a portrait 150, so 13 units of gold show on each side.
    add_sprite(marker, {176.0f, 176.0f}, kGold, depth + 1);
    // Each head is the portrait of its character figure, in the figures' order.
    for (int k = 0; k < kHeadCount; ++k) {
        // Whole-number division gives the middle index, (3 - 1) / 2 = 1, so the heads stand at
        // -220, 0 and 220. With four heads it would still be 1, and the row would sit off centre.
        const float x = kHeadSpacing * static_cast<float>(k - (kHeadCount - 1) / 2);
        // The index serves as the child's name, as the end of the art's name ("head_0") and as the
        // place in m_heads; the three must stay in step.
        const std::string head = std::to_string(k);
        const std::string art = "head_" + head;
        panel.m_heads.emplace_back(&add_pressable(heads, head.c_str(), {x, 0.0f}, {150.0f, 150.0f},
                                                  Color::white(), depth + 2, dialog, "click",
                                                  art.c_str()));
    }
    panel.m_select = &marker;
    panel.m_name = &name;
    add_button(dialog, "ok", {-130.0f, -190.0f}, kButton, depth + 2, kCaptionOk, dialog, "click");
    // The heads, "ok" and "close" share the dialog's "click"; the back key presses "close", so it
    // never confirms.
    bind_back_key(add_button(dialog, "close", {130.0f, -190.0f}, kCloseButton, depth + 2,
                             kCaptionClose, dialog, "click"));
    return dialog;
}

}  // namespace bulwark::content
