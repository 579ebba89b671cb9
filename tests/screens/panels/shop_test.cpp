#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/plexa_ads_ctrl.h"
#include "core/timer.h"
#include "engine/ui/ui_label.h"
#include "screens/ad_time.h"
#include "screens/shop.h"
#include "tests/screens/panels/panels_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kLockKey = "shop_ad_lock";
constexpr std::uint64_t kHourMs = 3'600'000;

// The shop panel among the game state's handlers: its gold label, the ad cell "ad" (caption
// "gold/label", button "buy", lock "lock" with its countdown) and a second cell "pack".
class ShopTest : public testing::PanelsTest {
protected:
    void open(engine::AdOutcome outcome, const char* config_xml = testing::kShopConfig) {
        start_game(config_xml);
        add_ads(outcome);
        menu = &world.create_object("menu");
        engine::SceneObject& panel = world.create_object("shop");
        panel.set_active(false);
        store = &panel.add_component<shop>();
        store->m_root = menu;
        store->m_ui_gold = &panel.create_child("gold").add_component<engine::UiLabel>();
        engine::SceneObject& ad = make_ad_cell(panel);
        store->m_ad = &ad;
        store->m_items = {&ad, &panel.create_child("pack")};
        pack_button = &store->m_items[1]->create_child("buy");
        game->m_messages.emplace_back(&panel);
        game->m_gold = 40;
        step();
        journal.clear();
    }
    engine::SceneObject& make_ad_cell(engine::SceneObject& parent) {
        engine::SceneObject& ad = parent.create_child("ad");
        caption = &ad.create_child("gold").create_child("label").add_component<engine::UiLabel>();
        buy = &ad.create_child("buy");
        engine::SceneObject& lock = ad.create_child("lock");
        lock.set_active(false);
        auto& timer = ad.add_component<ad_time>();
        timer.m_buy = buy;
        timer.m_lock = &lock;
        timer.m_time_show = &lock.create_child("time").add_component<engine::UiLabel>();
        timer.m_ad_time = kLockKey;
        return ad;
    }
    ad_time& lock() const { return *store->m_ad->get_component<ad_time>(); }
    std::string gold_text() const { return store->m_ui_gold->text(); }
    bool locked_shown() const { return lock().m_lock->active_self() && !buy->active_self(); }
    engine::SceneObject& hidden(const char* name) {
        engine::SceneObject& object = world.create_object(name);
        object.set_active(false);
        return object;
    }
    // The bus delivers "shop" in the next frame; the shown panel starts in the one after.
    void show_shop() {
        post("shop");
        step(2);
    }

    engine::SceneObject* menu = nullptr;
    engine::SceneObject* buy = nullptr;
    engine::SceneObject* pack_button = nullptr;
    engine::UiLabel* caption = nullptr;
    shop* store = nullptr;
};

TEST_F(ShopTest, ShopShowsThePanelOverItsHiddenMenuWithTheGoldAndCloseGoesBack) {
    open(engine::AdOutcome::finish);
    show_shop();
    EXPECT_TRUE(store->object().active_self());
    EXPECT_FALSE(menu->active_self());
    EXPECT_EQ(gold_text(), "40");
    EXPECT_EQ(caption->text(), "+500");
    game->add_gold(2);
    step();
    EXPECT_EQ(gold_text(), "42");
    engine::SceneObject& close = store->object().create_child("close");
    store->click(&close);
    EXPECT_FALSE(store->object().active_self());
    EXPECT_TRUE(menu->active_self());
}

TEST_F(ShopTest, AButtonChoosesTheItemItSitsOnAndOnlyTheAdItemAsksForAnAd) {
    open(engine::AdOutcome::finish);
    show_shop();
    store->click(pack_button);
    EXPECT_EQ(store->m_type, "pack");
    EXPECT_FALSE(PlexaAdsCtrl::instance()->pending());
    store->click(buy);
    EXPECT_EQ(store->m_type, "ad");
    EXPECT_TRUE(PlexaAdsCtrl::instance()->pending());
}

struct AdCase {
    const char* name;
    engine::AdOutcome outcome;
    Strings traced;
};

