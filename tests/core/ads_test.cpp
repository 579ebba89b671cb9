/*
 * Plays requests for a rewarded video from sys::ShowAd through the ad control and its helper down
 * to an ad service, and checks which callback the caller hears and what the bus reports. A test
 * creates its service, hands it to start(), which builds the bus, the game, a recorder and the
 * service bridges around it, and then makes requests and steps the world. Callbacks and
 * "vistel_showAds" reports land in one journal, so their order is checked too, while the trace
 * shows what the network itself did. A network attached to the world is a local of its test and is
 * removed before the test returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/service_bridges.h"
#include "core/message_center.h"
#include "core/plexa_ads_ctrl.h"
#include "core/plexa_ads_helper.h"
#include "core/sys.h"
#include "engine/services/ads.h"
#include "engine/services/statistics.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// start() writes this to config/services.xml. The game id is the text that later tests look for in
// the helper, the log and the trace.
constexpr const char* kServices =
    "<services><ads game_id=\"1234567\" ios_game_id=\"1234567\"/>"
    "<statistics app_key=\"00112233445566778899AABBCCDDEEFF\"/></services>";

// The game state at level 4, the bus, a recorder of "vistel_showAds" and the service bridges,
// over whatever ad service the test provides.
class AdsTest : public testing::CoreTest {
protected:
    // The member initialisers have run by now, so the statistics service exists before anything
    // can ask for it. Its own initialiser takes the Device service from the world, which the base
    // fixture must already have provided.
    AdsTest() { world.provide<engine::StatisticsService>(&m_statistics); }
    // The world belongs to the base and outlives this class's members. Clearing it here destroys
    // its objects while m_statistics and m_deliveries, to which they may still point, are alive.
    ~AdsTest() override { world.clear(); }

    // With with_settings false no services.xml is written, which gives a game without a game id.
    // The settings, the ad service, the bus and the game all have to be in place before the
    // bridges are added, since these start the ad code that uses them.
    void start(engine::AdService& ads, bool with_settings = true) {
        if (with_settings) {
            assets_dir.write("config/services.xml", kServices);
        }
        world.provide<engine::AdService>(&ads);
        make_bus();
        make_game().m_now_level_num = 4;
        testing::Recorder& reports =
            world.create_object("reports").add_component<testing::Recorder>("reports",
                                                                            &m_deliveries);
        // Only the ad report is written to the journal, with its first integer, the level. With
        // the game at level 4 the entry reads "showAds level 4". A report without an integer would
        // throw at at(0).
        reports.on_message = [this](testing::Recorder&, const s_message& m) {
            if (m.m_type == "vistel_showAds") {
                journal.push_back("showAds level " + std::to_string(m.m_ints.at(0)));
            }
        };
        cmessage_center::instance()->add_handle(&reports);
        content::add_service_bridges(world, world.create_object("services"));
        step();
        // Cleared last, so that whatever start-up wrote does not count in a test's expectations.
        journal.clear();
    }
    void request(const std::string& who) {
        // who is captured by value because a callback can run many frames after request() has
        // returned.
        sys::instance()->ShowAd(
            "rewardedVideo", [this, who] { journal.push_back(who + " finished"); },
            [this, who] { journal.push_back(who + " failed"); });
    }
    // Long enough for a video and the bus delivery after it.
    void run_past_the_video() {
        step(static_cast<int>(engine::StandInAdNetwork::kVideoSeconds * 60.0f) + 5);
    }
    // The "ad" lines' results in order.
    static Strings ad_results(const testing::TraceCapture& trace) {
        Strings out;
        for (const auto& [frame, line] : trace.lines("ad")) {
            // Ten is the length of the text "result":" with its quotes and colon, so start is the
            // first character of the value, and the value runs up to the next quote. Each "ad"
            // line is expected to have this field.
            const std::size_t start = line.find("\"result\":\"") + 10;
            out.push_back(line.substr(start, line.find('"', start) - start));
        }
        return out;
    }

    // The recorder's own lines, kept apart from what the callbacks and reports write.
    std::vector<std::string> m_deliveries;
    engine::StandInStatistics m_statistics{world.service<engine::Device>(), std::nullopt};
};

struct OutcomeCase {
    const char* name;
    engine::AdOutcome outcome;
    // What the caller hears and the bus carries, and the ad network's traced results.
    Strings heard;
    Strings traced;
};

// Failure messages then show the case's name instead of the bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class AdOutcomeTest : public AdsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcomeTest, EachOutcomeEndsInExactlyOneCallback) {
    testing::TraceCapture trace;
    engine::StandInAdNetwork network(world.service<engine::Device>(), GetParam().outcome);
    network.attach(world);
    start(network);
    request("ad");
    run_past_the_video();
    // A second full video's length with nothing requested, so that a late or repeated callback
    // would still show up in the journal.
    run_past_the_video();
    EXPECT_EQ(journal, GetParam().heard);
    EXPECT_EQ(ad_results(trace), GetParam().traced);
    EXPECT_FALSE(PlexaAdsCtrl::instance()->pending());
    // The world holds the network as a system, and the network is a local: it must be taken out
    // before it is destroyed.
    world.remove_system(network);
}

// Skip, fail and unready sound the same to the caller, who hears "ad failed". They differ in the
// trace, which has "skipped", "failed" and no line at all. A finished ad calls back first, and the
// report follows over the bus.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdOutcomeTest,
    ::testing::Values(OutcomeCase{"finish",
                                  engine::AdOutcome::finish,
                                  {"ad finished", "showAds level 4"},
                                  {"finished"}},
                      OutcomeCase{"skip", engine::AdOutcome::skip, {"ad failed"}, {"skipped"}},
                      OutcomeCase{"fail", engine::AdOutcome::fail, {"ad failed"}, {"failed"}},
                      // Not ready: refused before anything is shown.
                      OutcomeCase{"unready", engine::AdOutcome::unready, {"ad failed"}, {}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(AdsTest, WithNoAdReadyTheRequestFailsBeforeShowAdReturns) {
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::unready);
    network.attach(world);
    start(network);
    request("ad");
    // No step lies between the request and this check, so the failure callback runs inside ShowAd.
    // Callers must be prepared for it before the call returns.
    EXPECT_EQ(journal, Strings{"ad failed"});
    world.remove_system(network);
}

TEST_F(AdsTest, AFinishedAdWithoutCallbacksStillReportsIt) {
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::finish);
    network.attach(world);
    start(network);
    // Either callback may be null; the report on the bus does not depend on the caller listening.
    sys::instance()->ShowAd("rewardedVideo", nullptr, nullptr);
    run_past_the_video();
    EXPECT_EQ(journal, Strings{"showAds level 4"});
    world.remove_system(network);
}

// A double tap: the second request takes over the video already running, which pays it once;
// the first caller hears nothing and no second video is asked for.
TEST_F(AdsTest, ASecondRequestWhileOneIsPendingIsAnsweredByTheRunningVideoOnce) {
    testing::TraceCapture trace;
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::finish);
    network.attach(world);
    start(network);
    request("first");
    // Ten frames bring the video under way but not to its end, so the second request meets a
    // pending one.
    step(10);
    request("second");
    EXPECT_EQ(journal, Strings{});
    EXPECT_TRUE(PlexaAdsCtrl::instance()->pending());
    run_past_the_video();
    run_past_the_video();
    EXPECT_EQ(journal, (Strings{"second finished", "showAds level 4"}));
    EXPECT_EQ(ad_results(trace), Strings{"finished"});
    world.remove_system(network);
}

// Ready for the control's question, gone by the wrapper's.
class ReadyOnce : public engine::AdService {
public:
    bool is_initialized() const override { return m_initialized; }
    void initialize(std::string_view, engine::AdTestMode) override { m_initialized = true; }
    bool test_mode() const override { return false; }
    // Once initialised, it says yes to the first question and no to later ones. Questions asked
    // before that do not count, because && stops before the increment. The counter is mutable
    // since the method is const.
    bool is_ready(std::string_view) const override { return m_initialized && m_asked++ == 0; }
    // Counts the call and drops the callback, so a request that got this far would stay pending.
    void show(std::string_view, Callback) override { ++shows; }
    bool showing() const override { return false; }
    float remaining_seconds() const override { return 0.0f; }

    int shows = 0;

private:
    bool m_initialized = false;
    mutable int m_asked = 0;
};

TEST_F(AdsTest, APlacementGoneUnreadyInTheWrapperFailsTheRequest) {
    ReadyOnce ads;
    start(ads);
    // The control's check uses up the single yes, and the wrapper's own check then gets a no. That
    // refusal must travel back as the failure callback and clear the pending state, without show()
    // being reached.
    request("ad");
    EXPECT_EQ(journal, Strings{"ad failed"});
    EXPECT_EQ(ads.shows, 0);
    EXPECT_FALSE(PlexaAdsCtrl::instance()->pending());
    EXPECT_TRUE(log.contains("The ad placement zone rewardedVideo is not ready."));
}

// Only the start-up line names the game id; the ads, events and messages of a play never do.
TEST_F(AdsTest, TheGameIdComesFromTheSettingsAndOnlyTheStartUpLineNamesIt) {
    testing::TraceCapture trace;
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::finish);
    network.attach(world);
    start(network);
    EXPECT_TRUE(network.is_initialized());
    EXPECT_EQ(PlexaAdsHelper::instance()->androidGameID, "1234567");
    EXPECT_TRUE(log.contains("Plexa Ads was initialized in 0.0 seconds."));
    EXPECT_TRUE(log.contains(
        "Precheck done. Initializing Plexa Ads for game ID 1234567 with test mode disabled..."));
    request("ad");
    run_past_the_video();
    // Searched after a whole video has played, so the lines of the request, the outcome and the
    // report are all covered.
    for (const char* kind : {"ad", "event", "bus"}) {
        for (const auto& [frame, line] : trace.lines(kind)) {
            EXPECT_EQ(line.find("1234567"), std::string::npos) << line;
        }
    }
    world.remove_system(network);
}

TEST_F(AdsTest, WithoutAGameIdTheNetworkStaysUninitialisedAndEveryRequestFailsAtOnce) {
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::finish);
    network.attach(world);
    // The network would finish any video it showed; what makes the request fail is the missing id,
    // which leaves it uninitialised.
    start(network, false);
    EXPECT_FALSE(network.is_initialized());
    EXPECT_TRUE(log.contains(
        "The game ID value is not set. A valid game ID is required to initialize Plexa Ads."));
    request("ad");
    EXPECT_EQ(journal, Strings{"ad failed"});
    world.remove_system(network);
}

TEST_F(AdsTest, WithoutTheAdControlShowAdFailsAtOnce) {
    // start() is not used here, as it adds the bridges that bring the ad control. Only the bus and
    // the game exist, and ShowAd must still answer its caller at once.
    make_bus();
    sys& game = make_game();
    step();
    game.ShowAd(
        "rewardedVideo", [this] { journal.push_back("finished"); },
        [this] { journal.push_back("failed"); });
    EXPECT_EQ(journal, Strings{"failed"});
}

TEST_F(AdsTest, TheUncalledShowAsksAgainEveryThreeSecondsUntilReady) {
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::unready);
    network.attach(world);
    start(network);
    PlexaAdsCtrl& ctrl = *PlexaAdsCtrl::instance();
    ctrl.ShowRewardedVideo();
    // Finding no ad, the method schedules itself again by name. Waiting for that retry does not
    // count as a pending request.
    EXPECT_TRUE(ctrl.is_invoking("ShowRewardedVideo"));
    EXPECT_FALSE(ctrl.pending());
    network.set_outcome(engine::AdOutcome::finish);
    // 14 steps of 0.25 s make 3.5 s: past the retry at 3 s and short of a second one at 6 s.
    step_by(0.25f, 14);  // past the 3 s retry
    EXPECT_TRUE(ctrl.pending());
    EXPECT_FALSE(ctrl.is_invoking("ShowRewardedVideo"));
    world.remove_system(network);
}

TEST_F(AdsTest, GetDataTimeRunsTheLocalDateTogetherWithoutLeadingZeros) {
    // 2026-03-04 00:00 is 20,516 days after 1970-01-01 (56 years of 365 days, 14 leap days,
    // then January's 31 and February's 28 and 3 more days): 20,516 * 86,400,000 ms, plus 5 h.
    world.clock().local_clock().set_now_ms(20'516LL * 86'400'000 + 5LL * 3'600'000);
    engine::StandInAdNetwork network(world.service<engine::Device>(), engine::AdOutcome::finish);
    network.attach(world);
    start(network);
    // Year 2026, month 3 and day 4 are joined as they are; with zeros filled in the text would be
    // 20260304.
    EXPECT_EQ(PlexaAdsCtrl::instance()->GetDataTime(), "202634");
    world.remove_system(network);
}

}  // namespace
}  // namespace bulwark
