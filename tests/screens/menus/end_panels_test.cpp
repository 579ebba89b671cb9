// The defeat, win, gold-doubling and pause panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/defences/aircraft_bombing.h"
#include "content/battle/fort_edit_hud.h"
#include "engine/anim/animator.h"
#include "engine/ui/ui_panel.h"
#include "screens/game_over.h"
#include "screens/game_pause.h"
#include "tests/screens/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// The entries of the listed types, in their order.
Strings only(const Strings& all, const Strings& types) {
    // Keeps the order of `all`, not of `types`, and keeps repeats: a listed type that was
    // delivered twice appears twice, so a comparison with the result also catches a message sent
    // once too often.
    Strings out;
    for (const std::string& type : all) {
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            out.push_back(type);
        }
    }
    return out;
}

// Shared steps for the tests of these panels. Each test calls start_level() first, because the
// other helpers need the running game and its scene objects. After that a defeat is posted as a
// message, and the game_over panel's `opportunity` flag decides which page it opens.
class EndPanelTest : public testing::MenuTest {
protected:
    // Level 2 started as the level select starts it, with an air strike whose plane shows
    // once it flies.
    void start_level() {
        start();
        engine::SceneObject& strike = world.create_object("air_strike");
        auto& bombing = strike.add_component<AircraftBombing>();
        engine::SceneObject& plane = strike.create_child("plane");
        bombing.m_animator = &plane.add_component<engine::Animator>();
        // strike_flew() reads this flag, so the plane has to start inactive. Otherwise the check
        // would pass without any strike having been sent.
        plane.set_active(false);
        game->m_aircraftBombing = &bombing;
        // The first string names the script file and the script within it, the second the level.
        message_ptr begin = make_message("start_game");
        begin->m_string = {"level2,start", "2"};
        cmessage_center::post(begin);
        game->set_now_level(2);
        step(2);
        // Called for its side effect: reading the delivered messages also empties the list, so a
        // test's next delivered() holds only what the test itself caused.
        delivered();
    }
    // The defeat and the panel's statistics message delivered.
    void defeat() {
        post("game_over");
        step(2);
    }
    // A defeat after the revive was used: straight to the end page.
    void defeat_without_revive() {
        // With the flag off, the panel skips the revive page and its countdown. It must be cleared
        // before the defeat is posted, since the page is chosen when the message arrives.
        panel().opportunity = false;
        defeat();
        delivered();
    }
    // The lives spent, a defeat, and the end page's Restart pressed.
    void restart_without_a_life() {
        // A started game has its full set of lives, so this many calls leave none and the Restart
        // below has nothing to spend.
        for (int i = 0; i < engine::LivesManager::kDefaultMaxLives; ++i) {
            game->m_LivesManager->consume_life();
        }
        defeat_without_revive();
        press("game_over/fail/Restart");
    }
    game_over& panel() { return *at("game_over").get_component<game_over>(); }
    bool strike_flew() { return world.find_path("air_strike/plane")->active_self(); }
};

TEST_F(EndPanelTest, TheFirstDefeatOffersTheReviveAndALaterOneGoesToTheEndPage) {
    start_level();
    defeat();
    EXPECT_TRUE(shown("game_over/agen"));
    EXPECT_FALSE(shown("game_over/fail"));
    EXPECT_EQ(text_at("game_over/agen/time"), "10");
    EXPECT_EQ(text_at("game_over/agen/dia/Label"), "20");
    // Exactly the price, so the press succeeds and uses up the one revive; that is what sends the
    // second defeat to the end page.
    game->add_dia(kRevivePrice);
    press("game_over/agen/dia");
    game->m_level_dia = 6;
    defeat();
    step();
    EXPECT_TRUE(shown("game_over/fail"));
    EXPECT_FALSE(shown("game_over/agen"));
    EXPECT_EQ(text_at("game_over/fail/trophy/num"), "6");
    // Two defeats but one report of each kind: the page that offers the revive sends none. The
    // size is asserted first because the next line indexes the list.
    ASSERT_EQ(heard("vistel_gameOver_showAds").size(), 1u);
    EXPECT_EQ(heard("vistel_gameOver_showAds")[0].ints, (std::vector<int>{2}));
    ASSERT_EQ(heard("vistel_gameOver").size(), 1u);
    EXPECT_EQ(heard("vistel_gameOver")[0].ints, (std::vector<int>{2}));
}

