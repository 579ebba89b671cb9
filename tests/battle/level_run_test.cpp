// Runs the real executable headless through the first wave of level 1 and reads the trace.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> lines_with(const std::string& trace, const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

std::string ints_of(const std::string& line) {
    const std::size_t start = line.find("\"ints\":[") + 8;
    return line.substr(start, line.find(']', start) - start);
}

// Level 1 announces 22 zombies; wave 1 spawns six, each counted down by its "ins_unit".
// Within 40 s they walk the 30 units down the field, reach the character and either fall or
// bring it down.
TEST(LevelRun, TheFirstWaveSpawnsCountsDownAndReachesTheCharacter) {
    bulwark::testing::TempDir dir;
    const auto run = bulwark::testing::play_level_script(dir, "level1", 40);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    const auto set = lines_with(trace, "\"type\":\"set_remaining_enemy\"");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(ints_of(set[0]), "22");
    std::vector<std::string> counted;
    for (const std::string& line : lines_with(trace, "\"type\":\"change_remaining_enemy\"")) {
        counted.push_back(ints_of(line));
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"21", "20", "19", "18", "17", "16"}));
    const bool fought = !lines_with(trace, "\"type\":\"create_item\"").empty() ||
                        !lines_with(trace, "\"type\":\"game_over\"").empty();
    EXPECT_TRUE(fought);
    EXPECT_TRUE(lines_with(trace, "exception").empty()) << trace;
    EXPECT_TRUE(lines_with(trace, "create_zombie:").empty());
}

}  // namespace
