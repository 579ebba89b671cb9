#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/weapons/gun_base.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "tests/screens/battle_ui/battle_ui_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

class HudTest : public testing::BattleUiTest {
protected:
    float bar(const std::string& path) {
        return child(path).get_component<engine::UiProgressBar>()->value();
    }
    engine::UiSprite& stripe(const char* side) {
        return *child(std::string("top_left/schedule/warning/") + side + "/Sprite")
                    .get_component<engine::UiSprite>();
    }
    bool warning_shown() { return child("top_left/schedule/warning").active_self(); }
    engine::UiTexture& slot(int n) {
        return *child("MT/right_base/" + std::to_string(n) + "/Texture")
                    .get_component<engine::UiTexture>();
    }
};

TEST_F(HudTest, StartsHiddenOnTheBusWithItsCaptionAndShowsOnRequest) {
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(game->m_game_state, 0);
    EXPECT_EQ(text("top_left/schedule/bottom_line/Label"), "Line");
    EXPECT_FALSE(child("top_left/schedule/reload/reload").active_self());

    engine::SceneObject& player = make_player().object();
    player.set_active(false);
    show_hud();
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(player.active_self());
    EXPECT_EQ(game->m_game_state, 1);
    for (const char* hide : {"hide_battle_ui", "open_surviving"}) {
        deliver(hide);
        EXPECT_FALSE(panel->active_self()) << hide;
        EXPECT_EQ(game->m_game_state, 0) << hide;
        show_hud();
    }
}

// Equal values (the line's first fill) leave the warning off; a hit shows it for 2.5 s, and
// each further hit restarts the 2.5 s. The frame that delivers a hit already takes its frame
// time off, so at quarter-second frames the warning goes in the tenth frame counted from it.
TEST_F(HudTest, TheDefenceLineWarnsForTwoAndAHalfSecondsAfterEachHit) {
    show_hud();
    deliver("update_bottom_line_ui", {300, 300});
    EXPECT_FALSE(warning_shown());
    EXPECT_EQ(text("top_left/schedule/bottom_line/enemy_num"), "300/300");

    post("update_bottom_line_ui", {240, 300});
    step_by(kQuarter);
    EXPECT_TRUE(warning_shown());
    EXPECT_FLOAT_EQ(bar("top_left/schedule/bottom_line"), 0.8f);
    EXPECT_EQ(text("top_left/schedule/bottom_line/enemy_num"), "240/300");
    step_by(kQuarter, 4);
    post("update_bottom_line_ui", {200, 300});
    step_by(kQuarter, 9);
    EXPECT_TRUE(warning_shown()) << "restarted by the second hit";
    step_by(kQuarter);
    EXPECT_FALSE(warning_shown());
}

// The upper stripe widens from 641 to 2001 and starts over at 641; the lower one narrows from
// 1999 to 640 and starts over at 1999: one unit a frame while the warning runs.
TEST_F(HudTest, TheWarningStripesSweepOneUnitAFrameAndWrap) {
    show_hud();
    deliver("update_bottom_line_ui", {10, 300});
    EXPECT_EQ(stripe("up").width(), 641.0f);
    EXPECT_EQ(stripe("down").width(), 1999.0f);
    step(2);
    EXPECT_EQ(stripe("up").width(), 643.0f);
    EXPECT_EQ(stripe("down").width(), 1997.0f);

    stripe("up").set_width(2001.0f);
    stripe("down").set_width(640.0f);
    step();
    EXPECT_EQ(stripe("up").width(), 641.0f);
    EXPECT_EQ(stripe("down").width(), 1999.0f);
}

// "AllLevelNum" 10 then "CurrentLevelNum" 3: total 10 - 3 = 7 and wave 3; a later
// "AllLevelNum" 12 writes the total as it is.
TEST_F(HudTest, TheProgressLabelsCountTheLevelsLeftAndTheCurrentOne) {
    const std::string total = "top_left/schedule/last_schedule/all_level_lum";
    const std::string current = "top_left/schedule/last_schedule/current_level_mum";
    deliver("AllLevelNum", {}, {"10"});
    EXPECT_EQ(text(total), "Left 10");
    EXPECT_EQ(text(current), "Wave 0");
    deliver("CurrentLevelNum", {}, {"3"});
    EXPECT_EQ(text(total), "Left 7");
    EXPECT_EQ(text(current), "Wave 3");
    deliver("AllLevelNum", {}, {"12"});
    EXPECT_EQ(text(total), "Left 12");
    EXPECT_EQ(text(current), "Wave 3");

    deliver("CurrentLevelNum", {}, {"4.5"});
    deliver("AllLevelNum", {}, {"many"});
    EXPECT_EQ(text(total), "Left 12");
    EXPECT_EQ(text(current), "Wave 3");
    EXPECT_TRUE(log.contains("\"4.5\" is not a whole number"));
    EXPECT_TRUE(log.contains("\"many\" is not a whole number"));
}

TEST_F(HudTest, TheRemainingEnemyBarFollowsTheCountOfItsLastTotal) {
    const std::string path = "top_left/schedule/last_schedule";
    deliver("set_remaining_enemy", {20});
    EXPECT_FLOAT_EQ(bar(path), 1.0f);
    EXPECT_EQ(text(path + "/Label"), "20/20");
    deliver("change_remaining_enemy", {5});
    EXPECT_FLOAT_EQ(bar(path), 0.25f);
    EXPECT_EQ(text(path + "/Label"), "5/20");
    deliver("set_remaining_enemy", {0});
    EXPECT_FLOAT_EQ(bar(path), 0.0f);
    EXPECT_EQ(text(path + "/Label"), "0/0");
}

