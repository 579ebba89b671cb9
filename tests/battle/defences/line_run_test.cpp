// Runs the real executable headless on a level where two tough runners walk past the
// character to the defence line, and reads the trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

std::filesystem::path game_assets() {
    return bulwark::testing::source_dir() / "content" / "assets";
}

// Two runners of 70 + 3000 hit points, at the outer spawn points (x = -4 and 4), so that the
// character at x = 0 neither stops them nor is reached; the line has 40 hit points.
constexpr const char* kLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
    <start>
        <part type="InitScenes" v0="level"/>
        <part type="InitPlayerData"/>
        <part type="InitButtomLine" v0="40"/>
        <part type="InitLevelEnemyNum" v0="2" v1="2"/>
        <part type="AllEnemyNum" v0="2"/>
        <part type="play_director" v0="linefall,wave"/>
    </start>
    <wave>
        <part type="ins_unit" v0="2" v1="0" v2="3000" v3="0" v4="0" v5="0" time_delayed="1"/>
        <part type="ins_unit" v0="2" v1="2" v2="3000" v3="0" v4="0" v5="0" time_delayed="1"/>
    </wave>
</root>
)";

// The game's assets, with runners that never turn to the character.
void write_assets(const std::filesystem::path& root) {
    std::filesystem::copy(game_assets(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path config = root / "config" / "config.xml";
    std::ifstream in(config);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::string runner = "<config type=\"zombie_runner\"";
    const std::size_t row = text.find(runner);
    const std::size_t track = text.find("track_range,", row);
    text.replace(track, text.find('"', track) - track, "track_range,0");
    std::ofstream(config) << text;
    std::ofstream(root / "config" / "linefall.xml") << kLevel;
}

struct Post {
    long frame;
    std::string ints;
};

std::vector<Post> posts_of(const std::string& trace, const std::string& type) {
    std::vector<Post> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"kind\":\"bus\"") == std::string::npos ||
            line.find("\"type\":\"" + type + "\"") == std::string::npos) {
            continue;
        }
        Post post{std::stol(line.substr(line.find("\"frame\":") + 8)), ""};
        const std::size_t ints = line.find("\"ints\":[");
        if (ints != std::string::npos) {
            post.ints = line.substr(ints + 8, line.find(']', ints) - ints - 8);
        }
        out.push_back(post);
    }
    return out;
}

// The runners wear the line down from 40; it falls, its six segments blow up 0.3 s apart and
// "game_over" follows 6 x 0.3 + 0.6 = 2.4 s (144 frames) after the fall, with the character
// still standing.
TEST(LineRun, ZombiesWearTheDefenceLineDownUntilItFallsIntoGameOver) {
    bulwark::testing::TempDir dir;
    write_assets(dir.path() / "assets");
    const auto run =
        bulwark::testing::play_level_script(dir, "linefall", 45, dir.path() / "assets");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    const auto reports = posts_of(trace, "update_bottom_line_ui");
    ASSERT_GE(reports.size(), 3u) << trace;
    EXPECT_EQ(reports.front().ints, "40,40");
    bool worn = false;
    for (const Post& report : reports) {
        const int hp = std::stoi(report.ints.substr(0, report.ints.find(',')));
        worn = worn || (hp > 0 && hp < 40);
    }
    EXPECT_TRUE(worn);
    const std::string last = reports.back().ints;
    EXPECT_LE(std::stoi(last.substr(0, last.find(','))), 0);

    const auto fall = posts_of(trace, "move_camera_buttonline");
    const auto over = posts_of(trace, "game_over");
    ASSERT_EQ(fall.size(), 1u);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(static_cast<double>(over[0].frame - fall[0].frame), 144.0, 2.0);
    EXPECT_EQ(trace.find("exception"), std::string::npos);
}

}  // namespace
