#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "battle/hud/damage_text.h"
#include "content/battle/battle_content.h"
#include "content/battle/fort_edit_hud.h"
#include "content/start_scene.h"
#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/parse.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

std::filesystem::path content_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

// The start scene on the game's own assets, in the given language.
class StartSceneTest : public testing::WorldTest {
protected:
    void start(const char* locale) {
        setenv("LANGUAGE", locale, 1);
        device = std::make_unique<engine::Device>();
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(device.get());
        content::register_scenes(world);
        // The battle content builds the level; this library's tests load an empty one.
        world.scenes().add(content::kLevelScene, [](engine::World&) {});
        ASSERT_TRUE(world.load_scene(content::kStartScene));
    }

    engine::Assets assets{content_assets()};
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
    EXPECT_FALSE(log.contains("脚本错误"));
}

TEST_F(StartSceneTest, TheGameStateFindsItsObjectsAndStartsTheLevelBehindTheWaitPanel) {
    testing::TraceCapture trace;
    start("en_US");
    sys& game = *sys::instance();
    EXPECT_EQ(game.m_Orlo_root.get(), world.find("UI Root (2D)"));
    EXPECT_EQ(game.m_cam_control.get(), world.find("cam_control"));
    EXPECT_EQ(game.m_fort_root.get(), world.find("fort_root"));
    ASSERT_TRUE(game.m_scenesManager);
    ASSERT_TRUE(game.m_other_item);
    ASSERT_TRUE(game.m_wait);
    step();
    EXPECT_NE(game.GetOhterItem("coin"), nullptr);
    game.show_wait();
    auto play = make_message("play_director");
    play->m_string = {"level1,start"};
    cmessage_center::post(play);
    step(40);
    EXPECT_FALSE(game.m_wait->active_self());
    EXPECT_FALSE(game.m_pause);
    EXPECT_EQ(trace.lines("loader").size(), 2u);
    EXPECT_EQ(world.scene_name(), "level");
    EXPECT_TRUE(game.m_scenesManager);
    EXPECT_TRUE(game.m_other_item);
}

template <class T>
T* component_at(const engine::SceneObject& object, const char* path) {
    const engine::SceneObject* child = object.find_child(path);
    return child ? child->get_component<T>() : nullptr;
}

// A bar whose fill the HUD can drive: a foreground sprite of its own.
void expect_bar(const engine::SceneObject& hud, const char* path) {
    const auto* bar = component_at<engine::UiProgressBar>(hud, path);
    ASSERT_NE(bar, nullptr) << hud.name() << "/" << path;
    ASSERT_NE(bar->foreground(), nullptr) << hud.name() << "/" << path;
    EXPECT_EQ(bar->foreground()->object().parent(), &bar->object()) << hud.name() << "/" << path;
}

void expect_unit_hud(const engine::SceneObject& hud) {
    EXPECT_NE(hud.get_component<engine::UiFollowTarget>(), nullptr) << hud.name();
    EXPECT_NE(hud.get_component<engine::UiFloatingText>(), nullptr) << hud.name();
    expect_bar(hud, "Sprite");
    expect_bar(hud, "reload");
    EXPECT_NE(component_at<engine::UiLabel>(hud, "reload/Label"), nullptr) << hud.name();
    ASSERT_NE(hud.find_child("reload"), nullptr);
    EXPECT_FALSE(hud.find_child("reload")->active_self()) << hud.name();
}

TEST_F(StartSceneTest, TheHudTemplatesAreHiddenAndHaveTheBarsAndButtonsTheHudsRead) {
    start("en_US");
    step();
    sys& game = *sys::instance();
    ASSERT_TRUE(game.m_HUD_item);
    ASSERT_TRUE(game.m_HUDFort_item);
    for (const engine::SceneObject* item : {game.m_HUD_item.get(), game.m_HUDFort_item.get()}) {
        EXPECT_FALSE(item->active_in_hierarchy()) << item->name();
        expect_unit_hud(*item);
    }
    for (const char* child : {"edit", "destroy", "info"}) {
        EXPECT_NE(game.m_HUDFort_item->find_child(child), nullptr) << child;
    }
    // A copy shows under the HUD root and drives its own bar, not the template's.
    engine::SceneObject& hud = *game.AddUnitHUD("zombie_walker");
    EXPECT_TRUE(hud.active_in_hierarchy());
    EXPECT_EQ(hud.parent(), game.m_HUD_root.get());
    expect_unit_hud(hud);
    EXPECT_EQ(component_at<engine::UiProgressBar>(hud, "Sprite")->foreground()->object().parent(),
              hud.find_child("Sprite"));
}

