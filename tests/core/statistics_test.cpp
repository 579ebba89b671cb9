#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/service_bridges.h"
#include "core/init_vistel.h"
#include "core/message_center.h"
#include "core/plexa_analytics.h"
#include "core/timer.h"
#include "engine/services/statistics.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// 2026-01-01 00:00 local time in ms since 1970, and an hour.
constexpr std::int64_t kDay2026 = 1'767'225'600'000;
constexpr std::int64_t kHourMs = 3'600'000;

// The bus and the service bridges over stand-in statistics that journal into a save folder.
class StatisticsTest : public testing::CoreTest {
protected:
    // The services and the bus are set up before the bridges are added, and the closing step runs
    // a frame so that the bridges have started before a test body posts anything.
    StatisticsTest() {
        assets_dir.write("config/services.xml",
                         "<services><ads game_id=\"1\" ios_game_id=\"1\"/>"
                         "<statistics app_key=\"00112233445566778899AABBCCDDEEFF\"/></services>");
        world.provide<engine::StatisticsService>(&statistics);
        world.provide<engine::AnalyticsService>(&analytics);
        make_bus();
        content::add_service_bridges(world, world.create_object("services"));
        step();
    }
    // The world belongs to the base class and so outlives this class's members. Clearing it here
    // takes the bridges down while the two services still exist.
    ~StatisticsTest() override { world.clear(); }

    // Only posts the message; the tests step the world before they look for its effect.
    void post_ints(const std::string& type, std::vector<int> ints) {
        message_ptr m = make_message(type);
        m->m_ints = std::move(ints);
        cmessage_center::post(m);
    }
    // Reads the whole journal from the top on each call. If the file doesn't exist, the stream
    // fails to open and the result is an empty list.
    Strings events() const {
        Strings out;
        std::ifstream in(save_dir.path() / engine::kEventsFileName);
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }

    // Must stay declared ahead of the services: members are built in declaration order, and both
    // initializers below take this folder's path.
    testing::TempDir save_dir;
    engine::StandInStatistics statistics{world.service<engine::Device>(), save_dir.path()};
    engine::StandInAnalytics analytics{save_dir.path()};
};

// One message and the exact journal it must leave; empty lines mean that nothing may be recorded.
struct EventCase {
    const char* type;
    std::vector<int> ints;
    // The journal lines, statistics first (the bridge registered first).
    Strings lines;
};

void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.type << " carrying " << ::testing::PrintToString(c.ints);
}

class StatisticsEventTest : public StatisticsTest,
                            public ::testing::WithParamInterface<EventCase> {};

// Compares the full list, so a missing, extra or swapped line fails the case.
TEST_P(StatisticsEventTest, EachBridgeRecordsItsEventWithTheLevel) {
    post_ints(GetParam().type, GetParam().ints);
    step();
    EXPECT_EQ(events(), GetParam().lines);
}

// Joins adjacent string literals, so every argument must be a literal; params is inserted as raw
// JSON. For example, ("analytics", "showAds", "{}") gives
// {"service":"analytics","name":"showAds","params":{}}.
#define EVENT_LINE(service, name, params) \
    "{\"service\":\"" service "\",\"name\":\"" name "\",\"params\":" params "}"

// The level is the first integer: {7, 2} records level 7 and drops the 2. The services may name
// one event differently, as with gameOver and game_over, and showAds records no level even when it
// carries 9.
INSTANTIATE_TEST_SUITE_P(
    Messages, StatisticsEventTest,
    ::testing::Values(EventCase{"vistel_start_game",
                                {3},
                                {EVENT_LINE("statistics", "start_game", "{\"level\":3}"),
                                 EVENT_LINE("analytics", "start_game", "{\"level\":3}")}},
                      EventCase{"vistel_gameOver",
                                {7, 2},
                                {EVENT_LINE("statistics", "gameOver", "{\"level\":7}"),
                                 EVENT_LINE("analytics", "game_over", "{\"level\":7}")}},
                      EventCase{"vistel_gameOver_showAds",
                                {12},
                                {EVENT_LINE("statistics", "gameOver_showAds", "{\"level\":12}"),
                                 EVENT_LINE("analytics", "gameOver_showAds", "{\"level\":12}")}},
                      EventCase{"vistel_game_win",
                                {5},
                                {EVENT_LINE("statistics", "game_win", "{\"level\":5}"),
                                 EVENT_LINE("analytics", "game_win", "{\"level\":5}")}},
                      EventCase{"vistel_showAds",
                                {9},
                                {EVENT_LINE("statistics", "showAds", "{}"),
                                 EVENT_LINE("analytics", "showAds", "{}")}},
                      // A letter's case differs from a table entry.
                      EventCase{"vistel_gameover", {7}, {}}, EventCase{"Vistel_showAds", {}, {}},
                      // The character selection's start carries no level.
                      EventCase{"vistel_start_game", {}, {}}));

