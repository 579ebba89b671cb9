/*
 * Builds the four panels that end or interrupt a level, each as a hidden child of the UI root with
 * a backdrop, one or more framed pages and buttons. Every button reports to its panel by method
 * name, and the panel's component, added after its parts, handles the press. Buttons often share
 * one method, so their object names are what tells them apart. build_end_panels makes all four and
 * enters them in the game state's handler list; a single builder called alone does not register
 * its panel.
 */
#include "content/screens/end_panels.h"

#include "content/screens/panel_parts.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "screens/game_end_ui.h"
#include "screens/game_over.h"
#include "screens/game_pause.h"
#include "screens/glod_double_ui.h"

namespace bulwark::content {

using engine::Color;
using engine::Vec2;
using namespace panel_parts;

namespace {

// The backdrop lies here, page frames one above, texts and buttons two above.
constexpr int kEndDepth = 60;
constexpr Vec2 kPageSize{700.0f, 480.0f};
constexpr Color kDefeat{0.9f, 0.3f, 0.25f, 1.0f};
// Also used for the revive page's title and countdown.
constexpr Color kWin{1.0f, 0.85f, 0.25f, 1.0f};

// Language ids of the captions.
constexpr int kCaptionRevive = 3212;
constexpr int kCaptionReviveByAd = 3213;
constexpr int kCaptionDefeat = 3214;
constexpr int kCaptionRestart = 3215;
constexpr int kCaptionMainMenu = 3216;
constexpr int kCaptionDoubleByAd = 3217;
constexpr int kCaptionVictory = 3218;
constexpr int kCaptionDiamondsWon = 3219;
constexpr int kCaptionPaused = 3220;
constexpr int kCaptionContinue = 3221;
constexpr int kCaptionLevelLost = 3222;
constexpr int kCaptionGoldBonus = 3223;
constexpr int kCaptionSecondsLeft = 3224;

// A page: its frame and title.
engine::SceneObject& add_page(engine::SceneObject& panel, const char* name, int title,
                              Color colour) {
    // Pages of one panel share the same centre and depths, so they are meant to be shown one at a
    // time.
    engine::SceneObject& page = child_at(panel, name, {0.0f, 0.0f});
    add_sprite(page, kPageSize, kFrame, kEndDepth + 1);
    caption_at(page, "title", {0.0f, 180.0f}, title, kTitleFontSize, 600.0f, kEndDepth + 2)
        .set_color(colour);
    return page;
}

// Offers two ways to go on, by diamonds or by an ad. Both buttons call "OpportunityGame" and
// differ only in name.
void add_revive_page(engine::SceneObject& panel) {
    const int depth = kEndDepth + 2;
    engine::SceneObject& page = add_page(panel, "agen", kCaptionRevive, kWin);
    caption_at(page, "caption", {0.0f, 110.0f}, kCaptionSecondsLeft, kTextFontSize, 500.0f, depth);
    label_at(page, "time", {0.0f, 30.0f}, 96, 200.0f, depth).set_color(kWin);
    // The price goes on the diamond button's label.
    engine::SceneObject& by_diamonds =
        add_button(page, "dia", {-150.0f, -130.0f}, kButton, depth, 0, panel, "OpportunityGame");
    // Relies on the button having a "Label" even with caption 0. The label moves 20 to the right
    // to make room for the icon at x -60.
    by_diamonds.find_child("Label")->transform().set_local_position({20.0f, 0.0f, 0.0f});
    sprite_at(by_diamonds, "icon", {-60.0f, 0.0f}, {32.0f, 32.0f}, kDiamond, depth + 1, "icon_dia");
    add_button(page, "ads", {150.0f, -130.0f}, kAdButton, depth, kCaptionReviveByAd, panel,
               "OpportunityGame");
}

// The final page after a defeat. Its three buttons stand 235 apart, and all send "click" to the
// panel.
void add_end_page(engine::SceneObject& panel) {
    const int depth = kEndDepth + 2;
    engine::SceneObject& page = add_page(panel, "fail", kCaptionDefeat, kDefeat);
    add_trophy(page, {0.0f, 50.0f}, kDiamond, kCaptionDiamondsWon, depth);
    add_button(page, "Restart", {-235.0f, -140.0f}, kButton, depth, kCaptionRestart, panel,
               "click");
    add_button(page, "main", {0.0f, -140.0f}, kCloseButton, depth, kCaptionMainMenu, panel,
               "click");
    add_button(page, "double", {235.0f, -140.0f}, kAdButton, depth, kCaptionDoubleByAd, panel,
               "click");
}

}  // namespace

// Run this once per UI root: a second call would build another set of panels and add four more
// entries.
void build_end_panels(sys& state, engine::SceneObject& ui) {
    state.m_messages.emplace_back(&build_game_over_panel(ui));
    state.m_messages.emplace_back(&build_game_pause_panel(ui));
    state.m_messages.emplace_back(&build_game_end_panel(ui));
    state.m_messages.emplace_back(&build_glod_double_panel(ui));
}

// Holds both the revive and the end page under one backdrop, so the panel can pass from the offer
// to the result without closing.
engine::SceneObject& build_game_over_panel(engine::SceneObject& ui) {
    engine::SceneObject& panel = hidden_child(ui, "game_over");
    add_backdrop(panel, kEndDepth);
    add_revive_page(panel);
    add_end_page(panel);
    panel.add_component<game_over>();
    return panel;
}

// Both pages have a button "main" that sends the same "click", so leaving works alike from either.
engine::SceneObject& build_game_end_panel(engine::SceneObject& ui) {
    const int depth = kEndDepth + 2;
    engine::SceneObject& panel = hidden_child(ui, "GameEndUI");
    add_backdrop(panel, kEndDepth);
    engine::SceneObject& win = add_page(panel, "winning", kCaptionVictory, kWin);
    add_trophy(win, {0.0f, 50.0f}, kDiamond, kCaptionDiamondsWon, depth);
    add_button(win, "main", {-150.0f, -140.0f}, kCloseButton, depth, kCaptionMainMenu, panel,
               "click");
    add_button(win, "double", {150.0f, -140.0f}, kAdButton, depth, kCaptionDoubleByAd, panel,
               "click");
    engine::SceneObject& lose = add_page(panel, "lose", kCaptionLevelLost, kDefeat);
    add_button(lose, "main", {0.0f, -140.0f}, kCloseButton, depth, kCaptionMainMenu, panel,
               "click");
    // The win page is the one that shows when the panel opens, unless the component switches
    // pages.
    lose.set_active(false);
    // The component gets the hidden page by pointer, so it needs no lookup for it. The page
    // belongs to the panel's tree.
    panel.add_component<GameEndUI>().m_failpage = &lose;
    return panel;
}

// Offers to double a gold bonus. The caption ids come from the component's class, so the layout
// and the code behind it use the same ones.
engine::SceneObject& build_glod_double_panel(engine::SceneObject& ui) {
    const int depth = kEndDepth + 2;
    engine::SceneObject& panel = hidden_child(ui, "GlodDoubleUI");
    add_backdrop(panel, kEndDepth);
    engine::SceneObject& offer = add_page(panel, "winning", kCaptionGoldBonus, kGold);
    add_trophy(offer, {0.0f, 50.0f}, kGold, GlodDoubleUI::kTextCaption, depth);
    // The back key declines the offer, as this button does. The last argument names the caption's
    // object, giving the path "winning/main/main".
    bind_back_key(add_button(offer, "main", {-150.0f, -140.0f}, kCloseButton, depth,
                             GlodDoubleUI::kTextBack, panel, "click", "main"));
    add_button(offer, "double", {150.0f, -140.0f}, kAdButton, depth, GlodDoubleUI::kTextDouble,
               panel, "click");
    panel.add_component<GlodDoubleUI>();
    return panel;
}

// Uses a smaller frame than the other panels and has a single page.
engine::SceneObject& build_game_pause_panel(engine::SceneObject& ui) {
    const int depth = kEndDepth + 2;
    engine::SceneObject& panel = hidden_child(ui, "game_pause");
    add_backdrop(panel, kEndDepth);
    engine::SceneObject& frame = child_at(panel, "frame", {0.0f, 0.0f});
    add_sprite(frame, {520.0f, 400.0f}, kFrame, kEndDepth + 1);
    caption_at(frame, "title", {0.0f, 130.0f}, kCaptionPaused, kTitleFontSize, 460.0f, depth);
    // The back key resumes the level and does not leave it. The buttons hang from the panel
    // itself, not from the frame, so their paths are just "continue" and "main".
    bind_back_key(add_button(panel, "continue", {0.0f, 10.0f}, kButton, depth, kCaptionContinue,
                             panel, "click"));
    add_button(panel, "main", {0.0f, -100.0f}, kCloseButton, depth, kCaptionMainMenu, panel,
               "click");
    // The component keeps a pointer to the UI root, which therefore has to outlive the panel; as
    // its parent, it does.
    panel.add_component<game_pause>().m_root = &ui;
    return panel;
}

}  // namespace bulwark::content