// The lowest and highest depths the sprites and labels under an object are drawn at.
std::pair<int, int> depths(const engine::SceneObject& object) {
    std::pair<int, int> range{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    std::vector<const engine::UiWidget*> drawn;
    for (const auto* sprite :
         object.get_components_in_children<engine::UiSprite>(engine::IncludeInactive::yes)) {
        drawn.push_back(sprite);
    }
    for (const auto* label :
         object.get_components_in_children<engine::UiLabel>(engine::IncludeInactive::yes)) {
        drawn.push_back(label);
    }
    for (const engine::UiWidget* widget : drawn) {
        range.first = std::min(range.first, widget->depth());
        range.second = std::max(range.second, widget->depth());
    }
    return range;
}

// A defence's confirm, cancel and demolish buttons are drawn (and hit) over every unit's bars
// and every damage number, and under the arsenal page.
TEST_F(StartSceneTest, TheDefencesButtonsLieOverTheUnitHudsAndNumbersAndUnderThePages) {
    start("en_US");
    step();
    sys& game = *sys::instance();
    const int buttons = content::fort_edit_hud::kButtonDepth;
    for (const engine::SceneObject* below : {game.m_HUD_item.get(), game.m_HUDFort_item.get(),
                                             world.find_path("other_item/damage_text")}) {
        ASSERT_NE(below, nullptr);
        EXPECT_LT(depths(*below).second, buttons) << below->name();
    }
    const engine::SceneObject* arsenal = world.find_path("UI Root (2D)/weapon_list");
    ASSERT_NE(arsenal, nullptr);
    EXPECT_GT(depths(*arsenal).first, buttons + 1);
}

TEST_F(StartSceneTest, ADamageNumberFromThePoolCarriesItsComponentAndAReadableWhiteLabel) {
    start("en_US");
    step();
    engine::SceneObject* number = sys::instance()->GetOhterItem("damage_text");
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->get_component<damage_text>(), nullptr);
    const auto* label =
        number->get_component_in_children<engine::UiLabel>(engine::IncludeInactive::yes);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color(), engine::Color::white());
    EXPECT_GE(label->font_size(), 20);
}

// The line's fall and the air strike take explosions from the pool and never hand them back:
// each goes back by itself once it has burnt out, 1 s after it was shown.
TEST_F(StartSceneTest, AnExplosionFromThePoolBurnsAndReturnsToItAfterOneSecond) {
    start("en_US");
    step();
    engine::SceneObject* blast = sys::instance()->GetOhterItem("Explosion");
    ASSERT_NE(blast, nullptr);
    blast->set_active(true);
    EXPECT_NE(blast->get_component<engine::ParticleSystem>(), nullptr);
    step_by(0.25f, 3);
    EXPECT_TRUE(blast->active_self());
    step_by(0.25f, 2);
    EXPECT_FALSE(blast->active_self());
    EXPECT_EQ(sys::instance()->GetOhterItem("Explosion"), blast);
}

