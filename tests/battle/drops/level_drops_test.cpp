// Runs the real executable headless on a small level of two bombers and reads the wallet's
// trace: what the dying zombies leave is paid into the wallet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using bulwark::testing::read_file;

std::vector<std::string> lines_with(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(part) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

// The value of the last stored preference of that key; -1 when none was stored.
int last_stored(const std::string& trace, const std::string& key) {
    const auto stored = lines_with(trace, "\"kind\":\"pref\",\"key\":\"" + key + "\"");
    if (stored.empty()) {
        return -1;
    }
    const std::string& line = stored.back();
    return std::stoi(line.substr(line.find("\"value\":") + 8));
}

// Two bombers walk down the middle of the field at the character. It only fires at 2.5 units,
// so each is shot or blows up next to it and its drops lie within the 3 units that pull them in.
constexpr const char* kLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
    <start>
        <part type="InitScenes" v0="level"/>
        <part type="InitPlayerData"/>
        <part type="InitLevelGlod" v0="600"/>
        <part type="InitButtomLine" v0="1000"/>
        <part type="InitLevelEnemyNum" v0="5" v1="2"/>
        <part type="AllEnemyNum" v0="2"/>
        <part type="AllLevelNum" v0="1"/>
        <part type="CurrentLevelNum" v0="1"/>
        <part type="play_director" v0="level1,wave1"/>
    </start>
    <wave1>
        <part type="ins_unit" v0="5" v1="1" v2="0" v3="0" v4="1" v5="0" time_delayed="1"/>
        <part type="ins_unit" v0="5" v1="1" v2="0" v3="0" v4="1" v5="2" time_delayed="3"/>
    </wave1>
</root>
)";

// The game's assets with the level above as level 1 and the character's fire range cut down.
fs::path prepare_assets(const bulwark::testing::TempDir& dir) {
    const fs::path source = bulwark::testing::source_dir() / "content" / "assets";
    const fs::path assets = dir.path() / "assets";
    fs::copy(source, assets, fs::copy_options::recursive);
    std::ofstream(assets / "config" / "level1.xml") << kLevel;
    const fs::path config = assets / "config" / "config.xml";
    const std::string tables = read_file(config);
    const std::regex range(R"((<config type="player"[^>]*"range,)[0-9.]+")");
    const std::string changed = std::regex_replace(tables, range, "$012.5\"");
    EXPECT_NE(changed, tables) << "no fire range for the character in " << config;
    std::ofstream(config) << changed;
    return assets;
}

// Each bomber carries 6 gold, dropped as a 5 and a 1 (no bonus); the second also 2 diamonds,
// dropped as one. From the level's 600 gold that is 612, paid in four drops, and 2 diamonds.
TEST(LevelDrops, TheZombiesDropsArePaidIntoTheWallet) {
    bulwark::testing::TempDir dir;
    const fs::path assets = prepare_assets(dir);
    const auto run = bulwark::testing::play_level_script(dir, "level1", 40, assets);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    EXPECT_EQ(lines_with(trace, "\"type\":\"add_gold\"").size(), 4u);
    EXPECT_EQ(lines_with(trace, "\"type\":\"add_dia\"").size(), 1u);
    EXPECT_EQ(last_stored(trace, "gold"), 612);
    EXPECT_EQ(last_stored(trace, "dia"), 2);
    EXPECT_TRUE(lines_with(trace, "exception").empty());
}

}  // namespace
