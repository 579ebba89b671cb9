#include <gtest/gtest.h>

#include <filesystem>

#include "battle/joystick.h"
#include "battle/units/unit_ex.h"
#include "content/battle/battle_content.h"
#include "content/start_scene.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_label.h"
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

}  // namespace
}  // namespace bulwark
