// Plays the story gate headless and reads the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::frame_of;
using bulwark::testing::lines_with;

TEST(HeadlessStory, AnAnswerAListCellAndAVehicleEachStartTheirScript) {
    bulwark::testing::TempDir dir;
    // The save folder and the trace both go into the temporary directory, so the run starts
    // without progress from an earlier one.
    const auto run = bulwark::testing::run_game(
        "--headless --scene story_gate --scenario " +
            (bulwark::testing::source_dir() / "tests/screens/story/story.scenario").string() +
            " --save-dir " + (dir.path() / "save").string(),
        dir.path() / "story.jsonl");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    // Each press starts a script, whose first part the director runs in the same frame.
    const struct {
        // Searched for as raw text in a trace line, so the brackets and quotes must match the way
        // the trace writes a string list.
        const char* script;
        const char* first_part;
    } steps[] = {{"[\"story\",\"road\"]", "Two packs lie"},
                 {"[\"story\",\"medkit\"]", "Bandages and antiseptic"},
                 {"[\"story\",\"gate\"]", "\"type\":\"shake_ui\""},
                 {"[\"story\",\"bus\"]", "The old school bus"}};
    int last = 0;
    for (const auto& step : steps) {
        const auto started =
            lines_with(run.trace, {"\"kind\":\"bus\"", "\"play_director\"", step.script});
        // Stopping here on a mismatch also keeps started[0] below from reading an empty list.
        ASSERT_EQ(started.size(), 1u) << step.script;
        const auto ran = lines_with(run.trace, {"\"kind\":\"director\"", step.first_part});
        ASSERT_FALSE(ran.empty()) << step.first_part;
        EXPECT_EQ(frame_of(ran[0]), frame_of(started[0])) << step.script;
        // The rows have to stand in the order the scenario presses them: each start must fall in a
        // strictly later frame than the one before, and the first after frame 0.
        EXPECT_GT(frame_of(started[0]), last);
        last = frame_of(started[0]);
    }
    // The bus script's clock starts counting towards dawn.
    EXPECT_EQ(lines_with(run.trace, {"\"kind\":\"bus\"", "\"wait_gui\"", "Wedging the bus"}).size(),
              1u);
}

}  // namespace
