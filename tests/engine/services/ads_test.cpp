#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/services/device.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

constexpr const char* kGameId = "GAME-ID-4242";

// The network outlives the world, as in the app; the trace is read back from its file.
class AdsTest : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    AdsTest() {
        // The trace must be active before a test shows an ad, or the result's line would not reach
        // this fixture's file.
        Trace::set_active(&m_trace);
        m_ads.attach(m_world);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while m_trace still
    // exists.
    ~AdsTest() override { Trace::set_active(nullptr); }

    // The callback holds this, so it may only be called while the fixture is alive.
    AdService::Callback record() {
        return [this](AdResult result) { m_results.push_back(result); };
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_world.step(frame);
        }
    }
    // Keeps the ad lines and cuts off what stands before "kind", so the expected strings need not
    // know the fields in front. The file is read while the trace is still open, so this relies on
    // finished lines having reached it.
    std::vector<std::string> ad_lines() const {
        std::ifstream in(m_dir.path() / "trace.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"kind\":\"ad\"") != std::string::npos) {
                lines.push_back(line.substr(line.find("\"kind\"")));
            }
        }
        return lines;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The trace needs the folder's path, the network needs the device, and the world is
    // gone before the network it was attached to.
    TempDir m_dir;
    Trace m_trace{(m_dir.path() / "trace.jsonl").string()};
    Device m_device;
    StandInAdNetwork m_ads{m_device, AdOutcome::finish};
    World m_world{1};
    LogCapture m_log;
    std::vector<AdResult> m_results;
};

TEST(AdOutcomeNames, ParseTheOptionWords) {
    EXPECT_EQ(parse_ad_outcome("finish"), AdOutcome::finish);
    EXPECT_EQ(parse_ad_outcome("skip"), AdOutcome::skip);
    EXPECT_EQ(parse_ad_outcome("fail"), AdOutcome::fail);
    EXPECT_EQ(parse_ad_outcome("unready"), AdOutcome::unready);
    // The words are matched with their case, and anything unknown gives no value rather than a
    // default.
    EXPECT_EQ(parse_ad_outcome("Finish"), std::nullopt);
    EXPECT_EQ(parse_ad_outcome(""), std::nullopt);
}

TEST_F(AdsTest, VideoEndsAfterItsRealTimeEvenAtTimeScaleZero) {
    struct Case {
        AdOutcome outcome;
        AdResult result;
        const char* line;
    };
    const Case cases[] = {
        {AdOutcome::finish, AdResult::finished,
         R"("kind":"ad","placement":"rewardedVideo","result":"finished"})"},
        {AdOutcome::skip, AdResult::skipped,
         R"("kind":"ad","placement":"rewardedVideo","result":"skipped"})"},
    };
    m_ads.initialize(kGameId, AdTestMode::off);
    // Game time stands still for the whole test, so a video measured in game time would never end.
    m_world.clock().set_time_scale(0.0f);
    for (const Case& c : cases) {
        m_results.clear();
        m_ads.set_outcome(c.outcome);
        EXPECT_TRUE(m_ads.is_ready("rewardedVideo"));
        m_ads.show("rewardedVideo", record());
        EXPECT_TRUE(m_ads.showing());
        EXPECT_FLOAT_EQ(m_ads.remaining_seconds(), StandInAdNetwork::kVideoSeconds);
        // 119 frames of 1/60 s are 1.983 s of the 2 s video.
        step(119);
        EXPECT_TRUE(m_results.empty());
        // 119 frames leave 2 - 119/60 = 1/60 s, one frame's worth.
        EXPECT_NEAR(m_ads.remaining_seconds(), 1.0f / 60.0f, 1e-4f);
        // The 120th frame reaches 2 s only up to float rounding, so one more is run to be past the
        // end in any case.
        step(2);
        EXPECT_FALSE(m_ads.showing());
        // Long enough for another whole video; the single result expected next shows that the
        // callback is not called again.
        step(200);
        ASSERT_EQ(m_results, std::vector<AdResult>{c.result});
        EXPECT_EQ(ad_lines().back(), c.line);
    }
    // One line for each show, none for the start of a video.
    EXPECT_EQ(ad_lines().size(), 2u);
}

