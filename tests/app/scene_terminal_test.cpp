// The game's scenes shown by --scene, run by the real program: the terminal shows warnings and
// errors only, and the back key leaves a sample for the game's main menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/scene_list.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark::testing {
namespace {

struct QuietCase {
    std::string scene;
    std::string scenario;  // none when empty
    int seconds = 1;

    bool played() const { return !scenario.empty() || seconds != 1; }
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.scene << (c.played() ? " played" : "");
}

// One headless second of every scene, and the samples' moments that write their debug lines:
// the path status of the agent sent off, the strike event of the beach's clip and the waves of
// the shooter.
std::vector<QuietCase> quiet_cases() {
    std::vector<QuietCase> cases;
    for (const char* scene : content::kGameScenes) {
        cases.push_back({scene, "", 1});
    }
    cases.push_back({"locomotion", "at 0.2 key s\n", 2});
    cases.push_back({"crab_beach", "", 2});
    cases.push_back({"shooter_menu",
                     "at 0.2 click \"Canvas/menu/Play\"\nat 0.4 click \"Canvas/play/Grass\"\n", 3});
    return cases;
}

int count_lines(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

class QuietTerminal : public ::testing::TestWithParam<QuietCase> {
protected:
    TempDir dir;
};

TEST_P(QuietTerminal, ShowsNothingWithoutVerbose) {
    const QuietCase& c = GetParam();
    std::string args = "--headless --scene " + c.scene + " --seconds " + std::to_string(c.seconds) +
                       " --save-dir " + (dir.path() / "save").string();
    if (!c.scenario.empty()) {
        args += " --scenario " + dir.write("play.txt", c.scenario).string();
    }
    const GameRun r = run_game(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(count_lines(r.output), 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Scenes, QuietTerminal, ::testing::ValuesIn(quiet_cases()),
                         [](const auto& case_info) {
                             return case_info.param.scene +
                                    (case_info.param.played() ? "_played" : "");
                         });

// The debug lines kept off the terminal still reach it with --verbose, and the trace always.
TEST(QuietTerminalVerbose, TheToolScenesClockLinesShowWithVerboseAndStayInTheTrace) {
    TempDir dir;
    const std::string args =
        "--headless --scene tool_scripts --frames 3 --save-dir " + (dir.path() / "save").string();
    const GameRun verbose = run_game(args + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("fixedDeltatimetime:"), std::string::npos) << verbose.output;
    const GameRun quiet = run_game(args, dir.path() / "trace.jsonl");
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    EXPECT_FALSE(lines_with(quiet.trace, {R"("kind":"log")", "fixedDeltatimetime:"}).empty());
}

class BackKey : public ::testing::TestWithParam<const char*> {
protected:
    TempDir dir;
};

TEST_P(BackKey, EscapeReturnsToTheMainMenu) {
    const std::string scene = GetParam();
    const GameRun r =
        run_game("--headless --scene " + scene + " --save-dir " + (dir.path() / "save").string() +
                     " --scenario " + dir.write("back.txt", "at 0.5 key escape\n").string(),
                 dir.path() / "trace.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "the return to the menu is quiet too";
    const int shown = find_line(
        r.trace, 0, {R"("kind":"scene")", "\"name\":\"" + scene + "\"", R"("event":"loaded")"});
    ASSERT_GE(shown, 0) << r.trace_text();
    const int back = find_line(r.trace, static_cast<std::size_t>(shown) + 1,
                               {R"("kind":"scene")", R"("name":"start")", R"("event":"loaded")"});
    ASSERT_GE(back, 0) << r.trace_text();
    EXPECT_GE(frame_of(r.trace[static_cast<std::size_t>(back)]), 30) << "after the key, at 0.5 s";
    // The main menu's music starts with the menu.
    EXPECT_GE(find_line(r.trace, static_cast<std::size_t>(back) + 1,
                        {R"("kind":"sound")", R"("name":"startScene")"}),
              0)
        << r.trace_text();
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKey,
                         ::testing::Values("gaze_room", "story_gate", "crab_beach", "locomotion",
                                           "tool_scripts", "jc_swing", "jc_spheres", "jc_ik",
                                           "jc_lookat"));

}  // namespace
}  // namespace bulwark::testing