TEST_F(StatisticsTest, StartsTheServiceWithTheChannelAndTheDeviceIdAsAccount) {
    const std::string& device = world.service<engine::Device>().device_id();
    EXPECT_TRUE(statistics.started());
    EXPECT_EQ(statistics.channel(), "Brightmoor");
    EXPECT_EQ(statistics.account(), device);
    EXPECT_EQ(InitVistel::orderId, device);
    EXPECT_EQ(InitVistel::DeviceId, device);
    EXPECT_EQ(InitVistel::instance()->m_app_key, "00112233445566778899AABBCCDDEEFF");
    EXPECT_TRUE(analytics.device_stats());
}

// Both messages are queued before a single step, so the skipped one must not stop delivery of the
// one behind it.
TEST_F(StatisticsTest, AMessageWithoutItsLevelIsSkippedAndTheNextStillArrives) {
    post_ints("vistel_start_game", {});
    post_ints("vistel_game_win", {2});
    step();
    EXPECT_EQ(events(), (Strings{EVENT_LINE("statistics", "game_win", "{\"level\":2}"),
                                 EVENT_LINE("analytics", "game_win", "{\"level\":2}")}));
}

TEST_F(StatisticsTest, ASecondPairOfBridgesStaysPassive) {
    engine::SceneObject& copies = world.create_object("more");
    content::add_service_bridges(world, copies);
    step();
    post_ints("vistel_gameOver", {1});
    step();
    // Two lines, one per service, show that the copies added nothing; four would mean that they
    // recorded too.
    EXPECT_EQ(events().size(), 2u);
    // Destroying the passive ones ends nothing; the live statistics bridge ends the service.
    world.destroy(copies);
    step();
    EXPECT_TRUE(statistics.started());
    world.destroy(*InitVistel::instance());
    step();
    EXPECT_FALSE(statistics.started());
}

// There is no step between the call and the check, because AddDie has to write its line directly
// rather than through the bus.
TEST_F(StatisticsTest, AddDieRecordsTheDiamondsAsACustomEvent) {
    PlexaAnalytics::instance()->AddDie(30);
    EXPECT_EQ(events(), Strings{EVENT_LINE("analytics", "Add_dia", "{\"die\":30}")});
}

TEST_F(StatisticsTest, AddDieReportsACurrencyRewardWithTheMillisecondsLeftOfTheDay) {
    // The game's day ends at 23:59:59, so 23:00:00 local time leaves 59 min 59 s: 3,599,000 ms.
    engine::LocalClock clock;
    clock.set_now_ms(kDay2026 + 23 * kHourMs);
    timer::use_clock(&clock);
    InitVistel::instance()->AddDie(30);
    // The timer was given a pointer to a local clock, so it is reset before that clock goes out of
    // scope.
    timer::use_clock(nullptr);
    EXPECT_EQ(events(), Strings{EVENT_LINE("statistics", "currency_reward",
                                           "{\"amount\":30,\"reason\":\"3599000\"}")});
}

TEST_F(StatisticsTest, TheApplicationKeyNeverReachesTheJournalOrTheLog) {
    // Sends a real event first, so that the scan covers lines written while the key from the
    // configuration is loaded.
    post_ints("vistel_game_win", {2});
    step();
    for (const std::string& line : events()) {
        EXPECT_EQ(line.find("00112233445566778899AABBCCDDEEFF"), std::string::npos) << line;
    }
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("00112233445566778899AABBCCDDEEFF"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace bulwark
