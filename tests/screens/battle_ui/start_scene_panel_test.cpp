#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/joystick.h"
#include "battle/units/unit_ex.h"
#include "content/battle/battle_content.h"
#include "content/start_scene.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "screens/battle_ui.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

// The game's own start scene and level scene on its own assets, as the executable runs them.
class StartScenePanelTest : public testing::BattleWorldTest {
protected:
    StartScenePanelTest() : BattleWorldTest(testing::game_assets()) {
        content::register_scenes(world);
    }
};

// The HUD passes its first frame shown, so it is on the bus, and is hidden from then on until a
// level asks for it; the level's character walks on the HUD's stick.
TEST_F(StartScenePanelTest, TheHudWaitsHiddenOnTheBusAndTheLevelsCharacterUsesItsStick) {
    ASSERT_TRUE(world.load_scene(content::kStartScene));
    step();
    engine::SceneObject* panel = world.find_path("UI Root (2D)/battle_ui");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(panel->find_child("top_left/schedule/bottom_line/Label")
                  ->get_component<engine::UiLabel>()
                  ->text(),
              "Defence line");

    ASSERT_TRUE(world.load_scene(content::kLevelScene));
    step();
    sys& game = *sys::instance();
    ASSERT_TRUE(game.m_player);
    EXPECT_EQ(game.m_player->get_component<unit_ex>()->m_move_joystick.get(),
              panel->find_child("joystick")->get_component<joystick>());
    EXPECT_EQ(world.find("battle_hud"), nullptr);

    game.m_player->set_active(false);
    cmessage_center::post(make_message("show_battle_ui"));
    step();
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(game.m_player->active_self());
    EXPECT_EQ(game.m_game_state, 1);
    EXPECT_FALSE(log.contains("exception"));
}

// While a defence is being placed a finger on the field drags it: the stick's area, over a
// corner of the field, takes no touch until the placement ends.
TEST_F(StartScenePanelTest, TheStickTakesNoTouchWhileADefenceIsPlaced) {
    ASSERT_TRUE(world.load_scene(content::kStartScene));
    step();
    engine::SceneObject* stick = world.find_path("UI Root (2D)/battle_ui/joystick");
    ASSERT_NE(stick, nullptr);
    auto* area = stick->get_component<engine::UiCollider>();
    ASSERT_NE(area, nullptr);
    cmessage_center::post(make_message("show_battle_ui"));
    step();
    EXPECT_TRUE(area->enabled());
    cmessage_center::post(make_message("start_edit_model"));
    step();
    EXPECT_FALSE(area->enabled());
    cmessage_center::post(make_message("end_edit_model"));
    step();
    EXPECT_TRUE(area->enabled());
}

// Every button of the HUD and the intermission says what it does, and the magazine counter
// has an icon of its own, not the wallet's gold coin.
TEST_F(StartScenePanelTest, TheHudsButtonsAreCaptionedAndTheMagazineHasItsOwnIcon) {
    ASSERT_TRUE(world.load_scene(content::kStartScene));
    step();
    engine::SceneObject& panel = *world.find_path("UI Root (2D)/battle_ui");
    panel.set_active(true);
    panel.find_child("intermission")->set_active(true);
    step();
    const struct {
        const char* button;
        const char* caption;
    } cases[] = {{"top_right/pause", "Pause"},
                 {"intermission/UpLevelBackground/StartGame", "Start"},
                 {"bottom_right/grenade", "Grenade"}};
    for (const auto& c : cases) {
        engine::SceneObject* caption = panel.find_child(std::string(c.button) + "/caption");
        ASSERT_NE(caption, nullptr) << c.button;
        EXPECT_EQ(caption->get_component<engine::UiLabel>()->text(), c.caption);
    }
    auto icon = [&panel](const char* path) {
        return panel.find_child(path)->get_component<engine::UiSprite>();
    };
    const engine::UiSprite* ammo = icon("top_left/schedule/reload/icon");
    const engine::UiSprite* gold = icon("top_right/gold/icon");
    EXPECT_FALSE(ammo->sprite_name().empty());
    EXPECT_NE(ammo->sprite_name(), gold->sprite_name());
    EXPECT_FALSE(ammo->color() == gold->color());
}

