// The level scripts the level grid offers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/parse.h"
#include "engine/res/xml.h"

namespace bulwark {
namespace {

namespace fs = std::filesystem;

constexpr int kBossType = 6;

fs::path config_dir() {
    const char* dir = std::getenv("BULWARK_SOURCE_DIR");
    return fs::path(dir ? dir : ".") / "content" / "assets" / "config";
}

std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a walk from "start" through every script it hands over to finds.
struct LevelWalk {
    int zombies = 0;
    int announced = 0;
    int waves = 0;
    bool boss_wave_announced = false;
    bool boss_spawned = false;
    bool ends = false;
    long long hit_point_bonus = 0;
    int unreleased_pauses = 0;
    // Language ids of the tutorial's texts and go-on labels.
    std::vector<int> text_ids;
};

// The part's arguments: v0, v1 .. up to the first missing, then the "v" of each "value".
std::vector<std::string> args(const engine::XmlElement& part) {
    std::vector<std::string> out;
    for (;;) {
        std::string key = "v";
        key += std::to_string(out.size());
        const auto value = part.attribute(key);
        if (!value) {
            break;
        }
        out.push_back(*value);
    }
    for (const engine::XmlElement& value : part.children("value")) {
        out.push_back(value.attribute_or("v", ""));
    }
    return out;
}

// Follows the hand-overs within the level's own file; a reference to another file or to a
// missing script fails the test.
LevelWalk walk(const std::string& file) {
    const std::optional<engine::XmlDocument> doc =
        engine::XmlDocument::parse(read(config_dir() / (file + ".xml")));
    LevelWalk out;
    if (!doc) {
        ADD_FAILURE() << file << " does not parse";
        return out;
    }
    std::set<std::string> seen;
    std::string next = "start";
    while (!next.empty() && seen.insert(next).second) {
        const engine::XmlElement script = doc->root().child(next);
        if (!script) {
            ADD_FAILURE() << file << " has no script " << next;
            break;
        }
        next.clear();
        bool timed_wave = false;
        bool released = false;
        for (const engine::XmlElement& part : script.children("part")) {
            const std::string type = part.attribute_or("type", "");
            const std::vector<std::string> arg = args(part);
            std::string reference;
            if (type == "ins_unit") {
                ++out.zombies;
                timed_wave = true;
                out.boss_spawned = out.boss_spawned || to_int(arg.at(0)) == kBossType;
                out.hit_point_bonus += to_int(arg.at(2));
            } else if (type == "AllEnemyNum") {
                out.announced = to_int(arg.at(0));
            } else if (type == "play_director") {
                reference = arg.at(0);
            } else if (type == "Intermission" || type == "GuideIntermission" ||
                       type == "GuideGlodIntermission") {
                reference = arg.at(2);
                out.boss_wave_announced = out.boss_wave_announced || arg.at(1) == "1";
            } else if (type == "End_Game") {
                out.ends = true;
            } else if (type == "PauseDirector") {
                // Something the player does must release every pause: an action the overlay
                // runs on a click, the target cell, or the walk to the gold.
                out.unreleased_pauses += !released;
                released = false;
            } else if (type == "GameGuide" && !arg.empty()) {
                released = released || arg[0] == "SetGuideMainFuntion" ||
                           arg[0] == "SetGuideOtherFuntion" || arg[0] == "SetMoveTagetPos" ||
                           arg[0] == "SetCoinWalk";
                if (arg[0] == "ShowText" || arg[0] == "ShowNextUI") {
                    out.text_ids.push_back(to_int(arg.at(1)));
                }
            }
            if (!reference.empty()) {
                const std::size_t comma = reference.find(',');
                EXPECT_EQ(reference.substr(0, comma), file) << reference;
                next = reference.substr(comma + 1);
            }
        }
        out.waves += timed_wave;
    }
    return out;
}

LevelWalk walk(int level) {
    return walk("level" + std::to_string(level));
}

int level_count() {
    const std::string config = read(config_dir() / "config.xml");
    const std::size_t at = config.find("level_num,") + 10;
    return to_int(config.substr(at, config.find('"', at) - at));
}

TEST(LevelScripts, TwelveLevelsEachWithIntermissionsABossWaveAndAnEnd) {
    ASSERT_GE(level_count(), 10);
    for (int level = 1; level <= level_count(); ++level) {
        SCOPED_TRACE(level);
        const LevelWalk w = walk(level);
        EXPECT_GE(w.waves, 3);
        EXPECT_TRUE(w.boss_wave_announced);
        EXPECT_TRUE(w.boss_spawned);
        EXPECT_TRUE(w.ends);
        EXPECT_EQ(w.announced, w.zombies);
    }
}

// The grid's first cell plays "Guide,start": the lesson's steps hand over one to the next
// through its three waves to the end, every pause is one the player can release, and every
// text it shows is there in each language column.
TEST(LevelScripts, TheGuideCellsLessonGoesStepByStepToItsEnd) {
    const LevelWalk w = walk("Guide");
    EXPECT_EQ(w.waves, 3);
    EXPECT_TRUE(w.ends);
    EXPECT_EQ(w.announced, w.zombies);
    EXPECT_EQ(w.unreleased_pauses, 0);
    ASSERT_FALSE(w.text_ids.empty());

    const std::optional<engine::XmlDocument> doc =
        engine::XmlDocument::parse(read(config_dir() / "language.xml"));
    ASSERT_TRUE(doc);
    for (int id : w.text_ids) {
        SCOPED_TRACE(id);
        bool found = false;
        for (const engine::XmlElement& part : doc->root().children("part")) {
            if (part.attribute_or("type", "") == std::to_string(id)) {
                found = true;
                for (const char* column : {"v0", "v1", "v2"}) {
                    EXPECT_FALSE(part.attribute_or(column, "").empty()) << column;
                }
            }
        }
        EXPECT_TRUE(found);
    }
}

// Each level sends at least as many zombies as the one before, and tougher ones in all.
TEST(LevelScripts, DifficultyRisesFromLevelToLevel) {
    LevelWalk previous = walk(2);
    for (int level = 3; level <= level_count(); ++level) {
        SCOPED_TRACE(level);
        const LevelWalk w = walk(level);
        EXPECT_GE(w.zombies, previous.zombies);
        EXPECT_GT(w.hit_point_bonus, previous.hit_point_bonus);
        previous = w;
    }
    EXPECT_GE(walk(2).zombies, walk(1).zombies);
}

}  // namespace
}  // namespace bulwark