// The gold and diamond counters show the game state's; the magazine label waits a frame for
// the gun it fetches.
TEST_F(HudTest, TheCountersShowTheWalletAndTheGunInHand) {
    unit_ex& player = make_player();
    show_hud();
    game->m_gold = 75;
    game->m_level_dia = 4;
    gun_base* gun = player.get_select_gun();
    ASSERT_NE(gun, nullptr);
    hud->_gun = nullptr;
    const std::string before = text("top_left/schedule/reload/Label");
    step();
    EXPECT_EQ(hud->_gun.get(), gun);
    EXPECT_EQ(text("top_left/schedule/reload/Label"), before);
    gun->m_bullet_num = 3;
    step();
    EXPECT_EQ(text("top_left/schedule/reload/Label"), "3/" + std::to_string(gun->m_bullet_max));
    EXPECT_EQ(text("top_right/gold/value"), "75");
    EXPECT_EQ(text("top_right/dia/value"), "4");
}

// Held slots show their prop's icon; pressing one uses the prop and empties it; a slot that
// is not held neither changes on a refresh nor does anything when pressed.
TEST_F(HudTest, PropSlotsShowTheirIconsAndUseThePropWhenPressed) {
    make_player();
    show_hud();
    game->m_activeProps = {{1, 2}, {3, 1}};
    deliver("updare_active_props");
    EXPECT_EQ(slot(1).texture(), "icon/prop_landmine");
    EXPECT_TRUE(slot(1).enabled());
    EXPECT_EQ(slot(2).texture(), "");
    EXPECT_FALSE(slot(2).enabled());
    EXPECT_EQ(slot(3).texture(), "icon/prop_grenade");

    click("MT/right_base/2");
    EXPECT_FALSE(log.contains("holds nothing"));
    click("MT/right_base/1");
    EXPECT_EQ(slot(1).texture(), "");
    EXPECT_FALSE(slot(1).enabled());
    EXPECT_FALSE(game->m_activeProps.contains(1));
    EXPECT_TRUE(game->m_activeProps.contains(3));
    EXPECT_EQ(slot(3).texture(), "icon/prop_grenade");
}

struct AimCase {
    const char* reads;
    const char* becomes;
    bool manual_shown;
};

void PrintTo(const AimCase& c, std::ostream* out) {
    *out << c.reads;
}

class AimSwitchTest : public HudTest, public ::testing::WithParamInterface<AimCase> {};

// The label names the mode the next press selects; any other text changes nothing.
TEST_P(AimSwitchTest, TheSwitchFlipsTheGroupsByItsLabel) {
    const AimCase& c = GetParam();
    show_hud();
    child("MT").set_active(true);
    child("AT").set_active(false);
    engine::UiLabel& label = *child("aim/select_shot/Label").get_component<engine::UiLabel>();
    label.set_text(c.reads);
    click("aim/select_shot");
    EXPECT_EQ(label.text(), c.becomes);
    EXPECT_EQ(child("MT").active_self(), c.manual_shown);
    EXPECT_NE(child("AT").active_self(), c.manual_shown);
}

INSTANTIATE_TEST_SUITE_P(Labels, AimSwitchTest,
                         ::testing::Values(AimCase{"AT", "MT", false}, AimCase{"MT", "AT", true},
                                           AimCase{"at", "at", true}));

TEST_F(HudTest, TheSwitchStartsInTheManualModeOfferingTheAutomaticOne) {
    EXPECT_EQ(text("aim/select_shot/Label"), "AT");
    EXPECT_TRUE(child("MT").active_self());
    EXPECT_FALSE(child("AT").active_self());
}

struct PageCase {
    const char* button;
    const char* message;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.button;
}

class PageButtonTest : public HudTest, public ::testing::WithParamInterface<PageCase> {};

// A page button posts its page's message and hides the HUD; the same operation called with
// another object does nothing.
TEST_P(PageButtonTest, OpensItsPageAndHidesTheHud) {
    const PageCase& c = GetParam();
    show_hud();
    panel->get_component<battle_ui>()->call(c.button, &child("top_right/pause"));
    step();
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(delivered({c.message}).empty());

    click(std::string("bottom_right/") + c.button);
    EXPECT_FALSE(panel->active_self());
    step();
    EXPECT_EQ(delivered({c.message}),
              Strings{std::string(c.message) + "@" + std::to_string(frame())});
}

INSTANTIATE_TEST_SUITE_P(Pages, PageButtonTest,
                         ::testing::Values(PageCase{"OpenWeapoom", "open_weapoom"},
                                           PageCase{"OpenPlayer", "open_property"},
                                           PageCase{"OpenFort", "open_fort"},
                                           PageCase{"OpenSurviving", "open_surviving"}),
                         [](const ::testing::TestParamInfo<PageCase>& case_info) {
                             return std::string(case_info.param.button);
                         });

TEST_F(HudTest, PauseAsksForThePausePanelAndTheThrowButtonsUseTheCharactersStock) {
    unit_ex& player = make_player();
    show_hud();
    click("top_right/pause");
    step();
    EXPECT_EQ(delivered({"game_pause"}).size(), 1u);

    ASSERT_TRUE(player.m_grenade);
    ASSERT_TRUE(player.m_landmine);
    player.m_grenade_num = 2;
    player.m_landmine_num = 1;
    click("bottom_right/grenade");
    click("bottom_right/landmine");
    EXPECT_EQ(player.m_grenade_num, 1);
    EXPECT_EQ(player.m_landmine_num, 0);
}

}  // namespace
}  // namespace bulwark
