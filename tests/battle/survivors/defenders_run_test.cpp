// Runs the real executable headless on a level that places one of each fort and survivor kind
// in the zombies' path, and reads what its trace says each of them did.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

std::filesystem::path game_assets() {
    return bulwark::testing::source_dir() / "content" / "assets";
}

struct Cell {
    int id;
    int x;
    int y;
};

// Script cells (x, y) stand at (2x - 7, 0, 2y - 21). Zombies come down three lanes, x = -4, 0
// and 4: the mine at the head of the left one, where the first runners still reach it, the
// spikes and the drum behind it, the tank at the head of the middle one, the turret and the
// walls on the right, the stone wall nearer the middle where more of them bite it; the
// survivors stand among and behind them, the flamethrower beside the character. A cell that
// looks taken from the camera is given up for a free one around it, so the forts are placed
// from the far end towards the camera and none stands in the way of a later one; the
// survivors in one column likewise.
constexpr Cell kForts[] = {{4, 2, 19}, {5, 4, 19}, {1, 6, 18}, {2, 1, 18},
                           {3, 2, 17}, {6, 3, 16}, {7, 6, 16}, {8, 5, 16}};
constexpr Cell kSurvivors[] = {{1, 1, 10}, {2, 3, 19}, {6, 4, 14}, {4, 4, 13},
                               {5, 2, 11}, {3, 4, 9},  {7, 6, 13}};

// 30 runners, then 40 tougher ones (+130 hit points) and 12 much tougher ones (+400) that
// reach the survivors at the back, one every 0.75 s round the three lanes.
std::string level() {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n<start>\n"
      << "<part type=\"InitScenes\" v0=\"level\"/>\n<part type=\"InitPlayerData\"/>\n"
      << "<part type=\"InitLevelGlod\" v0=\"0\"/>\n<part type=\"InitButtomLine\" v0=\"100000\"/>\n"
      << "<part type=\"InitLevelEnemyNum\" v0=\"2\" v1=\"82\"/>\n"
      << "<part type=\"AllEnemyNum\" v0=\"82\"/>\n";
    for (const Cell& c : kForts) {
        s << "<part type=\"InitScenesFort\" v0=\"" << c.id << "\" v1=\"" << c.x << "\" v2=\"" << c.y
          << "\"/>\n";
    }
    for (const Cell& c : kSurvivors) {
        s << "<part type=\"InitScenesSurviving\" v0=\"" << c.id << "\" v1=\"" << c.x << "\" v2=\""
          << c.y << "\"/>\n";
    }
    s << "<part type=\"play_director\" v0=\"defenders,wave\"/>\n</start>\n<wave>\n";
    const struct {
        int count;
        float start;
        int extra_hp;
    } waves[] = {{30, 1.0f, 0}, {40, 24.0f, 130}, {12, 56.0f, 400}};
    for (const auto& w : waves) {
        for (int k = 0; k < w.count; ++k) {
            s << "<part type=\"ins_unit\" v0=\"2\" v1=\"" << k % 3 << "\" v2=\"" << w.extra_hp
              << "\" v3=\"0\" v4=\"0\" v5=\"0\" time_delayed=\""
              << w.start + 0.75f * static_cast<float>(k) << "\"/>\n";
        }
    }
    s << "</wave>\n</root>\n";
    return s.str();
}

