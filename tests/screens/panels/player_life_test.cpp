#include <gtest/gtest.h>

#include <string>

#include "engine/services/lives.h"
#include "engine/ui/ui_label.h"
#include "screens/player_life.h"
#include "tests/screens/panels/panels_fixture.h"

namespace bulwark {
namespace {

// The lives panel among the game state's handlers, told by the lives manager through bindings
// as the scene sets them. Lives refill one every 30 minutes.
class PlayerLifeTest : public testing::PanelsTest {
protected:
    void SetUp() override {
        start_game();
        lives = &world.create_object("lives").add_component<engine::LivesManager>();
        game->m_LivesManager = lives;
        engine::SceneObject& object = world.create_object("player_life");
        object.set_active(false);
        panel = &object.add_component<player_life>();
        panel->m_life = &object.create_child("life");
        life_text = &panel->m_life->create_child("Label").add_component<engine::UiLabel>();
        panel->m_time = &object.create_child("time");
        time_text = &panel->m_time->add_component<engine::UiLabel>();
        panel->m_gold = &object.create_child("gold").add_component<engine::UiLabel>();
        lives->bind_lives_changed(object, "OnLivesChanged");
        lives->bind_time_changed(object, "OnTimeToNextLifeChanged");
        game->m_messages.emplace_back(&object);
        game->m_gold = 75;
        step();
    }

    engine::LivesManager* lives = nullptr;
    player_life* panel = nullptr;
    engine::UiLabel* life_text = nullptr;
    engine::UiLabel* time_text = nullptr;
};

// Spending a life from full starts the 30-minute timer: 1,800 s read 30:00. Each notification
// writes its own text, also while the panel is hidden.
TEST_F(PlayerLifeTest, EachNotificationWritesItsOwnText) {
    ASSERT_TRUE(lives->consume_life());
    EXPECT_EQ(life_text->text(), "4");
    EXPECT_EQ(time_text->text(), "30:00");
    lives->fill_lives();
    EXPECT_EQ(life_text->text(), "5");
    EXPECT_EQ(time_text->text(), "Full");
}

TEST_F(PlayerLifeTest, ShowingThePanelWritesTheLivesTheTimeAndTheGold) {
    lives->consume_life();
    lives->consume_life();
    life_text->set_text("");
    time_text->set_text("");
    post("show_player_life");
    step();
    EXPECT_TRUE(panel->object().active_self());
    EXPECT_EQ(life_text->text(), "3");
    EXPECT_EQ(time_text->text(), "30:00");
    EXPECT_EQ(panel->m_gold->text(), "75");
    game->add_gold(5);
    step();
    EXPECT_EQ(panel->m_gold->text(), "80");
    post("hide_player_life");
    step();
    EXPECT_FALSE(panel->object().active_self());
}

// The button posts the type the game state answers by filling the lives.
TEST_F(PlayerLifeTest, TheAddLifeButtonFillsTheLives) {
    lives->consume_life();
    panel->call("add_life");
    step(2);
    EXPECT_EQ(received("add_live").size(), 1u);
    EXPECT_EQ(lives->lives(), 5);
    EXPECT_EQ(life_text->text(), "5");
    EXPECT_EQ(time_text->text(), "Full");
}

}  // namespace
}  // namespace bulwark
