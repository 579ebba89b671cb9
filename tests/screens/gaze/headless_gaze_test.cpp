// Plays the gaze room headless and reads the trace.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::frame_of;

std::vector<std::string> lines_with(const std::string& trace,
                                    std::initializer_list<std::string> texts) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return bulwark::testing::lines_with(lines, texts);
}

TEST(HeadlessGaze, TheHeadTurnsToTheBellHoldsAndTheDwellClicksIt) {
    bulwark::testing::TempDir dir;
    const auto run = bulwark::testing::run_game(
        "--headless --scene gaze_room --scenario " +
            (bulwark::testing::source_dir() / "tests/screens/gaze/gaze.scenario").string() +
            " --save-dir " + (dir.path() / "save").string(),
        dir.path() / "gaze.jsonl");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    const auto clicks =
        lines_with(trace, {"\"kind\":\"bus\"", "\"play_director\"", "[\"gaze\",\"bell\"]"});
    ASSERT_EQ(clicks.size(), 1u) << trace;
    // The head reaches the bell after one second of the run; the press comes two seconds of
    // dwell later, before the head turns away at four.
    const int frame = frame_of(clicks[0]);
    EXPECT_GT(frame, 150);
    EXPECT_LT(frame, 240);
    const auto told = lines_with(trace, {"\"kind\":\"director\"", "The bell rings out"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(frame_of(told[0]), frame);
    EXPECT_TRUE(lines_with(trace, {"[\"gaze\",\"radio\"]"}).empty());
}

}  // namespace
