// Runs the real executable headless into the first level and reads the trace.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

// The frame of the first trace line that holds every one of the texts; -1 when none does.
int frame_of(const std::string& trace, std::initializer_list<const char*> texts) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const char* text : texts) {
            all = all && line.find(text) != std::string::npos;
        }
        if (all) {
            return std::stoi(line.substr(line.find("\"frame\":") + 8));
        }
    }
    return -1;
}

// At 1/60 s frames: the posts of 0.1 s arrive in frame 6, where the director runs InitScenes;
// the scene loads at the end of frame 7, the loader sees it in frame 8 (under a second of
// real time) and holds 0.5 s, 30 frames, so it lets go in frame 38 and the director goes on
// from frame 39.
TEST(LevelStart, StartGameAndPlayDirectorLoadTheLevelSceneAndResumeTheDirector) {
    bulwark::testing::TempDir dir;
    auto scenario = dir.write("level.txt",
                              "at 0.1 post start_game s:\"level1,start\" s:1\n"
                              "at 0.1 post play_director s:\"level1,start\"\n");
    const auto run = bulwark::testing::run_game("--headless --frames 60 --save-dir " +
                                                    (dir.path() / "save").string() +
                                                    " --scenario " + scenario.string(),
                                                dir.path() / "trace.jsonl");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    EXPECT_EQ(frame_of(trace, {"\"kind\":\"bus\"", "\"type\":\"login\""}), 1);
    for (const char* key : {"\"key\":\"gun1\"", "\"key\":\"gun7\"", "\"key\":\"select_gun\""}) {
        EXPECT_EQ(frame_of(trace, {"\"kind\":\"pref\"", key, "\"value\":1"}), 1) << key;
    }
    const int held = frame_of(trace, {"\"kind\":\"loader\"", "\"event\":\"hold\""});
    const int loaded = frame_of(trace, {"\"kind\":\"scene\"", "\"name\":\"level\"", "loaded"});
    const int hidden = frame_of(trace, {"\"kind\":\"wait\"", "\"shown\":false"});
    const int resumed = frame_of(trace, {"\"kind\":\"loader\"", "\"event\":\"resume\""});
    const int next_part = frame_of(trace, {"\"kind\":\"director\"", "InitPlayerData"});
    EXPECT_EQ(held, 6) << trace;
    EXPECT_EQ(loaded, held + 1);
    EXPECT_EQ(hidden, resumed);
    EXPECT_EQ(resumed, loaded + 31);
    EXPECT_EQ(next_part, resumed + 1);
}

}  // namespace