TEST_F(AdsTest, FailureAndUnreadinessArriveAfterTheShowWithoutAVideo) {
    struct Case {
        AdOutcome outcome;
        bool ready;
    };
    // The two outcomes differ in what is_ready says beforehand, yet end in the same failed result.
    const Case cases[] = {{AdOutcome::fail, true}, {AdOutcome::unready, false}};
    m_ads.initialize(kGameId, AdTestMode::off);
    for (const Case& c : cases) {
        m_results.clear();
        m_ads.set_outcome(c.outcome);
        EXPECT_EQ(m_ads.is_ready("rewardedVideo"), c.ready);
        m_ads.show("rewardedVideo", record());
        EXPECT_FALSE(m_ads.showing());
        // The callback has not been called inside show, even though the failure is already
        // settled; it comes with the next frame, so a caller can finish its own work first.
        EXPECT_TRUE(m_results.empty());
        step(1);
        EXPECT_EQ(m_results, std::vector<AdResult>{AdResult::failed});
        step(10);
        EXPECT_EQ(m_results.size(), 1u);
        EXPECT_EQ(ad_lines().back(),
                  R"("kind":"ad","placement":"rewardedVideo","result":"failed"})");
    }
}

TEST_F(AdsTest, UninitialisedNetworkFailsEveryShow) {
    EXPECT_FALSE(m_ads.is_ready("rewardedVideo"));
    // Without initialize the show is still accepted and still answered through the callback, one
    // frame later.
    m_ads.show("rewardedVideo", record());
    step(1);
    EXPECT_EQ(m_results, std::vector<AdResult>{AdResult::failed});

    // This call is refused and logged, and the network stays uninitialised; a later call with an
    // id still works.
    m_ads.initialize("", AdTestMode::off);
    EXPECT_FALSE(m_ads.is_initialized());
    EXPECT_TRUE(m_log.contains("no game id"));
    m_ads.initialize(kGameId, AdTestMode::off);
    EXPECT_TRUE(m_ads.is_initialized());
}

TEST_F(AdsTest, SecondShowDuringAVideoFailsAndTheVideoGoesOn) {
    m_ads.initialize(kGameId, AdTestMode::off);
    std::vector<AdResult> first;
    std::vector<AdResult> second;
    m_ads.show("rewardedVideo", [&](AdResult r) { first.push_back(r); });
    // Half a second into the 2 s video, so the second show falls clearly inside it.
    step(30);
    m_ads.show("other", [&](AdResult r) { second.push_back(r); });
    step(1);
    EXPECT_EQ(second, std::vector<AdResult>{AdResult::failed});
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(m_ads.showing());
    step(200);
    EXPECT_EQ(first, std::vector<AdResult>{AdResult::finished});
    EXPECT_EQ(second, std::vector<AdResult>{AdResult::failed});
    // Lines are written when a result arrives, not when the show begins, so the refused second
    // show comes before the video that started first.
    std::vector<std::string> expected = {
        R"("kind":"ad","placement":"other","result":"failed"})",
        R"("kind":"ad","placement":"rewardedVideo","result":"finished"})"};
    EXPECT_EQ(ad_lines(), expected);
}

TEST_F(AdsTest, ACallbackMayShowTheNextAd) {
    m_ads.initialize(kGameId, AdTestMode::off);
    // Shows again from inside the callback. The network must count the first video as over before
    // it calls back, or this show would fail like one made during a video.
    m_ads.show("rewardedVideo", [&](AdResult r) {
        m_results.push_back(r);
        m_ads.show("rewardedVideo", record());
    });
    // 130 frames are about 2.17 s: the first video has ended and the second has run for only a few
    // frames. Another 130 carry it past its end.
    step(130);
    EXPECT_EQ(m_results, std::vector<AdResult>{AdResult::finished});
    EXPECT_TRUE(m_ads.showing());
    step(130);
    EXPECT_EQ(m_results, (std::vector<AdResult>{AdResult::finished, AdResult::finished}));
}

TEST_F(AdsTest, TestModeOnlyInADevelopmentBuild) {
    // Asking for test mode is not enough; the device must also be a development build.
    m_device.set_development_build(false);
    m_ads.initialize(kGameId, AdTestMode::on);
    EXPECT_FALSE(m_ads.test_mode());

    Device development;
    development.set_development_build(true);
    StandInAdNetwork ads(development, AdOutcome::finish);
    ads.initialize(kGameId, AdTestMode::on);
    EXPECT_TRUE(ads.test_mode());
    // A second initialize takes the new mode instead of keeping the first one.
    ads.initialize(kGameId, AdTestMode::off);
    EXPECT_FALSE(ads.test_mode());
}

TEST_F(AdsTest, GameIdReachesNeitherLogNorTrace) {
    m_ads.initialize(kGameId, AdTestMode::on);
    m_ads.show("rewardedVideo", record());
    step(200);
    std::ifstream in(m_dir.path() / "trace.jsonl");
    std::string trace{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Makes sure an ad line was written at all; otherwise the missing id below would prove
    // nothing.
    EXPECT_NE(trace.find("\"kind\":\"ad\""), std::string::npos);
    EXPECT_EQ(trace.find(kGameId), std::string::npos);
    for (const std::string& line : m_log.lines()) {
        EXPECT_EQ(line.find(kGameId), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace engine