// A defence being placed when the character falls keeps its tick and cross off the defeat's
// pages; a revive that lets the placement go on brings them back, as a Restart does the HUDs.
TEST_F(EndPanelTest, APlacementsTickAndCrossGoWhileTheDefeatCoversTheField) {
    start_level();
    game->m_HUD_root = &ui->create_child("hud_root");
    game->m_HUD_root->add_component<engine::UiPanel>();
    engine::SceneObject& defence = world.create_object("defence");
    engine::SceneObject& buttons = *defence.add_component<content::fort_edit_hud>().panel();
    buttons.set_active(true);
    step();
    // Drawn and pressable: shown, and under no culled panel.
    const auto drawn = [&buttons] {
        for (const engine::Transform* t = &buttons.transform(); t; t = t->parent()) {
            const auto* panel = t->object().get_component<engine::UiPanel>();
            if (panel && panel->culled()) {
                return false;
            }
        }
        return buttons.active_in_hierarchy();
    };
    const struct {
        const char* page;
        const char* close;
    } cases[] = {{"game_over/agen", "game_over/agen/dia"},
                 {"game_over/fail", "game_over/fail/Restart"}};
    // The order of the cases matters. The first defeat still has its revive to offer, and paying
    // for it uses it up, so the second defeat lands on the end page, where Restart spends a life
    // instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        game->add_dia(kRevivePrice);
        defeat();
        ASSERT_TRUE(shown(c.page));
        EXPECT_FALSE(drawn());
        press(c.close);
        step(2);
        EXPECT_FALSE(shown("game_over"));
        EXPECT_TRUE(drawn());
    }
}

