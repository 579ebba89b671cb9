/*
 * Checks how window events in SDL's terms become engine input. The first tests put free functions
 * through tables: coordinates, key names and mouse button numbers. The fixture then joins a real
 * engine::Input to an InputFeeder, so events go in through the feeder and every expectation but
 * one reads the result back from the input. Positions depend on the window size and area set
 * beforehand, and presses and releases last one frame, so tests call frame() between events that
 * belong to different frames.
 */
#include "app/view/input_feeder.h"

#include <gtest/gtest.h>

#include <string>

namespace bulwark::view {
namespace {

TEST(WindowToScreen, FlipsYAndScalesPointsToPixels) {
    struct Case {
        float x, y;
        int ww, wh, dw, dh;
        engine::Vec2 expected;
    };
    // Screen y = drawable height - window y * (drawable / window); x scales the same way.
    const Case cases[] = {
        {0.0f, 0.0f, 1280, 720, 1280, 720, {0.0f, 720.0f}},       // top-left corner
        {0.0f, 720.0f, 1280, 720, 1280, 720, {0.0f, 0.0f}},       // bottom-left corner
        {100.0f, 20.0f, 1280, 720, 1280, 720, {100.0f, 700.0f}},  //
        {100.0f, 20.0f, 640, 360, 1280, 720, {200.0f, 680.0f}},   // two pixels per point
    };
    for (const Case& c : cases) {
        // In the last row the drawable has twice the window's size, so y = 720 - 20 * 2 = 680 and
        // x = 100 * 2 = 200. The factors 1 and 2 are exact in floats, which allows an exact
        // comparison.
        EXPECT_EQ(window_to_screen(c.x, c.y, c.ww, c.wh, c.dw, c.dh), c.expected)
            << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
    }
}

TEST(EngineKeyName, IsSdlsNameInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Escape", "escape"}, {"Space", "space"},           {"A", "a"}, {"Left", "left"},
        {"Return", "return"}, {"Left Shift", "left shift"}, {"", ""},
    };
    for (const auto& [sdl, engine_name] : cases) {
        EXPECT_EQ(engine_key_name(sdl), engine_name) << sdl;
    }
}

TEST(EngineMouseButton, MapsLeftRightMiddleAndRejectsTheRest) {
    // SDL numbers left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
    const std::pair<int, int> cases[] = {{1, 0}, {3, 1}, {2, 2}, {4, -1}, {0, -1}};
    // -1 means that no engine button matches: 4 lies past the three mapped buttons and 0 below the
    // first.
    for (const auto& [sdl, expected] : cases) {
        EXPECT_EQ(engine_mouse_button(sdl), expected) << sdl;
    }
}

class FeederTest : public ::testing::Test {
protected:
    // One pixel per point, so in the tests that keep this size a window y of 20 simply becomes 720
    // - 20 = 700.
    FeederTest() { feeder.set_window_size(1280, 720, 1280, 720); }

    // Ends the current frame's presses and releases; without it a press and its release would
    // count as the same frame.
    void frame() { input.begin_frame(); }

    // Declared before the feeder, which takes a reference to it on construction; members are built
    // in this order.
    engine::Input input;
    InputFeeder feeder{input};
};

TEST_F(FeederTest, LeftButtonIsTheFirstTouchThroughPressDragAndRelease) {
    feeder.mouse_button(1, true, 100.0f, 20.0f);
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).id, InputFeeder::mouse_touch_id);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::began);
    EXPECT_EQ(input.touch(0).position, engine::Vec2(100.0f, 700.0f));
    EXPECT_TRUE(input.mouse_button_down(0));

    frame();
    // With the button held, one motion moves both the touch and the pointer: 720 - 60 = 660 for
    // each.
    feeder.mouse_motion(130.0f, 60.0f);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::moved);
    EXPECT_EQ(input.touch(0).position, engine::Vec2(130.0f, 660.0f));
    EXPECT_EQ(input.mouse_position(), engine::Vec2(130.0f, 660.0f));

    frame();
    feeder.mouse_button(1, false, 130.0f, 60.0f);
    // The ended touch can still be read in the frame of the release; the next begin_frame removes
    // it.
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::ended);
    EXPECT_TRUE(input.mouse_button_up(0));
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(FeederTest, MotionWithoutAPressMovesOnlyThePointer) {
    feeder.mouse_motion(10.0f, 10.0f);
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_EQ(input.mouse_position(), engine::Vec2(10.0f, 710.0f));
}

TEST_F(FeederTest, RightButtonIsAMouseButtonButNoTouch) {
    feeder.mouse_button(3, true, 10.0f, 10.0f);
    EXPECT_TRUE(input.mouse_button_down(1));
    EXPECT_EQ(input.touch_count(), 0);
}

