// Plays the gaze room headless and reads the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::frame_of;
using bulwark::testing::lines_with;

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
        lines_with(run.trace, {"\"kind\":\"bus\"", "\"play_director\"", "[\"gaze\",\"bell\"]"});
    ASSERT_EQ(clicks.size(), 1u) << trace;
    // The head reaches the bell after one second of the run; the press comes two seconds of
    // dwell later, before the head turns away at four.
    const int frame = frame_of(clicks[0]);
    EXPECT_GT(frame, 150);
    EXPECT_LT(frame, 240);
    const auto told = lines_with(run.trace, {"\"kind\":\"director\"", "The bell rings out"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(frame_of(told[0]), frame);
    EXPECT_TRUE(lines_with(run.trace, {"[\"gaze\",\"radio\"]"}).empty());
}

}  // namespace