// One step per second of real time while gameplay stands; the end page follows without a
// statistics message.
TEST_F(EndPanelTest, TheReviveCountdownRunsOnRealTimeAndEndsOnTheEndPage) {
    start_level();
    game->m_level_dia = 9;
    defeat();
    const float game_time = world.clock().time();
    // Seeded with the label shown at the defeat, so back() is valid in the loop and only changes
    // are added.
    Strings labels{text_at("game_over/agen/time")};
    // At 60 frames a second this allows eleven seconds for a ten-second countdown, so the loop
    // also ends if the page never closes.
    for (int frame = 0; frame < 60 * 11 && shown("game_over/agen"); ++frame) {
        step();
        if (text_at("game_over/agen/time") != labels.back()) {
            labels.push_back(text_at("game_over/agen/time"));
        }
    }
    EXPECT_EQ(labels, (Strings{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(shown("game_over/fail"));
    EXPECT_EQ(text_at("game_over/fail/trophy/num"), "9");
    // Exact equality holds because a time scale of zero adds nothing to the game clock, however
    // many frames pass.
    EXPECT_EQ(world.clock().time(), game_time);
    EXPECT_EQ(heard("vistel_gameOver").size(), 0u);
}

TEST_F(EndPanelTest, ALateFrameStepsTheCountdownOnceAndTheRestFollowFrameByFrame) {
    start_level();
    defeat();
    Strings labels;
    // One frame of three seconds takes the label from 10 to 9 and leaves about two seconds owed.
    // The next two frames pay one second each, giving 8 and 7. The third finds only a few
    // hundredths of a second left, so 7 stays.
    step_by(3.0f);
    labels.push_back(text_at("game_over/agen/time"));
    for (int i = 0; i < 3; ++i) {
        step();
        labels.push_back(text_at("game_over/agen/time"));
    }
    EXPECT_EQ(labels, (Strings{"9", "8", "7", "7"}));
}

// Gameplay comes back when the strike has flown: the panel leaves the time scale to it.
TEST_F(EndPanelTest, AReviveForDiamondsRevivesAndSendsTheAirStrike) {
    start_level();
    // Set beforehand so that finding it false later proves the revive cleared it.
    game->m_pause = true;
    game->add_dia(kRevivePrice + 5);
    defeat();
    delivered();
    press("game_over/agen/dia");
    EXPECT_EQ(game->get_dia(), 5);
    EXPECT_FALSE(shown("game_over"));
    EXPECT_FALSE(game->m_pause);
    EXPECT_TRUE(strike_flew());
    EXPECT_EQ(time_scale(), 0.0f);
    // Posted messages are delivered during a step, so the list is read only after one.
    step();
    EXPECT_EQ(delivered(), (Strings{"add_dia", "show_battle_ui", "revive_player"}));
}

// Nothing else would ever set gameplay going again.
TEST_F(EndPanelTest, WithoutAnAirStrikeTheReviveResumesGameplayAtOnce) {
    start_level();
    // The revive normally leaves the time scale at zero for the strike to restore. With no strike
    // the panel must set it to 1 itself, and it logs that it did.
    game->m_aircraftBombing = nullptr;
    game->add_dia(kRevivePrice);
    defeat();
    press("game_over/agen/dia");
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_TRUE(log.contains("game_over: no air strike"));
}

TEST_F(EndPanelTest, TooFewDiamondsPromptAndTheCountdownGoesOn) {
    start_level();
    game->add_dia(kRevivePrice - 1);
    defeat();
    press("game_over/agen/dia");
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{18}));
    EXPECT_EQ(game->get_dia(), kRevivePrice - 1);
    // Slightly more than a second, enough for one step from 10 to 9. The refused press neither
    // stopped the countdown nor started it over.
    step(62);
    EXPECT_TRUE(shown("game_over/agen"));
    EXPECT_EQ(text_at("game_over/agen/time"), "9");
    EXPECT_FALSE(strike_flew());
}

// The ad ends after the countdown already gave up: the revive still counts.
TEST_F(EndPanelTest, AnAdWatchedToTheEndRevivesEvenAfterTheCountdownRanOut) {
    start_level();
    defeat();
    step(60 * 9);
    press("game_over/agen/ads");
    delivered();
    run_past_the_ad();
    EXPECT_TRUE(strike_flew());
    EXPECT_FALSE(shown("game_over"));
    // Other messages can arrive while the ad runs, so only these two and their order are compared.
    EXPECT_EQ(only(delivered(), {"show_battle_ui", "revive_player"}),
              (Strings{"show_battle_ui", "revive_player"}));
}

TEST_F(EndPanelTest, AFailedAdLeavesTheDefeatPanelAsItWas) {
    start_level();
    set_ad_outcome(engine::AdOutcome::fail);
    defeat();
    press("game_over/agen/ads");
    step(5);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{29}));
    EXPECT_TRUE(shown("game_over/agen"));
    EXPECT_EQ(time_scale(), 0.0f);
    // The second defeat arrives while the panel is still open from the first and moves it to the
    // end page.
    defeat_without_revive();
    press("game_over/fail/double");
    step(5);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{29, 29}));
    EXPECT_TRUE(shown("game_over/fail"));
    EXPECT_EQ(time_scale(), 0.0f);
}

// A life buys a new run of the kept script: cleared, replayed, running and with its revive.
TEST_F(EndPanelTest, RestartWithALifeLeftPlaysTheLevelAgain) {
    start_level();
    game->m_pause = true;
    defeat_without_revive();
    press("game_over/fail/Restart");
    EXPECT_EQ(game->m_LivesManager->lives(), engine::LivesManager::kDefaultMaxLives - 1);
    EXPECT_FALSE(shown("game_over"));
    EXPECT_EQ(time_scale(), 1.0f);
    step(2);
    EXPECT_EQ(delivered(), (Strings{"restart_game", "agen_game", "show_battle_ui", "AllLevelNum"}));
    // The first start of the level may have sent this message as well, so the latest one is
    // checked.
    EXPECT_EQ(heard("AllLevelNum").back().strings, (Strings{"2"}));
    EXPECT_FALSE(game->m_pause);
    // The helper had switched the flag off, so true here means the restart gave the revive back.
    EXPECT_TRUE(panel().opportunity);
}

