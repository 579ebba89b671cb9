#include "content/screens/small_panels.h"

#include <string>

#include "content/screens/panel_parts.h"
#include "core/config.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/services/lives.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "screens/ad_time.h"
#include "screens/button_lock.h"
#include "screens/double_box.h"
#include "screens/player_life.h"
#include "screens/prompt_gui.h"
#include "screens/shop.h"
#include "screens/single_box.h"
#include "screens/widgets/ui_show_hide_effect.h"

namespace bulwark::content {

using namespace panel_parts;

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Panels sit above the menus and the HUD, the boxes above the panels (the defeat panel asks
// for the confirm box), and the toast above all.
constexpr int kPanelDepth = 100;
constexpr int kBoxDepth = 200;
constexpr int kToastDepth = 300;

constexpr Color kCell{0.2f, 0.22f, 0.27f, 1.0f};
constexpr Color kLife{0.9f, 0.25f, 0.3f, 1.0f};
constexpr Color kToast{0.04f, 0.04f, 0.05f, 0.95f};
constexpr Color kToastEdge{0.75f, 0.75f, 0.8f, 1.0f};

// Language ids of the captions.
constexpr int kCaptionOk = 3121;
constexpr int kCaptionClose = 3122;
constexpr int kCaptionShop = 3123;
constexpr int kCaptionWatchAd = 3124;
constexpr int kCaptionLives = 3125;
constexpr int kCaptionFillLives = 3126;

// The preference key of the shop's ad lock.
constexpr const char* kAdLockKey = "shop_ad_time";

// The box's frame "Sprite" with its text "Sprite/Label".
engine::SceneObject& add_box_frame(engine::SceneObject& box) {
    add_backdrop(box, kBoxDepth);
    engine::SceneObject& frame = box.create_child("Sprite");
    add_sprite(frame, {600.0f, 320.0f}, kFrame, kBoxDepth + 1);
    engine::UiLabel& text =
        label_at(frame, "Label", {0.0f, 40.0f}, kTextFontSize, 540.0f, kBoxDepth + 2);
    text.set_height(160.0f);
    text.set_max_line_chars(36);
    return frame;
}

engine::UiLabel& add_title(engine::SceneObject& frame, float y, int caption, int depth) {
    return caption_at(frame, "title", {0.0f, y}, caption, kTitleFontSize, 500.0f, depth);
}

// A coloured mark with a number beside it; returns the number's label.
engine::UiLabel& add_counter(engine::SceneObject& parent, const char* name, Vec2 position,
                             Color mark, int font_size, int depth) {
    engine::SceneObject& counter = child_at(parent, name, position);
    const std::string art = std::string("icon_") + name;
    sprite_at(counter, "icon", {-60.0f, 0.0f}, {32.0f, 32.0f}, mark, depth, art.c_str());
    return label_at(counter, "Label", {30.0f, 0.0f}, font_size, 140.0f, depth);
}

// The ad cell: its gold caption "gold/label", the button "buy" and the lock "lock" with its
// countdown "lock/time", hidden until the item is used.
engine::SceneObject& add_ad_item(engine::SceneObject& items, engine::SceneObject& panel) {
    const int depth = kPanelDepth + 2;
    engine::SceneObject& item = items.create_child(shop::kAdItemName);
    add_sprite(item, {260.0f, 280.0f}, kCell, depth);
    engine::SceneObject& gold = child_at(item, "gold", {0.0f, 60.0f});
    sprite_at(gold, "icon", {0.0f, 30.0f}, {56.0f, 56.0f}, kGold, depth + 1, "icon_gold");
    label_at(gold, "label", {0.0f, -30.0f}, kTitleFontSize, 240.0f, depth + 1).set_color(kGold);
    engine::SceneObject& buy = add_button(item, "buy", {0.0f, -80.0f}, kButton, depth + 1,
                                          kCaptionWatchAd, panel, "click");
    // While the item cools down it shows the same button greyed out, its collider off, with
    // the time left on it.
    engine::SceneObject& lock = child_at(item, "lock", {0.0f, -80.0f});
    add_sprite(lock, kButtonSize, kButton, depth + 1);
    lock.add_component<engine::UiCollider>().set_enabled(false);
    lock.add_component<button_lock>();
    engine::UiLabel& countdown =
        add_label(lock.create_child("time"), kButtonFontSize, kButtonSize.x, depth + 2);
    lock.set_active(false);

    auto& timer = item.add_component<ad_time>();
    timer.m_buy = &buy;
    timer.m_lock = &lock;
    timer.m_time_show = &countdown;
    timer.m_ad_time = kAdLockKey;
    return item;
}

}  // namespace

void build_prompt_toast(sys& state, engine::SceneObject& ui) {
    engine::SceneObject& toast = hidden_child(ui, "prompt");
    // Low on the screen, clear of the panels' buttons, with a light edge so that it stands out
    // over a panel's dark frame.
    const Vec2 position{0.0f, -290.0f};
    const Vec2 size{760.0f, 76.0f};
    sprite_at(toast, "edge", position, {size.x + 4.0f, size.y + 4.0f}, kToastEdge, kToastDepth);
    engine::SceneObject& frame = child_at(toast, "Sprite", position);
    add_sprite(frame, size, kToast, kToastDepth + 1);
    add_label(frame.create_child("Label"), kTextFontSize, size.x - 40.0f, kToastDepth + 2)
        .set_max_line_chars(48);
    state.m_promptGUI = &toast.add_component<PromptGUI>();
}

engine::SceneObject& build_single_box(engine::SceneObject& ui) {
    engine::SceneObject& box = hidden_child(ui, "single_box");
    box.add_component<single_box>();
    engine::SceneObject& frame = add_box_frame(box);
    bind_back_key(add_button(frame, "close", {0.0f, -100.0f}, kButton, kBoxDepth + 2, kCaptionOk,
                             box, "close"));
    return box;
}

engine::SceneObject& build_double_box(engine::SceneObject& ui) {
    engine::SceneObject& box = hidden_child(ui, "double_box");
    box.add_component<double_box>();
    engine::SceneObject& frame = add_box_frame(box);
    add_button(frame, "ok", {-130.0f, -100.0f}, kButton, kBoxDepth + 2, kCaptionOk, box, "ok");
    bind_back_key(add_button(frame, "close", {130.0f, -100.0f}, kCloseButton, kBoxDepth + 2,
                             kCaptionClose, box, "close"));
    return box;
}

engine::SceneObject& build_shop_panel(engine::SceneObject& ui) {
    engine::SceneObject& panel = hidden_child(ui, "shop");
    auto& store = panel.add_component<shop>();
    add_backdrop(panel, kPanelDepth);
    // The frame slides down into place and fades in each time the shop opens.
    engine::SceneObject& frame = panel.create_child("frame");
    frame.add_component<engine::UiPanel>();
    frame.add_component<ui_show_hide_effect>();
    sprite_at(frame, "Background", {}, {800.0f, 520.0f}, kFrame, kPanelDepth + 1);
    add_title(frame, 215.0f, kCaptionShop, kPanelDepth + 2);
    store.m_ui_gold =
        &add_counter(frame, "gold", {260.0f, 215.0f}, kGold, kTextFontSize, kPanelDepth + 2);
    engine::SceneObject& items = child_at(frame, "items", {0.0f, -10.0f});
    engine::SceneObject& ad = add_ad_item(items, panel);
    store.m_ad = &ad;
    store.m_items.emplace_back(&ad);
    bind_back_key(add_button(frame, shop::kCloseName, {0.0f, -210.0f}, kCloseButton,
                             kPanelDepth + 2, kCaptionClose, panel, "click"));
    return panel;
}

engine::SceneObject& build_player_life_panel(engine::SceneObject& ui, engine::LivesManager* lives) {
    const int depth = kPanelDepth + 2;
    engine::SceneObject& panel = hidden_child(ui, "player_life");
    auto& view = panel.add_component<player_life>();
    engine::SceneObject& frame = panel.create_child("frame");
    add_sprite(frame, {520.0f, 320.0f}, kFrame, kPanelDepth + 1);
    add_title(frame, 115.0f, kCaptionLives, depth);
    add_counter(frame, "life", {-20.0f, 40.0f}, kLife, kTitleFontSize, depth);
    label_at(frame, "time", {0.0f, -15.0f}, kTextFontSize, 300.0f, depth);
    view.m_life = frame.find_child("life");
    view.m_time = frame.find_child("time");
    view.m_gold = &add_counter(frame, "gold", {-20.0f, -60.0f}, kGold, kTextFontSize, depth);
    add_button(frame, "add", {0.0f, -120.0f}, kButton, depth, kCaptionFillLives, panel, "add_life");
    if (lives) {
        lives->bind_lives_changed(panel, "OnLivesChanged");
        lives->bind_time_changed(panel, "OnTimeToNextLifeChanged");
    }
    return panel;
}

}  // namespace bulwark::content
