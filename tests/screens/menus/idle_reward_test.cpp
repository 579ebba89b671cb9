// The main menu and its idle reward.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_slider.h"
#include "screens/login.h"
#include "tests/screens/menus/menu_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

class IdleRewardTest : public testing::MenuTest {
protected:
    login& menu() { return *at("login").get_component<login>(); }
    // The store as if the reward was last counted that many seconds ago (negative: in the
    // future, as after the clock was set back).
    void stored(const std::string& total, std::int64_t seconds_ago) {
        prefs().set_string(login::kRewardNumKey, total);
        const auto last = static_cast<std::int64_t>(clock_seconds()) - seconds_ago;
        prefs().set_string(login::kRewardTimeKey, std::to_string(last));
    }
    std::string stored_total() { return prefs().get_string(login::kRewardNumKey); }
    std::string stored_clock() { return prefs().get_string(login::kRewardTimeKey); }
    int fly_in_copies() {
        int count = 0;
        for (engine::Transform* child : at("login/idle").transform().children()) {
            count += child->object().name() == "dia_prop(Clone)" && child->object().active_self();
        }
        return count;
    }
    // Shows the menu and lets its first tick run.
    void open_menu() {
        step(3);
        ASSERT_TRUE(shown("login"));
    }
};

struct AccrualCase {
    const char* stored;
    std::int64_t seconds_ago;
    float total;
};

// By hand at 0.116666666666 a second, the fraction dropped: 10 s 1.17, 18 s 2.1, an hour
// 419.99, eight hours 3359.99; no more than eight hours count; the total stays in 0..3360.
TEST_F(IdleRewardTest, AccrualCountsRealTimeUpToEightHoursAndKeepsTheTotalWithinTheCap) {
    start();
    const AccrualCase cases[] = {
        {"0", 10, 1.0f},       {"0", 18, 2.0f},       {"0", 3600, 419.0f},
        {"0", 28800, 3359.0f}, {"0", 90000, 3359.0f}, {"3000", 28800, 3360.0f},
        {"12.5", 0, 12.5f},    {"5", -3600, 5.0f},    {"-4", 0, 0.0f},
    };
    for (const AccrualCase& c : cases) {
        stored(c.stored, c.seconds_ago);
        EXPECT_EQ(menu().AddIdleReward(), c.total) << c.stored << " " << c.seconds_ago;
        EXPECT_EQ(stored_total(), engine::UiLabel::float_text(c.total));
        EXPECT_EQ(stored_clock(), std::to_string(clock_seconds()));
    }
}

// After the clock was set back the stored second lies ahead; it pays nothing, and counting
// starts again from now rather than from the future second.
TEST_F(IdleRewardTest, AClockSetBackPaysNothingAndCountsOnFromNow) {
    start();
    // Hidden, the menu does not tick in between.
    open_menu();
    at("login").set_active(false);
    stored("0", -7200);
    EXPECT_EQ(menu().LoadIdleReward(), 0u);
    step(60 * 20);
    EXPECT_EQ(menu().LoadIdleReward(), 2u);
}

// (3360 - total) / 0.11666667 seconds left: 0 gives 28800 s, 1 gives 28791 s (7 h 59 min),
// 419 gives 25208 s (7 h 0 min), 3359 gives 8 s.
TEST(IdleRewardLabel, ShowsHoursAndMinutesUntilTheCap) {
    const std::pair<float, const char*> cases[] = {{0.0f, "08:00"},
                                                   {1.0f, "07:59"},
                                                   {419.0f, "07:00"},
                                                   {3359.0f, "00:00"},
                                                   {3360.0f, "00:00"}};
    for (const auto& [total, text] : cases) {
        EXPECT_EQ(login::time_left_text(total), text) << total;
    }
}

TEST_F(IdleRewardTest, FirstStartStoresNothingAccruedAndShowsEightHoursLeft) {
    start();
    const std::string created = std::to_string(clock_seconds());
    open_menu();
    EXPECT_EQ(stored_total(), "0");
    EXPECT_EQ(stored_clock(), created);
    EXPECT_EQ(text_at("login/idle/Label"), "0");
    EXPECT_EQ(text_at("login/idle/time"), "08:00");
    EXPECT_FALSE(shown("login/receive_reward"));
}