TEST_F(EndPanelTest, RestartWithoutALifeAsksToBuyAndKeepsThePanel) {
    start_level();
    restart_without_a_life();
    step(2);
    EXPECT_TRUE(game->m_double_box->active_self());
    EXPECT_EQ(
        game->m_double_box->find_child("Sprite/Label")->get_component<engine::UiLabel>()->text(),
        "Not enough lives to play!\nDo you need to buy?");
    EXPECT_EQ(prompt_log.box_messages, Strings{"shop"});
    EXPECT_TRUE(shown("game_over/fail"));
    // The list was emptied before the press, so a restart begun by mistake would show up here.
    EXPECT_EQ(delivered(), Strings{});
}

// The refused Restart leaves the defeat standing and the game still; a win that comes then
// leads back to the menu with neither.
TEST_F(EndPanelTest, AWinAfterARefusedRestartLeavesForTheMenuWithTheDefeatGoneAndTheGameGoing) {
    start_level();
    restart_without_a_life();
    post("game_win");
    step(2);
    press("GameEndUI/winning/main");
    step(2);
    EXPECT_FALSE(shown("game_over"));
    EXPECT_FALSE(shown("GameEndUI"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(EndPanelTest, TheEndPageLeadsBackToTheMenuOrDoublesTheDiamondsFirst) {
    start_level();
    defeat_without_revive();
    press("game_over/fail/main");
    step();
    EXPECT_EQ(delivered(), (Strings{"login", "restart_game"}));
    EXPECT_FALSE(shown("game_over"));

    // A balance that differs from the level's diamonds tells the two apart: the ad adds the
    // level's 30 to the 4 already owned, giving 34, and does not double the balance.
    game->add_dia(4);
    game->m_level_dia = 30;
    defeat_without_revive();
    press("game_over/fail/double");
    run_past_the_ad();
    EXPECT_EQ(game->get_dia(), 4 + 30);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{17}));
    EXPECT_FALSE(shown("game_over"));
    EXPECT_EQ(only(delivered(), {"login", "restart_game"}), (Strings{"login", "restart_game"}));
}

TEST_F(EndPanelTest, TheWinPanelShowsTheLevelDiamondsAndLeadsBackToTheMenu) {
    start_level();
    // Only the level's count is set, not the balance, so the 12 diamonds owned at the end come
    // from the ad alone.
    game->m_level_dia = 12;
    post("game_win");
    step(2);
    EXPECT_TRUE(shown("GameEndUI/winning"));
    EXPECT_EQ(text_at("GameEndUI/winning/trophy/num"), "12");
    EXPECT_EQ(delivered(), (Strings{"game_win", "hide_battle_ui"}));
    press("GameEndUI/winning/double");
    run_past_the_ad();
    EXPECT_EQ(game->get_dia(), 12);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{17}));
    EXPECT_FALSE(shown("GameEndUI"));
    EXPECT_EQ(only(delivered(), {"login", "restart_game"}), (Strings{"login", "restart_game"}));
}

TEST_F(EndPanelTest, TheSecondWinPageReplacesTheWinPage) {
    start_level();
    post("game_end");
    step(2);
    EXPECT_TRUE(shown("GameEndUI/lose"));
    EXPECT_FALSE(shown("GameEndUI/winning"));
    EXPECT_EQ(delivered(), (Strings{"game_end", "hide_battle_ui"}));
}

