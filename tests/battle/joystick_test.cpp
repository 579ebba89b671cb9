#include <gtest/gtest.h>

#include <vector>

#include "battle/joystick.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

// A stick resting at (160, 160) in a HUD whose units are screen pixels (layout width equal to
// the screen width), with the intermission group beside it.
class JoystickTest : public BattleTest {
protected:
    void SetUp() override {
        game->m_ui_layout_width = static_cast<float>(device.screen_width());
        engine::SceneObject& hud = world.create_object("hud");
        upgrade = &hud.create_child("intermission").create_child("UpLevelBackground");
        engine::SceneObject& object = hud.create_child("joystick");
        mt = &object.create_child("MT");
        engine::SceneObject& rest = object.create_child("offset");
        rest.transform().set_local_position(kRest);
        knob = &object.create_child("left");
        ring = &object.create_child("base");
        stick = &object.add_component<joystick>();
        stick->m_offset = &rest;
        stick->m_base = ring;
        step();
    }
    void press_at(engine::Vec2 p) {
        stick->down();
        input.touch_press(0, p);
        step();
    }
    engine::Vec3 knob_at() const { return knob->transform().local_position(); }

    const engine::Vec3 kRest{160.0f, 160.0f, 0.0f};
    joystick* stick = nullptr;
    engine::SceneObject* knob = nullptr;
    engine::SceneObject* ring = nullptr;
    engine::SceneObject* mt = nullptr;
    engine::SceneObject* upgrade = nullptr;
};

TEST_F(JoystickTest, AFingerThatLandsAndStaysGivesNoDirection) {
    press_at(engine::Vec2(400.0f, 300.0f));
    step(5);
    EXPECT_TRUE(stick->m_position == engine::Vec3::zero());
    EXPECT_TRUE(knob_at() == engine::Vec3(400.0f, 300.0f, 0.0f));
    EXPECT_TRUE(ring->transform().local_position() == engine::Vec3(400.0f, 300.0f, 0.0f));
}

struct MoveCase {
    engine::Vec2 finger;
    engine::Vec3 direction;
    engine::Vec3 knob;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << "finger at " << c.finger.x << ", " << c.finger.y;
}

class JoystickMoveTest : public JoystickTest, public ::testing::WithParamInterface<MoveCase> {};

