// The game run headless through the menus, read back from its trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark {
namespace {

namespace fs = std::filesystem;

using testing::source_dir;

struct TraceLine {
    int frame = 0;
    double time = 0.0;
    double real = 0.0;
    std::string text;
};

// The game's own assets with a stand-in tutorial script, so that the first cell of the grid
// plays a level whose end the scenario can rely on.
class MenuScenarioTest : public ::testing::Test {
protected:
    void run(const char* scenario, const char* guide, double seconds,
             const std::string& options = "") {
        const fs::path here = source_dir() / "tests" / "screens" / "menus";
        const fs::path assets = m_dir.path() / "assets";
        fs::copy(source_dir() / "content" / "assets", assets, fs::copy_options::recursive);
        fs::copy_file(here / guide, assets / "config" / "Guide.xml",
                      fs::copy_options::overwrite_existing);
        const auto run = testing::run_game(
            "--headless --ads finish " + options + " --seconds " + std::to_string(seconds) +
                " --assets " + assets.string() + " --save-dir " + (m_dir.path() / "save").string() +
                " --scenario " + (here / scenario).string(),
            m_dir.path() / "trace.jsonl");
        ASSERT_EQ(run.status, 0) << run.output;
        for (const std::string& line : run.trace) {
            TraceLine entry;
            entry.frame = std::stoi(line.substr(line.find("\"frame\":") + 8));
            entry.time = std::stod(line.substr(line.find("\"time\":") + 7));
            entry.real = std::stod(line.substr(line.find("\"real\":") + 7));
            entry.text = line;
            m_lines.push_back(entry);
        }
        ASSERT_FALSE(m_lines.empty());
    }