TEST_F(EndPanelTest, TheGoldOfferPaysTheLevelGoldAgainAfterAnAd) {
    start_level();
    // Unlike the diamonds above, this gold goes into both the balance and the level's count: the
    // panel shows 40, and the ad adds another 40 to make 80.
    game->add_gold(40);
    post("show_double_glod");
    step(2);
    EXPECT_EQ(text_at("GlodDoubleUI/winning/trophy/num"), "40");
    EXPECT_EQ(text_at("GlodDoubleUI/winning/main/main"), "t51");
    EXPECT_EQ(text_at("GlodDoubleUI/winning/double/Label"), "t10");
    EXPECT_EQ(text_at("GlodDoubleUI/winning/trophy/Label"), "t50");
    press("GlodDoubleUI/winning/double");
    run_past_the_ad();
    EXPECT_EQ(game->get_gold(), 80);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{17}));
    EXPECT_FALSE(shown("GlodDoubleUI"));
    EXPECT_EQ(time_scale(), 1.0f);
}

// `button` is a child of the game_pause object, `posted` the exact messages its click sends, and
// `stays` whether the panel is still shown afterwards.
struct PauseCase {
    const char* button;
    Strings posted;
    bool stays;
};

// GoogleTest finds this through the argument's namespace and prints the button's name for a
// failing case instead of raw bytes.
void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.button;
}

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class PauseTest : public EndPanelTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, EveryButtonSetsGameplayGoingAgain) {
    const PauseCase& c = GetParam();
    start_level();
    EXPECT_EQ(at("game_pause").get_component<game_pause>()->m_root.get(), ui);
    post("game_pause");
    step();
    delivered();
    // The panel tells its buttons apart by the object passed in. "frame" posts nothing and leaves
    // the panel open, yet it still restarts gameplay.
    at("game_pause").get_component<game_pause>()->click(&at(std::string("game_pause/") + c.button));
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(shown("game_pause"), c.stays);
    step();
    EXPECT_EQ(delivered(), c.posted);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseTest,
    ::testing::Values(PauseCase{"continue", {}, false},
                      PauseCase{"main", {"login", "restart_game", "hide_battle_ui"}, false},
                      PauseCase{"frame", {}, true}),
    [](const auto& case_info) { return std::string(case_info.param.button); });

// `shows` is the message that opens the panel and `button` the full path of what is pressed. The
// two floats are the time scales expected before and after the press.
struct TimeScaleCase {
    const char* shows;
    const char* button;
    float while_shown;
    float after;
};

void PrintTo(const TimeScaleCase& c, std::ostream* out) {
    *out << c.shows << ", then " << c.button;
}

class TimeScaleTest : public EndPanelTest, public ::testing::WithParamInterface<TimeScaleCase> {};

// The modal panels stop gameplay and their buttons restart it; the win panel never touches it.
TEST_P(TimeScaleTest, ModalPanelsStopGameplayAndTheirButtonsRestartIt) {
    const TimeScaleCase& c = GetParam();
    start_level();
    // The game_over rows press buttons of the end page, which a first defeat would not show.
    panel().opportunity = false;
    post(c.shows);
    step();
    EXPECT_EQ(time_scale(), c.while_shown);
    press(c.button);
    EXPECT_EQ(time_scale(), c.after);
    // A button counts as shown only while its panel is, so this checks that the press closed the
    // panel.
    EXPECT_FALSE(shown(c.button));
}

// Test names allow no slashes, so these paths go through case_name(), while the pause buttons'
// plain words can be used directly.
INSTANTIATE_TEST_SUITE_P(
    Panels, TimeScaleTest,
    ::testing::Values(TimeScaleCase{"game_over", "game_over/fail/main", 0.0f, 1.0f},
                      TimeScaleCase{"game_over", "game_over/fail/Restart", 0.0f, 1.0f},
                      TimeScaleCase{"game_pause", "game_pause/continue", 0.0f, 1.0f},
                      TimeScaleCase{"game_pause", "game_pause/main", 0.0f, 1.0f},
                      TimeScaleCase{"show_double_glod", "GlodDoubleUI/winning/main", 0.0f, 1.0f},
                      TimeScaleCase{"game_win", "GameEndUI/winning/main", 1.0f, 1.0f}),
    [](const auto& case_info) { return testing::case_name(case_info.param.button); });

}  // namespace
}  // namespace bulwark
