/*
 * Runs the character frame by frame in the battle world and checks its aiming, its chosen model,
 * the limits of its movement, its guns, its death and revival, the reset at the start of a level
 * and the lure on zombies. A test sets fields directly, lets a number of frames pass with step,
 * and reads the outcome from the character, the zombies or the scene. Messages are observed by a
 * component listening on the message centre; it needs a few frames to start before it is relied
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/joystick.h"
#include "battle/weapons/gun_base.h"
#include "core/message_types.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

// Writes the type of every bus message it receives.
class BusLog : public engine::Component, public IMessage {
    BULWARK_COMPONENT(BusLog)

public:
    // In order of arrival, so a test can check sequence and count together.
    std::vector<std::string> types;
    void message(const s_message& message) override { types.push_back(message.m_type); }

protected:
    // Registration waits for the component's start, so messages delivered before that are missed.
    // Tests step after creating it and then clear the list.
    void on_start() override { cmessage_center::instance()->add_handle(this); }
};

// Provides motionless zombies as targets, so that distances stay as placed.
class PlayerTest : public BattleTest {
protected:
    // A standing zombie (no target, so it does nothing itself) at the position.
    zombie& place_zombie(engine::Vec3 position, int hp) {
        // The hit points are written straight to the field, which lets a test place a zombie that
        // is already dead.
        engine::SceneObject& object =
            world.instantiate(*world.templates().get("unit/zombie_walker"));
        object.transform().set_position(position);
        auto& unit = *object.get_component<zombie>();
        unit.m_cur_hp = hp;
        return unit;
    }
    // Degrees about the vertical axis: 0 faces +z and 90 faces +x.
    float yaw(const unit_ex& unit) { return unit.transform().euler_angles().y; }
};

// The nearer zombie, at 5 on +z, is placed second, so picking the first one found would give a yaw
// of 90 instead of 0. Moving the stick towards +x then ends the firing and turns the character its
// way.
TEST_F(PlayerTest, StandingItFacesTheNearestLiveZombieAndFiresUntilTheStickMoves) {
    unit_ex& player = make_player();
    place_zombie(engine::Vec3(7.0f, 0.5f, 0.0f), 100);
    place_zombie(engine::Vec3(0.0f, 0.5f, 5.0f), 100);
    step();
    EXPECT_TRUE(player.m_fire);
    // Facing +z, the zombie at distance 5.
    EXPECT_NEAR(yaw(player), 0.0f, 0.01f);
    joystick& stick = world.create_object("stick").add_component<joystick>();
    player.m_move_joystick = &stick;
    stick.m_position = engine::Vec3(1.0f, 0.0f, 0.0f);
    // The stick's own frame runs first and resets a released stick: hold it.
    stick.m_mouse_down = true;
    step();
    EXPECT_FALSE(player.m_fire);
    EXPECT_NEAR(yaw(player), 90.0f, 0.01f);
}

class CharacterModelTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

// The character dialog offers three heads; whichever is chosen, its model and no other shows.
TEST_P(CharacterModelTest, TheChosenCharactersModelAloneIsShown) {
    // Set before the character is made, so that the choice is there when it sets up its models.
    prefs->set_int("select_character", GetParam());
    unit_ex& player = make_player();
    ASSERT_EQ(player.m_units.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(player.m_units[k]) << k;
        // Checks visibility through the parents too, as a model under a hidden parent would not
        // show.
        EXPECT_EQ(player.m_units[k]->active_in_hierarchy(), k == GetParam()) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Heads, CharacterModelTest, ::testing::Values(0, 1, 2));

// The zombie stands only 3 units ahead, so only its lack of hit points can keep it from being a
// target. Firing is switched on beforehand to prove that the frame switches it off. The same frame
// brings the -5 hit points up to 0.
TEST_F(PlayerTest, AZombieWithNoHitPointsIsNeverAimedAt) {
    unit_ex& player = make_player();
    zombie& dead = place_zombie(engine::Vec3(0.0f, 0.5f, 3.0f), -5);
    player.m_fire = true;
    step();
    EXPECT_FALSE(player.m_fire);
    EXPECT_EQ(dead.m_cur_hp, 0);
}

// A position forced on the character and the one expected a single frame later.
struct RectCase {
    engine::Vec3 pushed_to;
    engine::Vec3 kept_at;
};

void PrintTo(const RectCase& c, std::ostream* out) {
    *out << "pushed to " << c.pushed_to.x << ", " << c.pushed_to.y << ", " << c.pushed_to.z;
}

// Each axis is limited on its own: a push to x 8, z -6 ends in the corner at x 6, z -4. The last
// case, x 5, z 19, lies inside and must not move.
class PlayerRectTest : public PlayerTest, public ::testing::WithParamInterface<RectCase> {};

// The rectangle of the configuration: x 6 either side, z up to 20 forward and 4 back.
TEST_P(PlayerRectTest, APushOutOfTheRectangleIsUndoneInTheSameFrame) {
    unit_ex& player = make_player();
    player.transform().set_position(GetParam().pushed_to);
    step();
    EXPECT_TRUE(player.transform().position() == GetParam().kept_at)
        << player.transform().position().x << " " << player.transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(Edges, PlayerRectTest,
                         ::testing::Values(RectCase{{7.5f, 0.5f, 0.0f}, {6.0f, 0.5f, 0.0f}},
                                           RectCase{{-9.0f, 0.5f, 2.0f}, {-6.0f, 0.5f, 2.0f}},
                                           RectCase{{0.0f, 0.5f, 21.0f}, {0.0f, 0.5f, 20.0f}},
                                           RectCase{{0.0f, 0.5f, -4.5f}, {0.0f, 0.5f, -4.0f}},
                                           RectCase{{8.0f, 0.5f, -6.0f}, {6.0f, 0.5f, -4.0f}},
                                           RectCase{{5.0f, 0.5f, 19.0f}, {5.0f, 0.5f, 19.0f}}));

// Gun ids index the back models directly, so gun 3 needs four entries, 0 to 3. The gun in hand
// must be hidden on the back and appear there once another is taken. Gun 1 can be taken without
// being listed as bought.
TEST_F(PlayerTest, ABigGunBoughtThisLevelGoesInHandAndOnTheBackWhenThePistolIsTaken) {
    unit_ex& player = make_player();
    std::vector<engine::Ref<engine::SceneObject>> backs;
    for (int i = 0; i < 4; ++i) {
        backs.emplace_back(&player.object().create_child("back_" + std::to_string(i)));
    }
    player.m_bak_guns = backs;
    game->m_Paid_gun = {3};
    player.set_gun(3);
    engine::SceneObject& guns = *player.m_gun_base;
    EXPECT_TRUE(guns.find_child("sniper")->active_self());
    EXPECT_FALSE(guns.find_child("handgun")->active_self());
    EXPECT_EQ(player.m_gun_id, 3);
    EXPECT_FALSE(backs[3]->active_self());
    player.set_gun(1);
    EXPECT_TRUE(guns.find_child("handgun")->active_self());
    EXPECT_FALSE(guns.find_child("sniper")->active_self());
    EXPECT_TRUE(backs[3]->active_self());
    EXPECT_FALSE(backs[1]->active_self());
    EXPECT_EQ(player.get_select_gun(), guns.find_child("handgun")->get_component<gun_base>());
}

TEST_F(PlayerTest, AGunNotBoughtChangesNothingAndPostsNothing) {
    unit_ex& player = make_player();
    player.set_gun(1);
    auto& bus_log = world.create_object("log").add_component<BusLog>();
    // Lets the log start and messages from the first set_gun pass, so that the list cleared next
    // stays empty unless the refused gun posts something.
    step(2);
    bus_log.types.clear();
    player.set_gun(2);
    step(2);
    EXPECT_TRUE(player.m_gun_base->find_child("handgun")->active_self());
    EXPECT_FALSE(player.m_gun_base->find_child("shotgun")->active_self());
    EXPECT_TRUE(bus_log.types.empty());
    // The same call succeeds once gun 2 is listed as bought, and posts exactly one message.
    game->m_Paid_gun = {2};
    player.set_gun(2);
    step(2);
    EXPECT_EQ(bus_log.types, (std::vector<std::string>{"set_player_gun"}));
}

TEST_F(PlayerTest, DeathPostsItsThreeMessagesOnceHoweverLongItLasts) {
    unit_ex& player = make_player();
    auto& bus_log = world.create_object("log").add_component<BusLog>();
    step(2);
    bus_log.types.clear();
    // More than the 200 hit points of the character, so one blow kills. The 30 frames that follow
    // would show any message repeated while it lies dead.
    player.cost_hp(500, false, false);
    step(30);
    EXPECT_TRUE(player.m_is_die);
    EXPECT_EQ(bus_log.types, (std::vector<std::string>{"end_fire", "hide_battle_ui", "game_over"}));
    auto revive = make_message(msg::revive_player);
    cmessage_center::post(revive);
    step(2);
    EXPECT_FALSE(player.m_is_die);
    EXPECT_EQ(player.m_cur_hp, 200);
}

// Each field first gets a value other than its expected one, so no check can pass by chance.
TEST_F(PlayerTest, InitResetsTheLevelStateAndPlacesTheCharacter) {
    unit_ex& player = make_player(engine::Vec3(3.0f, 0.5f, 3.0f));
    player.m_grenade_num = 4;
    player.m_addition_hp = 30;
    player.m_lv_speed = 50.0f;
    player.m_cur_hp = 12;
    game->m_activeProps = {{1, 3}};
    player.init();
    EXPECT_EQ(player.m_grenade_num, 0);
    EXPECT_EQ(player.m_addition_hp, 0);
    EXPECT_EQ(player.m_cur_hp, 200);
    EXPECT_FLOAT_EQ(player._speed, 4.0f);
    EXPECT_FLOAT_EQ(player.m_fire_range, 10.0f);
    EXPECT_TRUE(game->m_activeProps.empty());
    EXPECT_TRUE(player.transform().position() == engine::Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(player.m_exps, (std::vector<int>{100, 250}));
    EXPECT_EQ(game->m_already_gun, 1);
}

// The lure runs every 0.5 s: a zombie inside the range starts tracking at the first run.
TEST_F(PlayerTest, TheLureMakesAZombieInRangeTrackTheCharacter) {
    make_player();
    zombie& near = place_zombie(engine::Vec3(0.0f, 0.5f, 5.0f), 100);
    near.m_track_range = 6.0f;
    // 25 frames at 60 a second are about 0.42 s, before the first run at 0.5 s; ten more make 0.58
    // s, just past it. The zombie is 5 units away, within its track range of 6.
    step(25);
    EXPECT_FLOAT_EQ(near.m_track_time, 0.0f);
    step(10);
    // Lured within the last ten frames, then counting down while it walks.
    EXPECT_GT(near.m_track_time, zombie::kTrackSeconds - 10.0f / 60.0f);
    EXPECT_EQ(near.m_target.get(), game->m_player.get());
    EXPECT_TRUE(near.object().find_child("SI")->active_self());
}

}  // namespace
}  // namespace bulwark