// Between waves the intermission's countdown and start area leave the character's stand and the
// cells that defences bought one after another land on in sight, the top of a fence there
// included; a page opened from the HUD then leaves the HUD up, its countdown drawn over the page.
struct ScreenShape {
    int width;
    int height;
};

class IntermissionLayoutTest : public StartScenePanelTest,
                               public ::testing::WithParamInterface<ScreenShape> {
protected:
    // The screen rectangles of the shown widgets under the object.
    std::vector<std::pair<const engine::UiWidget*, engine::UiRect>> shown_widgets(
        const engine::SceneObject& under) const {
        const engine::UiRoot& root = *engine::UiRoot::of(under);
        std::vector<std::pair<const engine::UiWidget*, engine::UiRect>> found;
        for (const auto* widget : under.get_components_in_children<engine::UiWidget>()) {
            const bool drawn = dynamic_cast<const engine::UiSprite*>(widget) ||
                               dynamic_cast<const engine::UiLabel*>(widget);
            if (!drawn || !widget->object().active_in_hierarchy()) {
                continue;
            }
            const engine::UiRect r = widget->rect_in(root.transform());
            found.emplace_back(
                widget, engine::UiRect{root.layout_to_screen(r.min), root.layout_to_screen(r.max)});
        }
        return found;
    }
    static bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }

    engine::Screen screen;
};

TEST_P(IntermissionLayoutTest, TheCountdownLeavesTheCellsOfAPurchaseInSightAndTopsThePages) {
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    world.provide<engine::Screen>(&screen);
    ASSERT_TRUE(world.load_scene(content::kStartScene));
    step();
    ASSERT_TRUE(world.load_scene(content::kLevelScene));
    step();
    sys& game = *sys::instance();
    cmessage_center::post(make_message("show_battle_ui"));
    message_ptr pause = make_message("game_intermission");
    pause->m_ints = {10};
    pause->m_string = {"level1,wave2"};
    pause->m_bools = {false};
    cmessage_center::post(std::move(pause));
    step(2);
    engine::SceneObject& hud = *world.find_path("UI Root (2D)/battle_ui");
    engine::SceneObject& intermission = *hud.find_child("intermission");
    ASSERT_TRUE(intermission.active_in_hierarchy());

    std::vector<engine::Vec3> cells = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1},
                                       {1, 0, 1},   {-1, 0, 3}, {1, 0, 3}};
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject* fence = game.InitfortObject(6, true);
        ASSERT_NE(fence, nullptr);
        cells.push_back(fence->transform().position());
        game.DefineFort(fence);
        step();
    }
    const engine::Camera& eye = *engine::Camera::main(world);
    const auto covering = shown_widgets(intermission);
    ASSERT_FALSE(covering.empty());
    for (const engine::Vec3& cell : cells) {
        for (const float height : {0.0f, 1.0f}) {
            const engine::Vec3 p = eye.world_to_screen_point(cell + engine::Vec3(0, height, 0));
            for (const auto& [widget, rect] : covering) {
                EXPECT_FALSE(rect.contains({p.x, p.y}))
                    << widget->object().name() << " covers (" << cell.x << ", " << cell.z
                    << ") at height " << height;
            }
        }
    }

    const struct {
        const char* button;
        void (battle_ui::*open)(engine::SceneObject*);
    } pages[] = {{"OpenFort", &battle_ui::OpenFort},
                 {"OpenSurviving", &battle_ui::OpenSurviving},
                 {"OpenWeapoom", &battle_ui::OpenWeapoom}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.button);
        (hud.get_component<battle_ui>()->*page.open)(
            hud.find_child(std::string("bottom_right/") + page.button));
        step(2);
        ASSERT_TRUE(intermission.find_child("TimeBackground/time")->active_in_hierarchy());
        const auto bar = shown_widgets(*intermission.find_child("TimeBackground"));
        for (const auto& [widget, rect] :
             shown_widgets(*world.find_path("UI Root (2D)/weapon_list"))) {
            for (const auto& [own, own_rect] : bar) {
                if (overlap(rect, own_rect)) {
                    EXPECT_LT(widget->depth(), own->depth())
                        << widget->object().name() << " over " << own->object().name();
                }
            }
        }
        cmessage_center::post(make_message("hide_weapoom"));
        step();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, IntermissionLayoutTest,
                         ::testing::Values(ScreenShape{1280, 720}, ScreenShape{960, 720}));

}  // namespace
}  // namespace bulwark