    // The index of the first line after `after` that holds every text; -1 when none does.
    int find(std::initializer_list<const char*> texts, int after = -1) const {
        for (int i = after + 1; i < static_cast<int>(m_lines.size()); ++i) {
            bool all = true;
            for (const char* text : texts) {
                all = all && m_lines[i].text.find(text) != std::string::npos;
            }
            if (all) {
                return i;
            }
        }
        return -1;
    }
    // The lines in this order, each after the one before; the index of the last, -1 when one
    // is missing (the test then names the first missing step).
    int in_order(const std::vector<std::vector<const char*>>& steps) const {
        int at = -1;
        for (const auto& texts : steps) {
            int next = -1;
            for (int i = at + 1; i < static_cast<int>(m_lines.size()) && next < 0; ++i) {
                bool all = true;
                for (const char* text : texts) {
                    all = all && m_lines[i].text.find(text) != std::string::npos;
                }
                next = all ? i : -1;
            }
            EXPECT_GE(next, 0) << "missing after line " << at << ": " << texts.front() << " "
                               << (texts.size() > 1 ? texts[1] : "");
            if (next < 0) {
                return -1;
            }
            at = next;
        }
        return at;
    }
    const TraceLine& line(int index) const { return m_lines.at(static_cast<std::size_t>(index)); }

private:
    testing::TempDir m_dir;
    std::vector<TraceLine> m_lines;
};

constexpr const char* kBus = "\"kind\":\"bus\"";

TEST_F(MenuScenarioTest, MenuToTheFirstLevelToAWinAndBackToTheMenu) {
    run("win.scenario", "short_guide.xml", 10.0);
    const int back = in_order({
        {kBus, "\"type\":\"login\""},
        {"\"kind\":\"wait\"", "\"shown\":true"},
        {kBus, "\"type\":\"start_game\"", "\"strings\":[\"level1,start\",\"1\"]"},
        {kBus, "\"type\":\"vistel_start_game\"", "\"ints\":[1]"},
        {"\"kind\":\"director\"", "\"type\":\"InitScenes\""},
        {kBus, "\"type\":\"show_battle_ui\""},
        {"\"kind\":\"director\"", "\"type\":\"End_Game\""},
        {kBus, "\"type\":\"game_win\""},
        {kBus, "\"type\":\"hide_battle_ui\""},
        {kBus, "\"type\":\"login\""},
        {kBus, "\"type\":\"restart_game\""},
    });
    ASSERT_GE(back, 0);
    // The win is saved and reported, and the way back is one click (at 9 s, frame 540).
    EXPECT_GE(find({"\"kind\":\"pref\"", "\"key\":\"m_level_num\"", "\"value\":1"}), 0);
    EXPECT_GE(find({"\"kind\":\"event\"", "\"name\":\"game_win\"", "\"level\":1}"}), 0);
    EXPECT_EQ(line(back).frame, 540);
    EXPECT_EQ(line(back - 1).frame, 540);
}

// The revive freezes gameplay until the air strike has flown; the restart replays the level
// that "start_game" named, level 1.
TEST_F(MenuScenarioTest, ADefeatRevivedByAnAdThenASecondDefeatAndARestart) {
    run("defeat.scenario", "long_guide.xml", 14.0);
    const int defeat = find({kBus, "\"type\":\"game_over\""});
    ASSERT_GE(defeat, 0);
    const int revived = in_order({
        {kBus, "\"type\":\"game_over\""},
        {kBus, "\"type\":\"vistel_gameOver_showAds\"", "\"ints\":[1]"},
        {"\"kind\":\"ad\"", "\"result\":\"finished\""},
        {kBus, "\"type\":\"show_battle_ui\""},
        {kBus, "\"type\":\"revive_player\""},
    });
    ASSERT_GE(revived, 0);
    EXPECT_EQ(line(revived).time, line(defeat).time);
    const int restarted = in_order({
        {kBus, "\"type\":\"revive_player\""},
        {kBus, "\"type\":\"game_over\""},
        {kBus, "\"type\":\"vistel_gameOver\"", "\"ints\":[1]"},
        {kBus, "\"type\":\"restart_game\""},
        {kBus, "\"type\":\"agen_game\""},
        {kBus, "\"type\":\"show_battle_ui\""},
        {"\"kind\":\"director\"", "\"type\":\"InitScenes\""},
        {"\"kind\":\"director\"", "\"type\":\"play_director\"", "level1,wave1"},
    });
    ASSERT_GE(restarted, 0);
    const int second_defeat = find({kBus, "\"type\":\"game_over\""}, defeat);
    EXPECT_GT(line(second_defeat).time, line(revived).time);
    EXPECT_EQ(find({kBus, "\"type\":\"vistel_gameOver_showAds\""}, defeat + 1), -1);
    // The life was spent and stored.
    EXPECT_GE(find({"\"kind\":\"pref\"", "\"key\":\"lives_count\"", "\"value\":4"}), 0);
}

// The end page appears at about 13 s; only the second tap's press (at 13.6 s) asks for the ad,
// whose 2 s video then ends the level on the menu.
TEST_F(MenuScenarioTest, ATapJustAfterTheEndPageAppearedIsIgnoredAndTheNextCounts) {
    run("late_press.scenario", "long_guide.xml", 17.0);
    const int ad = find({"\"kind\":\"ad\"", "\"result\":\"finished\""});
    ASSERT_GE(ad, 0);
    EXPECT_GT(line(ad).real, 15.6);
    EXPECT_EQ(find({"\"kind\":\"ad\""}, ad), -1);
    EXPECT_GE(find({kBus, "\"type\":\"login\""}, ad), 0);
}

// On frames of 0.4 s the end page appears at the end of the frame at 13.6 s; the tap read at
// 14.0 s was made on the revive page's picture and asks for nothing; the one read at 14.8 s
// asks for the ad, whose 2 s video then ends the level on the menu.
TEST_F(MenuScenarioTest, OnSlowFramesATapMadeBeforeTheEndPageWasDrawnIsIgnored) {
    run("slow_press.scenario", "long_guide.xml", 19.0, "--dt 0.4");
    const int ad = find({"\"kind\":\"ad\"", "\"result\":\"finished\""});
    ASSERT_GE(ad, 0);
    EXPECT_GT(line(ad).real, 16.8);
    EXPECT_EQ(find({"\"kind\":\"ad\""}, ad), -1);
    EXPECT_GE(find({kBus, "\"type\":\"login\""}, ad), 0);
}

// With the stand-in's 300 gold: the first upgrade (base price 100, 100 hit points a level on
// the character's 200) costs 100, then 115; the third level's 133 is more than the 85 left.
TEST_F(MenuScenarioTest, AnUpgradeBoughtFromTheHudPaysItsPriceAndRaisesTheNext) {
    run("upgrade.scenario", "long_guide.xml", 6.0);
    const int bought = in_order({
        {kBus, "\"type\":\"open_property\""},
        {"\"kind\":\"pref\"", "\"key\":\"gold\"", "\"value\":200"},
        {"\"kind\":\"log\"", "player: upgrade 1 level 1 for 100 gold, next 115; hp 300/200"},
        {"\"kind\":\"prompt\"", "\"id\":2009"},
        {"\"kind\":\"pref\"", "\"key\":\"gold\"", "\"value\":85"},
        {"\"kind\":\"log\"", "player: upgrade 1 level 2 for 115 gold, next 133; hp 400/200"},
        {"\"kind\":\"prompt\"", "\"id\":2009"},
        {"\"kind\":\"prompt\"", "\"id\":2006"},
        {kBus, "\"type\":\"show_battle_ui\""},
    });
    ASSERT_GE(bought, 0);
    EXPECT_EQ(find({"\"kind\":\"pref\"", "\"key\":\"gold\""}, find({"\"id\":2006"})), -1);
    EXPECT_EQ(find({"exception"}), -1);
}

}  // namespace
}  // namespace bulwark