// Centre (400, 300), radius 2: any offset gives a unit direction, the knob travels at most 2.
TEST_P(JoystickMoveTest, TheDirectionIsAUnitVectorAndTheKnobStaysWithinTheRadius) {
    press_at(engine::Vec2(400.0f, 300.0f));
    input.touch_move(0, GetParam().finger);
    step();
    EXPECT_TRUE(stick->m_position == GetParam().direction);
    EXPECT_TRUE(knob_at() == GetParam().knob) << knob_at().x << " " << knob_at().y;
    EXPECT_TRUE(ring->transform().local_position() == engine::Vec3(400.0f, 300.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoystickMoveTest,
    ::testing::Values(MoveCase{{400.5f, 300.0f}, {1.0f, 0.0f, 0.0f}, {400.5f, 300.0f, 0.0f}},
                      MoveCase{{410.0f, 300.0f}, {1.0f, 0.0f, 0.0f}, {402.0f, 300.0f, 0.0f}},
                      // (3, 4) / 5, the knob at 2 along it.
                      MoveCase{{403.0f, 304.0f}, {0.6f, 0.8f, 0.0f}, {401.2f, 301.6f, 0.0f}},
                      MoveCase{{400.0f, 299.0f}, {0.0f, -1.0f, 0.0f}, {400.0f, 299.0f, 0.0f}}));

TEST_F(JoystickTest, WithTwoTouchesTheSecondInIndexOrderDecides) {
    stick->down();
    input.touch_press(0, engine::Vec2(400.0f, 300.0f));
    input.touch_press(1, engine::Vec2(400.0f, 310.0f));
    step();
    EXPECT_TRUE(stick->m_position == engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(knob_at() == engine::Vec3(400.0f, 302.0f, 0.0f));
}

TEST_F(JoystickTest, HoldingHidesTheTwoGroupsAndReleasingShowsThemEvenIfHiddenBefore) {
    EXPECT_TRUE(knob_at() == kRest);
    upgrade->set_active(false);
    press_at(engine::Vec2(400.0f, 300.0f));
    EXPECT_FALSE(mt->active_self());
    EXPECT_FALSE(upgrade->active_self());
    input.touch_move(0, engine::Vec2(420.0f, 300.0f));
    step();
    stick->up();
    input.touch_release(0, engine::Vec2(420.0f, 300.0f));
    step();
    EXPECT_TRUE(mt->active_self());
    EXPECT_TRUE(upgrade->active_self());
    EXPECT_TRUE(stick->m_position == engine::Vec3::zero());
    EXPECT_TRUE(knob_at() == kRest);
    EXPECT_TRUE(ring->transform().local_position() == kRest);
    // The next press starts a new centre under the finger.
    input.begin_frame();
    press_at(engine::Vec2(100.0f, 100.0f));
    input.touch_move(0, engine::Vec2(100.0f, 90.0f));
    step();
    EXPECT_TRUE(stick->m_position == engine::Vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(JoystickTest, DisablingZeroesTheOutputAndEnablingForgetsThePress) {
    press_at(engine::Vec2(400.0f, 300.0f));
    input.touch_move(0, engine::Vec2(420.0f, 300.0f));
    step();
    ASSERT_FALSE(stick->m_position == engine::Vec3::zero());
    stick->set_enabled(false);
    EXPECT_TRUE(stick->m_position == engine::Vec3::zero());
    stick->set_enabled(true);
    EXPECT_FALSE(stick->m_mouse_down);
}

// The character walks along world x for stick x and world z for stick y, at full speed.
TEST_F(JoystickTest, TheCharacterWalksAlongTheSticksDirection) {
    unit_ex& player = make_player();
    player.m_move_joystick = stick;
    press_at(engine::Vec2(400.0f, 300.0f));
    input.touch_move(0, engine::Vec2(400.0f, 301.0f));
    step(30);
    // Speed 4 for 30 frames of 1/60 s after the press set the centre: 2 along +z.
    EXPECT_NEAR(player.transform().position().z, 2.0f, 0.001f);
    EXPECT_NEAR(player.transform().position().x, 0.0f, 0.001f);
}

// The keyboard is the desktop's second finger: held keys hold the stick their way.
TEST_F(JoystickTest, HeldMovementKeysHoldTheStickAsAFingerPushedTheirWayWould) {
    struct KeyCase {
        std::vector<const char*> keys;
        engine::Vec3 direction;
    };
    const float d = 0.70710677f;
    for (const KeyCase& c : std::vector<KeyCase>{{{"w"}, {0.0f, 1.0f, 0.0f}},
                                                 {{"down"}, {0.0f, -1.0f, 0.0f}},
                                                 {{"a"}, {-1.0f, 0.0f, 0.0f}},
                                                 {{"right"}, {1.0f, 0.0f, 0.0f}},
                                                 {{"w", "d"}, {d, d, 0.0f}},
                                                 {{"w", "s", "left"}, {-1.0f, 0.0f, 0.0f}}}) {
        for (const char* key : c.keys) {
            input.key_press(key);
        }
        step(2);
        EXPECT_TRUE(stick->m_position == c.direction) << c.keys[0];
        EXPECT_TRUE(knob_at() == kRest + c.direction * stick->m_radius) << c.keys[0];
        EXPECT_TRUE(ring->transform().local_position() == kRest);
        EXPECT_FALSE(mt->active_self());
        EXPECT_FALSE(upgrade->active_self());
        for (const char* key : c.keys) {
            input.key_release(key);
        }
        step();
        EXPECT_TRUE(stick->m_position == engine::Vec3::zero());
        EXPECT_TRUE(knob_at() == kRest);
        EXPECT_TRUE(mt->active_self());
        EXPECT_TRUE(upgrade->active_self());
    }
}

TEST_F(JoystickTest, DisablingWhileTheKeysHoldItShowsTheGroupsAgain) {
    input.key_press("w");
    step();
    ASSERT_FALSE(mt->active_self());
    stick->set_enabled(false);
    EXPECT_TRUE(mt->active_self());
    EXPECT_TRUE(upgrade->active_self());
    EXPECT_TRUE(stick->m_position == engine::Vec3::zero());
}

TEST_F(JoystickTest, AFingerOnTheStickTakesOverFromTheKeys) {
    input.key_press("d");
    step();
    ASSERT_TRUE(stick->m_position == engine::Vec3(1.0f, 0.0f, 0.0f));
    press_at(engine::Vec2(400.0f, 300.0f));
    input.touch_move(0, engine::Vec2(400.0f, 290.0f));
    step();
    EXPECT_TRUE(stick->m_position == engine::Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_TRUE(ring->transform().local_position() == engine::Vec3(400.0f, 300.0f, 0.0f));
}

TEST_F(JoystickTest, AHeldWWalksTheCharacterAsAHeldStickDoes) {
    unit_ex& player = make_player();
    player.m_move_joystick = stick;
    input.key_press("w");
    step(30);
    // The same 2 along +z as a finger held up on the stick for 30 frames.
    EXPECT_NEAR(player.transform().position().z, 2.0f, 0.001f);
    EXPECT_NEAR(player.transform().position().x, 0.0f, 0.001f);
    input.key_release("w");
    step(2);
    EXPECT_NEAR(player.transform().position().z, 2.0f, 0.001f);
}

}  // namespace
}  // namespace bulwark