// The game's assets with the level, a character that never shoots and cannot fall, the
// runners this level was measured with, a tank whose blast can kill and harder spikes.
void write_assets(const std::filesystem::path& root) {
    std::filesystem::copy(game_assets(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path config = root / "config" / "config.xml";
    std::ifstream in(config);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    text = std::regex_replace(text, std::regex("<config type=\"player\" [^>]*/>"),
                              "<config type=\"player\" v0=\"hp,1000000\" v1=\"speed,4\" "
                              "v2=\"range,0\"/>");
    text = std::regex_replace(
        text, std::regex("<config type=\"zombie_runner\" [^>]*/>"),
        "<config type=\"zombie_runner\" v0=\"hp,70\" v1=\"speed,2.4\" v2=\"range,1.5\" "
        "v3=\"attack,8\" v4=\"gold,6\" v5=\"index,2\" v6=\"bomb_range,0\" v7=\"bomb_attack,0\" "
        "v8=\"track_range,10\"/>");
    // The tank's and the drum's blasts must be able to finish the tougher zombies that wear
    // them down, since the fighters around them leave them only those.
    text = std::regex_replace(
        text, std::regex("(prefab,Fort(YeDanGuan|YouTong)\" v2=\"hp,[0-9]+\" v3=\")attack,[0-9]+"),
        "$1attack,300");
    // The spikes share their zombies with the shooters around them: bites that hurt enough
    // to be the last one now and then.
    text = std::regex_replace(text, std::regex("(prefab,FortDiCi\"[^>]* v8=\")last,[0-9]+"),
                              "$1last,60");
    // The iron fence stands in the lane the turret holds, so few bites reach it (about 130
    // hit points' worth in the run).
    text =
        std::regex_replace(text, std::regex("(prefab,FortTieZhaLan\" v2=\")hp,[0-9]+"), "$1hp,100");
    // The stone wall takes the bites of the middle lane's stragglers only: half its hit points
    // keep it worn down whatever the small turns of the fight.
    text =
        std::regex_replace(text, std::regex("(prefab,FortShiQiang\" v2=\")hp,[0-9]+"), "$1hp,600");
    std::ofstream(config) << text;
    std::ofstream(root / "config" / "defenders.xml") << level();
}

int count(const std::string& trace, const std::string& kind, const std::string& text) {
    int n = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"kind\":\"" + kind + "\"") != std::string::npos &&
            line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

// Every kind that fights kills zombies; every fort kind is worn down and goes back to its pool
// (the mine is destroyed), survivors die and go back to theirs; the kills near the character
// drop gold that it collects.
TEST(DefendersRun, EveryKindKillsZombiesIsWornDownAndTheKillsPay) {
    bulwark::testing::TempDir dir;
    write_assets(dir.path() / "assets");
    const auto run =
        bulwark::testing::play_level_script(dir, "defenders", 120, dir.path() / "assets");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = run.trace_text();

    // Every defence stands on its own cell.
    const auto placed_on_its_cell = [&trace](const Cell& c) {
        const std::string at =
            "\"x\":" + std::to_string(2 * c.x - 7) + ",\"z\":" + std::to_string(2 * c.y - 21) + "}";
        EXPECT_EQ(count(trace, "placement", at), 1) << c.id << " at " << at;
    };
    for (const Cell& c : kForts) {
        placed_on_its_cell(c);
    }
    for (const Cell& c : kSurvivors) {
        placed_on_its_cell(c);
    }

    const char* fighters[] = {"FortJiQiang",
                              "FortDiCi",
                              "FortTiaolei",
                              "FortYouTong",
                              "FortYeDanGuan",
                              "SurvuvingBow",
                              "SurvuvingGatlin",
                              "SurvuvingShotGun",
                              "SurvuvingStrikerShotgun",
                              "SurvuvingRPG",
                              "SurvivingFlamethrower",
                              "SurvivingUnit"};
    for (const char* kind : fighters) {
        EXPECT_GE(count(trace, "kill", std::string("\"by\":\"") + kind + "\""), 1) << kind;
    }
    EXPECT_LE(count(trace, "kill", "\"by\""), count(trace, "bus", "\"type\":\"create_item\""));

    const char* forts[] = {"FortJiQiang",  "FortDiCi",      "FortYouTong", "FortYeDanGuan",
                           "FortMuZhaLan", "FortTieZhaLan", "FortShiQiang"};
    for (const char* kind : forts) {
        EXPECT_EQ(count(trace, "fort", std::string("\"pooled\",\"defence\":\"") + kind + "\""), 1)
            << kind;
    }
    EXPECT_EQ(count(trace, "fort", "\"destroyed\",\"defence\":\"FortTiaolei\""), 1);
    EXPECT_GE(count(trace, "fort", "\"pooled\",\"defence\":\"Surviving") +
                  count(trace, "fort", "\"pooled\",\"defence\":\"Survuving"),
              2);

    EXPECT_GE(count(trace, "bus", "\"type\":\"add_gold\""), 1);
    std::smatch last;
    int gold = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, last, std::regex("\"key\":\"gold\",\"value\":(\\d+)"))) {
            gold = std::stoi(last[1]);
        }
    }
    EXPECT_GT(gold, 0);
}

}  // namespace