// A 1280x400 window shows the game in a centred 711x400 area.
TEST_F(FeederTest, PositionsCountFromTheLetterboxedAreaAndAPressBesideItTouchesNothing) {
    feeder.set_window_size(1280, 400, 1280, 400);
    feeder.set_area(letterbox(1280, 400));
    // The left bar ends at x = 284, so a press at 100 falls beside the game. It must not leave the
    // button held either.
    feeder.mouse_button(1, true, 100.0f, 200.0f);
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(input.mouse_button_held(0));
    feeder.mouse_button(1, true, 640.0f, 100.0f);
    ASSERT_EQ(input.touch_count(), 1);
    // x counts from the area's left edge, 640 - 284 = 356, and y from its bottom, 400 - 100 = 300.
    EXPECT_EQ(input.touch(0).position, engine::Vec2(640.0f - 284.0f, 300.0f));
}

TEST(FullscreenToggle, IsF11OrAltEnter) {
    // The second argument tells whether Alt is held. F11 needs no Alt, while both Enter keys do.
    EXPECT_TRUE(is_fullscreen_toggle("F11", false));
    EXPECT_TRUE(is_fullscreen_toggle("Return", true));
    EXPECT_TRUE(is_fullscreen_toggle("Keypad Enter", true));
    EXPECT_FALSE(is_fullscreen_toggle("Return", false));
    EXPECT_FALSE(is_fullscreen_toggle("F10", true));
}

TEST_F(FeederTest, KeysGoByTheirEngineNames) {
    feeder.key("Escape", true);
    EXPECT_TRUE(input.key_down("escape"));
    frame();
    feeder.key("Escape", false);
    EXPECT_TRUE(input.key_up("escape"));
}

TEST_F(FeederTest, LosingFocusLetsGoOfEverythingHeld) {
    feeder.mouse_button(1, true, 10.0f, 10.0f);
    feeder.key("A", true);
    // Puts the presses in an earlier frame, so the releases seen below come from focus_lost alone.
    frame();
    feeder.focus_lost();
    // Cancelled, not ended, so that a reader of touches can tell lost focus from a finger lifted
    // on purpose.
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::cancelled);
    EXPECT_TRUE(input.mouse_button_up(0));
    EXPECT_TRUE(input.key_up("a"));
    EXPECT_FALSE(feeder.touching());
}

TEST_F(FeederTest, MouseMotionWithShiftHeldTurnsTheHeadAndPlainMotionDoesNot) {
    feeder.mouse_motion(100.0f, 100.0f);
    feeder.mouse_motion(140.0f, 100.0f);  // no key: the pointer only
    EXPECT_EQ(input.head_angles(), engine::Vec3::zero());

    feeder.key("Left Shift", true);
    // The turn is measured from the last motion, (140, 100), although no key was held then: 180 -
    // 140 = 40 and 60 - 100 = -40. Up gives a negative pitch and right a positive yaw.
    feeder.mouse_motion(180.0f, 60.0f);  // 40 right, 40 up on the screen
    const float turn = 40.0f * InputFeeder::head_degrees_per_pixel;
    EXPECT_EQ(input.head_angles(), engine::Vec3(-turn, turn, 0.0f));

    // x stays at 180, so only the pitch changes, and it stops exactly at the positive limit.
    feeder.mouse_motion(180.0f, 6000.0f);  // far down: the pitch stops at its limit
    EXPECT_EQ(input.head_angles().x, InputFeeder::head_pitch_limit);

    feeder.key("Left Shift", false);
    feeder.mouse_motion(400.0f, 300.0f);
    // Letting go of the key keeps the angle reached; later motion neither adds to it nor resets
    // it.
    EXPECT_EQ(input.head_angles().y, turn);
}

TEST_F(FeederTest, MouseMotionWithCtrlHeldTurnsTheGyroscopeOnly) {
    feeder.mouse_motion(100.0f, 100.0f);
    feeder.key("Left Ctrl", true);
    feeder.mouse_motion(140.0f, 100.0f);  // 40 to the right: a turn about the vertical
    const float turn = 40.0f * InputFeeder::head_degrees_per_pixel;
    // The angle is recovered from a quaternion, which costs some precision, hence the tolerance.
    EXPECT_NEAR(input.gyro_attitude().euler_angles().y, turn, 1e-3f);
    EXPECT_EQ(input.head_angles(), engine::Vec3::zero());
    feeder.key("Left Ctrl", false);
    feeder.mouse_motion(400.0f, 300.0f);
    EXPECT_NEAR(input.gyro_attitude().euler_angles().y, turn, 1e-3f);
}

}  // namespace
}  // namespace bulwark::view
