// The service bridges in the real executable: the statistics events of a headless run reach
// the trace and the save folder's events.jsonl, and no identifier is written out but the game id
// of the ads' start-up line.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::read_file;

int run(const std::string& args) {
    return bulwark::testing::run_game(args).status;
}

TEST(HeadlessServices, StatisticsEventsGoToTheTraceAndTheJournalWithoutTheIds) {
    bulwark::testing::TempDir dir;
    auto scenario = dir.write("s.txt", "at 0.1 post vistel_gameOver i:7\n");
    const auto trace = dir.path() / "t.jsonl";
    const auto save = dir.path() / "save";
    ASSERT_EQ(run("--headless --ads fail --frames 30 --scenario " + scenario.string() +
                  " --trace " + trace.string() + " --save-dir " + save.string()),
              0);
    const std::string t = read_file(trace);
    EXPECT_NE(
        t.find(R"("kind":"event","service":"statistics","name":"gameOver","params":{"level":7})"),
        std::string::npos)
        << t;
    EXPECT_NE(
        t.find(R"("kind":"event","service":"analytics","name":"game_over","params":{"level":7})"),
        std::string::npos);
    EXPECT_EQ(read_file(save / "events.jsonl"),
              "{\"service\":\"statistics\",\"name\":\"gameOver\",\"params\":{\"level\":7}}\n"
              "{\"service\":\"analytics\",\"name\":\"game_over\",\"params\":{\"level\":7}}\n");
    EXPECT_NE(t.find("Plexa Ads was initialized"), std::string::npos);
    // The values of content/assets/config/services.xml: the application key is never written
    // out, the game id only by the ads' start-up line.
    EXPECT_EQ(t.find("7C3E9B0D5A8F41E6B2D7C9A0E4F1B6D8"), std::string::npos);
    const std::size_t game_id = t.find("5804796");
    ASSERT_NE(game_id, std::string::npos);
    EXPECT_NE(t.rfind("Initializing Plexa Ads for game ID ", game_id), std::string::npos);
    EXPECT_EQ(t.find("5804796", game_id + 1), std::string::npos);
}

}  // namespace
