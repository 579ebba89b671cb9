/*
 * Loads the real start scene on the assets in the source tree and checks that code and content fit
 * together. The fixture's start sets the language, hands the world its services, registers the
 * scenes and loads the first one. Tests then read the tables through sys::instance()->m_config, or
 * step frames and compare a trace of the level script. An edit to the content files can therefore
 * fail these tests without a change in the code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/start_scene.h"
#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "tests/core/core_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// Without BULWARK_SOURCE_DIR the path is relative to the working directory, so the tests then have
// to be started from the source root.
std::filesystem::path content_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

// The start scene on the game's own assets, in the given language.
class StartSceneTest : public testing::WorldTest {
protected:
    // The language is set before the device and the scene are built, so whatever reads it during
    // loading sees the wanted one. It stays set for the process, hence every call overwrites it. A
    // failing ASSERT_TRUE leaves just this helper, not the test that called it.
    void start(const char* locale) {
        setenv("LANGUAGE", locale, 1);
        device = std::make_unique<engine::Device>();
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(device.get());
        content::register_scenes(world);
        ASSERT_TRUE(world.load_scene(content::kStartScene));
    }

    engine::Assets assets{content_assets()};
    // Held by pointer because it may be built only after start has set the language.
    std::unique_ptr<engine::Device> device;
};

TEST_F(StartSceneTest, BuildsTheBusTheGameStateWithItsTablesAndTheDirectorKeptAcrossLoads) {
    start("en_US");
    step();
    ASSERT_NE(cmessage_center::instance(), nullptr);
    ASSERT_NE(director::GetInstance(), nullptr);
    ASSERT_NE(sys::instance(), nullptr);
    ASSERT_TRUE(sys::instance()->m_config);
    ASSERT_TRUE(world.load_scene(content::kLevelScene));
    step();
    EXPECT_NE(cmessage_center::instance(), nullptr);
    EXPECT_NE(director::GetInstance(), nullptr);
    EXPECT_NE(sys::instance(), nullptr);
    // The searched text means "script error".
    EXPECT_FALSE(log.contains("脚本错误"));
}

struct LocaleCase {
    const char* locale;
};

class ContentLanguageTest : public StartSceneTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ContentLanguageTest, EveryPromptIdHasATextInEveryColumn) {
    start(GetParam());
    // No frame is stepped before this, so the tables must be in place as soon as the scene is
    // loaded.
    const config& tables = *sys::instance()->m_config;
    for (int id : {17, 18, 21, 23, 29, 2006, 2007, 2008, 2009, 2010, 2011, 2012}) {
        EXPECT_NE(tables.get_language(id), "") << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, ContentLanguageTest,
                         ::testing::Values("zh_CN", "zh_TW", "en_US"));

TEST_F(StartSceneTest, TheConfigurationHasTheSectionsAndGaplessTablesTheGameReads) {
    start("en_US");
    const config& c = *sys::instance()->m_config;
    const int levels = to_int(c.get_config_value("level_data", "level_num"));
    EXPECT_GE(levels, 1);
    EXPECT_EQ(c.get_config_value("level_data", "level_prefix"), "level");
    for (const char* section : {"rect_fort", "rect_player", "rect_camera"}) {
        for (const char* key : {"x", "y", "z", "w"}) {
            EXPECT_NO_THROW(to_float(c.get_config_value(section, key))) << section << key;
        }
    }
    // A lookup that finds nothing gives the text "null".
    EXPECT_NE(c.get_config_value("enemy_type", "1"), "null");
    const config::table* tables[] = {&c.get_weapon_list(), &c.get_fort_list(),
                                     &c.get_surviving_list(), &c.get_property_list(),
                                     &c.get_weapoom_fort_property()};
    for (const config::table* table : tables) {
        ASSERT_FALSE(table->empty());
        // As size counts the entries, finding every id from 1 to size proves that there is no gap:
        // a table with the ids 1, 2 and 4 has size 3 and fails at 3.
        for (int id = 1; id <= static_cast<int>(table->size()); ++id) {
            EXPECT_TRUE(table->count(id)) << id;
        }
    }
    for (int id = 1; id <= static_cast<int>(c.get_fort_list().size()); ++id) {
        EXPECT_NE(c.get_fort_props_value(id, "prefab"), "null") << id;
        EXPECT_NE(c.get_language(c.get_fort_list_value(id, "name")), "") << id;
    }
    // Every level the level select offers has its script.
    for (int n = 1; n <= levels; ++n) {
        EXPECT_TRUE(c.GetTextAsset("config/level" + std::to_string(n)).has_value()) << n;
    }
}

TEST_F(StartSceneTest, TheFirstLevelRunsItsSetUpOnePerFrameThenItsWaveAtTheDelays) {
    testing::TraceCapture trace;
    start("en_US");
    auto play = make_message("play_director");
    play->m_string = {"level1,start"};
    cmessage_center::post(play);
    // Forty frames of 0.25 s are 10 s. The last part is due in frame 36, 6 s after frame 12, so
    // four more frames show that nothing follows it.
    step_by(0.25f, 40);
    // Worked out from content/assets/config/level1.xml: twelve set-up parts in frames 1 to
    // 12, the last loading the timed wave; with 0.25 s frames a delay of d seconds runs in
    // frame 12 + 4d (1 s: frames 16 and 17, the second of the pair one frame later).
    EXPECT_EQ(trace.director_parts(),
              (Strings{"InitScenes@1", "InitPlayerData@2", "InitLevelGlod@3", "InitButtomLine@4",
                       "InitLevelEnemyNum@5", "InitLevelEnemyNum@6", "AllEnemyNum@7",
                       "AllLevelNum@8", "CurrentLevelNum@9", "InitScenesFort@10",
                       "InitScenesFort@11", "play_director@12", "ins_unit@16", "ins_unit@17",
                       "ins_unit@22", "ins_unit@28", "ins_unit@32", "Intermission@36"}));
    auto bus = trace.lines("bus");
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(bus[0].first, 1);
    EXPECT_NE(bus[0].second.find("\"type\":\"play_director\""), std::string::npos);
    EXPECT_FALSE(log.contains("director:")) << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace bulwark
