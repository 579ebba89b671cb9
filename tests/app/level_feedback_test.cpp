// A level played to its win headless, read back from its trace: what the player heard and saw
// of the fight, and what the terminal showed meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::lines_with;

// One headless run of the game feeds every test here, since playing the level through is the slow
// part. SetUpTestSuite runs it once before the first test and keeps the result in run(). The tests
// then only read that result, searching the trace lines and the terminal output for pieces of
// text, so they do not depend on each other's order.
class LevelFeedback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the directory object outlives this function and lasts until the program ends.
        static bulwark::testing::TempDir dir;
        const std::string scenario =
            (bulwark::testing::source_dir() / "tests/levels/level1_won.scenario").string();
        run() = bulwark::testing::run_game("--headless --seconds 172 --save-dir " +
                                               (dir.path() / "save").string() + " --scenario " +
                                               scenario,
                                           dir.path() / "trace.jsonl");
    }
    static bulwark::testing::GameRun& run() {
        static bulwark::testing::GameRun r;
        return r;
    }
};

TEST_F(LevelFeedback, TheLevelIsWon) {
    ASSERT_EQ(run().status, 0) << run().output;
    EXPECT_FALSE(lines_with(run().trace, {R"("kind":"bus","type":"game_win")"}).empty());
}

// `piece` is raw trace text, so it depends on the order in which a trace line writes its keys.
struct Heard {
    const char* what;
    std::string piece;
};

TEST_F(LevelFeedback, EverySoundOfTheFightStartsInTheTrace) {
    // Every one-shot of the battle plays on the game state's object.
    const Heard heard[] = {
        {"the pistol's shot", R"("kind":"sound","name":"shot_handgun","object":"sys")"},
        {"a reload", R"("kind":"sound","name":"reload","object":"sys")"},
        {"a footstep", R"("kind":"sound","name":"step)"},
        {"a bullet's hit", R"("kind":"sound","name":"hit_)"},
        {"the horde", R"("kind":"sound","name":"horde_)"},
        {"the flash light at night", R"("kind":"sound","name":"light_on")"},
        {"the battle music", R"("kind":"sound","name":"attack_scene")"},
    };
    for (const Heard& h : heard) {
        EXPECT_FALSE(lines_with(run().trace, {h.piece}).empty()) << h.what;
    }
}

TEST_F(LevelFeedback, KillsLeaveBloodAndBlastsLeaveCratersOnTheGround) {
    for (const char* texture : {"texture/blood_", "texture/crater_"}) {
        EXPECT_FALSE(
            lines_with(run().trace, {R"("kind":"decal","texture":")" + std::string(texture),
                                     R"("target":"ground")"})
                .empty())
            << texture;
    }
}

TEST_F(LevelFeedback, TheGamesDebugLinesStayOffTheTerminal) {
    // The trace must hold the line first, otherwise its absence from the terminal would prove
    // nothing.
    EXPECT_FALSE(lines_with(run().trace, {R"("kind":"log","text":"landmine: )"}).empty());
    EXPECT_EQ(run().output.find("landmine:"), std::string::npos) << run().output;
}

}  // namespace