// Each tick counts the ten seconds since the last: one diamond each; the slider runs down
// from 1 to 0 between them.
TEST_F(IdleRewardTest, AnOpenMenuGainsOneDiamondEveryTenSeconds) {
    start();
    open_menu();
    auto& slider = *at("login/idle/Slider").get_component<engine::UiSlider>();
    Strings counts;
    for (int tick = 0; tick < 6; ++tick) {
        step(300);
        EXPECT_NEAR(slider.value(), 0.5f, 0.02f);
        step(302);
        counts.push_back(text_at("login/idle/Label"));
        EXPECT_GT(slider.value(), 0.95f);
    }
    EXPECT_EQ(counts, (Strings{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(IdleRewardTest, AfterMoreThanEightHoursAwayTheFirstTickShowsTheFullReward) {
    start();
    stored("0", 40000);
    open_menu();
    EXPECT_EQ(text_at("login/idle/Label"), "3359");
    EXPECT_EQ(text_at("login/idle/time"), "00:00");
}

struct CollectCase {
    const char* stored;
    bool doubled;
    int paid;
    int copies;
};

TEST_F(IdleRewardTest, CollectingPaysTheStoredTotalOnceOrTwiceAndStartsOver) {
    // One copy per 400 diamonds of the total, at least one.
    const CollectCase cases[] = {{"3360", true, 6720, 8},
                                 {"0", false, 0, 1},
                                 {"800", false, 800, 2},
                                 {"399.5", true, 798, 1}};
    start();
    open_menu();
    for (const CollectCase& c : cases) {
        const int before = game->get_dia();
        const std::size_t prompts = prompt_log.prompts.size();
        at("login/receive_reward").set_active(true);
        prefs().set_string(login::kRewardNumKey, c.stored);
        c.doubled ? menu().ReceiveIdleRewardDouble() : menu().ReceiveIdleRewardOne();
        EXPECT_EQ(game->get_dia() - before, c.paid) << c.stored;
        EXPECT_EQ(prompt_log.prompts.size(), prompts + 1);
        EXPECT_EQ(prompt_log.prompts.back(), 17);
        EXPECT_EQ(stored_total(), "0");
        EXPECT_EQ(stored_clock(), std::to_string(clock_seconds()));
        EXPECT_EQ(text_at("login/idle/Label"), "0");
        EXPECT_EQ(text_at("login/idle/time"), "08:00");
        EXPECT_FALSE(shown("login/receive_reward"));
        EXPECT_EQ(fly_in_copies(), c.copies) << c.stored;
        step(60 * 4);
        EXPECT_EQ(fly_in_copies(), 0);
    }
}

TEST_F(IdleRewardTest, TheDiamondsCounterCatchesUpThreeAndAHalfSecondsAfterACollection) {
    start();
    open_menu();
    auto& counter = *at("login/dia").get_component<engine::Animator>();
    prefs().set_string(login::kRewardNumKey, "50");
    menu().ReceiveIdleRewardOne();
    step(60 * 3);
    EXPECT_EQ(text_at("login/dia/label"), "0");
    EXPECT_FALSE(counter.get_trigger("Trigger"));
    step(60);
    EXPECT_EQ(text_at("login/dia/label"), "50");
    EXPECT_TRUE(counter.get_trigger("Trigger"));
}

TEST_F(IdleRewardTest, CollectingRightAfterOpeningThePanelPaysWhatThePanelShowed) {
    start();
    open_menu();
    stored("0", 3600);
    press("login/idle/receive");
    EXPECT_TRUE(shown("login/receive_reward"));
    EXPECT_EQ(text_at("login/receive_reward/trophy/num"), "419");
    EXPECT_EQ(text_at("login/receive_reward/slogan/Label"), "t24");
    EXPECT_EQ(text_at("login/receive_reward/trophy/Label"), "t25");
    press("login/receive_reward/one");
    EXPECT_EQ(game->get_dia(), 419);
}

TEST_F(IdleRewardTest, AWatchedAdPaysTheRewardTwice) {
    start();
    open_menu();
    stored("100", 0);
    press("login/idle/receive");
    press("login/receive_reward/ads");
    EXPECT_EQ(game->get_dia(), 0);
    run_past_the_ad();
    EXPECT_EQ(game->get_dia(), 200);
    EXPECT_FALSE(shown("login/receive_reward"));
}

// A double tap on "collect twice" asks for the video twice: the one video answers the second
// request only, so the reward is paid twice over once, with no failure prompt (17 is the
// receipt).
TEST_F(IdleRewardTest, ADoubleTapOnCollectTwicePaysOnce) {
    start();
    open_menu();
    stored("100", 0);
    press("login/idle/receive");
    press("login/receive_reward/ads");
    press("login/receive_reward/ads");
    run_past_the_ad();
    run_past_the_ad();
    EXPECT_EQ(game->get_dia(), 200);
    EXPECT_EQ(prompt_log.prompts, std::vector<int>{17});
}

class IdleRewardFailedAdTest : public IdleRewardTest {
protected:
    IdleRewardFailedAdTest() { set_ad_outcome(engine::AdOutcome::fail); }
};

TEST_F(IdleRewardFailedAdTest, AFailedAdPaysNothingAndLeavesThePanelOpen) {
    start();
    open_menu();
    stored("100", 0);
    press("login/idle/receive");
    press("login/receive_reward/ads");
    run_past_the_ad();
    EXPECT_EQ(game->get_dia(), 0);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{29}));
    EXPECT_TRUE(shown("login/receive_reward"));
    EXPECT_EQ(stored_total(), "100");
}

TEST_F(IdleRewardTest, TheMenuButtonsOpenTheGridTheCharacterDialogAndTheShop) {
    start();
    open_menu();
    delivered();
    press("login/start");
    EXPECT_TRUE(shown("login/Level_Select"));
    press("login/shop");
    step();
    EXPECT_EQ(delivered(), (Strings{"open_dark_net"}));
    EXPECT_TRUE(shown("login"));
    press("login/select");
    EXPECT_FALSE(shown("login"));
    step();
    EXPECT_EQ(delivered(), (Strings{"select_character"}));
    EXPECT_TRUE(shown("select_character"));
}

TEST_F(IdleRewardTest, AStartedLevelHidesTheMenuAndShowsTheBattleHud) {
    start();
    open_menu();
    press("login/start");
    delivered();
    message_ptr begin = make_message("start_game");
    begin->m_string = {"level1,start", "1"};
    cmessage_center::post(begin);
    step(2);
    EXPECT_FALSE(shown("login"));
    EXPECT_FALSE(at("login/Level_Select").active_self());
    EXPECT_EQ(delivered(), (Strings{"start_game", "show_battle_ui"}));
    game->add_dia(7);
    post("login");
    step(2);
    EXPECT_TRUE(shown("login"));
    EXPECT_EQ(text_at("login/dia/label"), "7");
}

TEST_F(IdleRewardTest, AnUnlockRefreshesTheDiamondsLabel) {
    start();
    open_menu();
    game->add_dia(12);
    post("update_login_res");
    step();
    EXPECT_EQ(text_at("login/dia/label"), "12");
}

}  // namespace
}  // namespace bulwark