void PrintTo(const AdCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopAdTest : public ShopTest, public ::testing::WithParamInterface<AdCase> {};

// The press locks the item and pays the 500 gold at once; whatever the ad then does, nothing
// more is paid, the lock stays and no prompt is shown.
TEST_P(ShopAdTest, TheAdItemLocksAndPaysAtThePressWhateverTheAdDoes) {
    const AdCase& c = GetParam();
    testing::TraceCapture trace;
    open(c.outcome);
    show_shop();
    store->click(buy);
    EXPECT_EQ(game->m_gold, 540);
    EXPECT_TRUE(lock().locked());
    EXPECT_EQ(prefs().get_string(kLockKey), std::to_string(lock().m_time));
    run_past_the_video();
    EXPECT_EQ(game->m_gold, 540);
    EXPECT_EQ(gold_text(), "540");
    EXPECT_TRUE(locked_shown());
    EXPECT_TRUE(prompt_ids(trace).empty());
    EXPECT_EQ(ad_results(trace), c.traced);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShopAdTest,
    ::testing::Values(AdCase{"finish", engine::AdOutcome::finish, {"finished"}},
                      AdCase{"skip", engine::AdOutcome::skip, {"skipped"}},
                      AdCase{"fail", engine::AdOutcome::fail, {"failed"}},
                      AdCase{"unready", engine::AdOutcome::unready, {}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The lock is set and the ad asked for before the gold value is read; without one the press
// pays nothing and says why in the log.
TEST_F(ShopTest, AMissingGoldValueLocksAndAsksButPaysNothing) {
    open(engine::AdOutcome::finish, testing::kConfigWithoutShop);
    show_shop();
    EXPECT_EQ(caption->text(), "+null");
    store->click(buy);
    EXPECT_TRUE(PlexaAdsCtrl::instance()->pending());
    EXPECT_TRUE(lock().locked());
    run_past_the_video();
    EXPECT_EQ(game->m_gold, 40);
    EXPECT_TRUE(log.contains("shop: no gold value for the ad item (\"shop_ad\" \"gold\")"));
}

// ---- the ad item's lock --------------------------------------------------------------------

// One frame after the lock, 16.7 ms of the hour are gone: 3,599.98 s read 59:59. Half an hour
// later (set on the local clock, plus one frame) 1,799.98 s read 29:59.
TEST_F(ShopTest, TheLockCountsDownItsHourAndThenFreesTheItem) {
    open(engine::AdOutcome::finish);
    show_shop();
    engine::LocalClock& clock = world.clock().local_clock();
    const std::int64_t start = clock.now_ms();
    lock().show_lock();
    step();
    EXPECT_TRUE(locked_shown());
    EXPECT_EQ(lock().m_time_show->text(), "59:59");
    EXPECT_EQ(prefs().get_string(kLockKey), std::to_string(lock().m_time));
    clock.set_now_ms(start + 1'800'000);
    step();
    EXPECT_EQ(lock().m_time_show->text(), "29:59");
    clock.set_now_ms(start + static_cast<std::int64_t>(kHourMs));
    step();
    EXPECT_FALSE(lock().locked());
    EXPECT_TRUE(buy->active_self());
    EXPECT_FALSE(lock().m_lock->active_self());
}

TEST_F(ShopTest, TheLockOutlivesARestartWithinTheHour) {
    open(engine::AdOutcome::finish);
    // Saved by an earlier run: 20 minutes and 0.5 s left.
    prefs().set_string(kLockKey, std::to_string(timer::now() + 1'200'500));
    engine::SceneObject& next_run = make_ad_cell(hidden("next_run"));
    next_run.parent()->set_active(true);
    step();
    EXPECT_TRUE(next_run.get_component<ad_time>()->locked());
    EXPECT_FALSE(buy->active_self());
    EXPECT_EQ(next_run.get_component<ad_time>()->m_time_show->text(), "20:00");
}

TEST_F(ShopTest, AnUnreadableSavedLockLeavesTheItemFree) {
    open(engine::AdOutcome::finish);
    prefs().set_string(kLockKey, "soon");
    engine::SceneObject& next_run = make_ad_cell(hidden("next_run"));
    next_run.parent()->set_active(true);
    step();
    EXPECT_FALSE(next_run.get_component<ad_time>()->locked());
    EXPECT_TRUE(buy->active_self());
    EXPECT_TRUE(
        log.contains("ad_time: the saved lock end 'soon' under 'shop_ad_lock' is no time"
                     "; the item is free"));
}

struct TimeShowCase {
    std::uint64_t ms;
    const char* text;
};

void PrintTo(const TimeShowCase& c, std::ostream* out) {
    *out << c.ms << " ms";
}

class TimeShowTest : public ::testing::TestWithParam<TimeShowCase> {};

// Seconds are rounded down; an hour or more reads 60:00 instead of starting again at 00:00.
TEST_P(TimeShowTest, TheLockTimeReadsMinutesAndSeconds) {
    EXPECT_EQ(ad_time::get_time_show(GetParam().ms), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, TimeShowTest,
                         ::testing::Values(TimeShowCase{0, "00:00"}, TimeShowCase{999, "00:00"},
                                           TimeShowCase{1'000, "00:01"},
                                           TimeShowCase{61'000, "01:01"},
                                           TimeShowCase{3'599'999, "59:59"},
                                           TimeShowCase{3'600'000, "60:00"},
                                           TimeShowCase{7'200'000, "60:00"}));

}  // namespace
}  // namespace bulwark