struct ScreenCase {
    int width;
    int height;
    engine::Vec2 pixels;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class NumbersRootTest : public StartSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// Damage numbers place themselves at screen pixels times 640 / screen width from the lower
// left corner, so a number at (100, 50) lies at (100, 50) * width / 640 pixels whatever the
// height.
TEST_P(NumbersRootTest, TurnsNumberUnitsIntoScreenPixelsFromTheLowerLeft) {
    engine::Screen screen{GetParam().width, GetParam().height};
    world.provide<engine::Screen>(&screen);
    start("en_US");
    step();
    sys& game = *sys::instance();
    const auto& ui = *game.m_Orlo_root->get_component<engine::UiRoot>();
    const engine::Vec3 world_point =
        game.m_damage_text_root->transform().transform_point({100.0f, 50.0f, 0.0f});
    const engine::Vec3 layout = ui.transform().inverse_transform_point(world_point);
    const engine::Vec2 pixels = ui.layout_to_screen({layout.x, layout.y});
    EXPECT_NEAR(pixels.x, GetParam().pixels.x, 1e-3f);
    EXPECT_NEAR(pixels.y, GetParam().pixels.y, 1e-3f);
}

// 1280 wide: (100, 50) * 2; 1920 wide: (100, 50) * 3.
INSTANTIATE_TEST_SUITE_P(Screens, NumbersRootTest,
                         ::testing::Values(ScreenCase{1280, 720, {200.0f, 100.0f}},
                                           ScreenCase{1280, 1024, {200.0f, 100.0f}},
                                           ScreenCase{1920, 1080, {300.0f, 150.0f}}),
                         [](const auto& case_info) {
                             return std::to_string(case_info.param.width) + "x" +
                                    std::to_string(case_info.param.height);
                         });

class ContentLanguageTest : public StartSceneTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ContentLanguageTest, EveryPromptIdHasATextInEveryColumn) {
    start(GetParam());
    const config& tables = *sys::instance()->m_config;
    for (int id : {17, 18, 21, 23, 29, 2006, 2007, 2008, 2009, 2010, 2011, 2012}) {
        EXPECT_NE(tables.get_language(id), "") << id;
    }
}

// The arsenal's count on a prop's cell is the number of prop slots holding it; the HUD's
// grenade and mine buttons throw from a supply of their own that is never counted, so the
// cell says what it counts rather than claiming to be every grenade the character holds.
TEST_F(StartSceneTest, TheArsenalsPropCountSaysItCountsThePropSlots) {
    start("en_US");
    const std::string prefix = sys::instance()->m_config->get_language(49);
    EXPECT_NE(prefix.find("prop slots"), std::string::npos) << prefix;
}

INSTANTIATE_TEST_SUITE_P(Columns, ContentLanguageTest, ::testing::Values("zh_CN", "zh_TW", "en_US"),
                         [](const auto& case_info) { return std::string(case_info.param); });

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
    EXPECT_NE(c.get_config_value("enemy_type", "1"), "null");
    const config::table* tables[] = {&c.get_weapon_list(), &c.get_fort_list(),
                                     &c.get_surviving_list(), &c.get_property_list(),
                                     &c.get_weapoom_fort_property()};
    for (const config::table* table : tables) {
        ASSERT_FALSE(table->empty());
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
    step_by(0.25f, 44);
    // Worked out from content/assets/config/level1.xml. InitScenes (frame 1) holds the
    // director: the level scene loads at the end of frame 2, the loader sees it in frame 3
    // after 0.5 s of real time, under a second, so it holds 0.5 s more and frees the director
    // in frame 5. The other twelve set-up parts run in frames 6 to 17, the last loading the
    // timed wave; with 0.25 s frames a delay of d seconds runs in the first frame from
    // 17 + 4d on (1 s: frame 21; 1.3 s: 22.2, so frame 23).
    EXPECT_EQ(trace.director_parts(),
              (Strings{"InitScenes@1",         "InitPlayerData@6",    "InitLevelGlod@7",
                       "InitButtomLine@8",     "InitLevelEnemyNum@9", "InitLevelEnemyNum@10",
                       "InitLevelEnemyNum@11", "AllEnemyNum@12",      "AllLevelNum@13",
                       "CurrentLevelNum@14",   "InitScenesFort@15",   "InitScenesFort@16",
                       "play_director@17",     "ins_unit@21",         "ins_unit@23",
                       "ins_unit@24",          "ins_unit@25",         "ins_unit@41",
                       "ins_unit@42",          "Intermission@43"}));
    auto bus = trace.lines("bus");
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(bus[0].first, 1);
    EXPECT_NE(bus[0].second.find("\"type\":\"play_director\""), std::string::npos);
    EXPECT_FALSE(log.contains("director:")) << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace bulwark
