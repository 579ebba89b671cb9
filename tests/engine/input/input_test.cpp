/*
 * Feeds an Input by hand and checks what a game reads back: key and mouse edges, scrolling,
 * touches, axes, gyro and head angles. The tables for edges and touches hold one row per frame and
 * are played in the order begin_frame(), feed, read. Their rows share one Input, so each row
 * builds on what the earlier ones left behind. The last fixture offers an Input to a world, where
 * a HeadTracker puts the head angles on its object's transform.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/head_tracker.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

// The last value is a tap shorter than a frame. The timeline expects both edges for it although
// the key is no longer held, so that a quick tap is not lost.
enum class Feed { none, press, release, press_and_release };

// Serves as a row of the timeline and as a reading taken from an Input. In a reading the feed is
// just set to none and is not compared.
struct EdgeFrame {
    Feed feed;
    bool held;
    bool down;
    bool up;
};

// One frame per row: what is fed after begin_frame(), then what the game must read.
const EdgeFrame kEdgeTimeline[] = {
    {Feed::none, false, false, false},
    {Feed::press, true, true, false},
    {Feed::none, true, false, false},
    {Feed::press, true, false, false},  // key repeat: no second edge
    {Feed::none, true, false, false},
    {Feed::release, false, false, true},
    {Feed::none, false, false, false},
    {Feed::release, false, false, false},  // nothing to release
    {Feed::press_and_release, false, true, true},
    {Feed::none, false, false, false},
};

// Puts keys and mouse buttons behind the same three calls, so that one timeline holds both to the
// same rules.
struct EdgeSource {
    const char* name;
    std::function<void(Input&)> press;
    std::function<void(Input&)> release;
    std::function<EdgeFrame(const Input&)> read;
};

TEST(InputEdges, PressIsDownOneFrameHeldUntilReleaseAndUpOneFrame) {
    const EdgeSource sources[] = {
        {"key", [](Input& in) { in.key_press("space"); },
         [](Input& in) { in.key_release("space"); },
         [](const Input& in) {
             return EdgeFrame{Feed::none, in.key_held("space"), in.key_down("space"),
                              in.key_up("space")};
         }},
        {"mouse button", [](Input& in) { in.mouse_press(1); },
         [](Input& in) { in.mouse_release(1); },
         [](const Input& in) {
             return EdgeFrame{Feed::none, in.mouse_button_held(1), in.mouse_button_down(1),
                              in.mouse_button_up(1)};
         }},
    };
    for (const EdgeSource& source : sources) {
        // New for each source but kept through all its rows: the second press counts as a repeat
        // only because the first is still held.
        Input input;
        int frame = 0;
        for (const EdgeFrame& expected : kEdgeTimeline) {
            SCOPED_TRACE(std::string(source.name) + " frame " + std::to_string(frame++));
            input.begin_frame();
            if (expected.feed == Feed::press || expected.feed == Feed::press_and_release) {
                source.press(input);
            }
            // Not an else branch: a press_and_release row goes through both blocks, the press
            // first.
            if (expected.feed == Feed::release || expected.feed == Feed::press_and_release) {
                source.release(input);
            }
            EdgeFrame seen = source.read(input);
            EXPECT_EQ(seen.held, expected.held);
            EXPECT_EQ(seen.down, expected.down);
            EXPECT_EQ(seen.up, expected.up);
        }
    }
}

TEST(InputKeys, NamesAreCaseBlindAndKeysIndependent) {
    Input input;
    input.begin_frame();
    input.key_press("Escape");
    input.key_press("a");
    EXPECT_TRUE(input.key_down("escape"));
    EXPECT_TRUE(input.key_held("ESCAPE"));
    input.begin_frame();
    // Pressed as "Escape" and released as "escape"; if these were two keys, the release would have
    // nothing to end and give no edge.
    input.key_release("escape");
    EXPECT_TRUE(input.key_up("Escape"));
    EXPECT_TRUE(input.key_held("a"));
    EXPECT_FALSE(input.key_held("space"));
    EXPECT_FALSE(input.key_up("a"));
}

TEST(InputMouse, OutOfRangeButtonsAreIgnoredAndScrollLastsAFrame) {
    Input input;
    input.begin_frame();
    // Neither 3 nor a negative number is a button here: the presses have no effect and reading
    // them gives false.
    input.mouse_press(3);
    input.mouse_press(-1);
    EXPECT_FALSE(input.mouse_button_held(3));
    EXPECT_FALSE(input.mouse_button_down(-1));
    input.mouse_move({100.0f, 20.0f});
    input.mouse_scroll({0.0f, 1.0f});
    input.mouse_scroll({0.0f, 2.0f});
    // Scrolling within a frame adds up, 1 + 2 = 3. The next begin_frame() clears it but leaves the
    // mouse position.
    EXPECT_EQ(input.mouse_scroll_delta(), Vec2(0.0f, 3.0f));
    input.begin_frame();
    EXPECT_EQ(input.mouse_scroll_delta(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(input.mouse_position(), Vec2(100.0f, 20.0f));
}

// What is fed in one frame and how the touch must look afterwards. In rows with a count of 0 the
// remaining fields are only filler, since there is no touch to compare.
struct TouchFrame {
    std::function<void(Input&)> feed;
    int count;  // touches present
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// Plays the rows on one Input and compares the first touch, so the rows have to feed touch id 7
// and no other. A wrong count ends the run before a touch is read.
void run_touch_timeline(const std::vector<TouchFrame>& frames) {
    Input input;
    int frame = 0;
    for (const TouchFrame& expected : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame++));
        input.begin_frame();
        expected.feed(input);
        ASSERT_EQ(input.touch_count(), expected.count);
        if (expected.count == 0) {
            continue;
        }
        Touch touch = input.touch(0);
        EXPECT_EQ(touch.id, 7);
        EXPECT_EQ(touch.phase, expected.phase);
        EXPECT_EQ(touch.position, expected.position);
        EXPECT_EQ(touch.delta, expected.delta);
    }
}

TEST(InputTouches, BeganMovedStationaryEndedThenGone) {
    // Deltas are the sums of the frame's moves: (15,10)-(10,10) + (20,12)-(15,10) = (10,2).
    run_touch_timeline({
        {[](Input& in) {
             in.touch_press(7, {10.0f, 10.0f});
         },
         1,
         TouchPhase::began,
         {10.0f, 10.0f},
         {0.0f, 0.0f}},
        {[](Input&) {}, 1, TouchPhase::stationary, {10.0f, 10.0f}, {0.0f, 0.0f}},
        {[](Input& in) {
             in.touch_move(7, {15.0f, 10.0f});
             in.touch_move(7, {20.0f, 12.0f});
         },
         1,
         TouchPhase::moved,
         {20.0f, 12.0f},
         {10.0f, 2.0f}},
        {[](Input&) {}, 1, TouchPhase::stationary, {20.0f, 12.0f}, {0.0f, 0.0f}},
        {[](Input& in) {
             // A release has a position too, and the way to it counts as movement: (21,12) -
             // (20,12) = (1,0).
             in.touch_release(7, {21.0f, 12.0f});
         },
         1,
         TouchPhase::ended,
         {21.0f, 12.0f},
         {1.0f, 0.0f}},
        {[](Input& in) {
             // The ended touch was dropped by this frame's begin_frame(), so a late move with its
             // id must not bring it back.
             in.touch_move(7, {30.0f, 30.0f});
         },
         0,
         TouchPhase::ended,
         {},
         {}},
    });
}

TEST(InputTouches, TouchReleasedInItsFirstFrameShowsBeganThenEnded) {
    run_touch_timeline({
        {[](Input& in) {
             in.touch_press(7, {5.0f, 5.0f});
             in.touch_move(7, {6.0f, 5.0f});
             // The first frame still shows the touch as began, and the end is put off to the next
             // frame so that a game sees both. The delta takes in the move and the release: (1,0)
             // + (0,3) = (1,3).
             in.touch_release(7, {6.0f, 8.0f});
         },
         1,
         TouchPhase::began,
         {6.0f, 8.0f},
         {1.0f, 3.0f}},
        {[](Input&) {}, 1, TouchPhase::ended, {6.0f, 8.0f}, {0.0f, 0.0f}},
        {[](Input&) {}, 0, TouchPhase::ended, {}, {}},
    });
}

TEST(InputTouches, CancelledTouchIsSeenOnceThenGone) {
    run_touch_timeline({
        {[](Input& in) {
             // A cancel gives no position, so the touch keeps (1,2) with no delta in the next row,
             // and is gone in the one after.
             in.touch_press(7, {1.0f, 2.0f});
         },
         1,
         TouchPhase::began,
         {1.0f, 2.0f},
         {0.0f, 0.0f}},
        {[](Input& in) { in.touch_cancel(7); },
         1,
         TouchPhase::cancelled,
         {1.0f, 2.0f},
         {0.0f, 0.0f}},
        {[](Input&) {}, 0, TouchPhase::ended, {}, {}},
    });
}

TEST(InputTouches, TouchesKeepPressOrderAndOutOfRangeGivesNoTouch) {
    Input input;
    input.begin_frame();
    input.touch_press(4, {1.0f, 1.0f});
    input.touch_press(2, {2.0f, 2.0f});
    // No touch 9 was pressed, so this move must not create one.
    input.touch_move(9, {3.0f, 3.0f});
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(0).id, 4);
    EXPECT_EQ(input.touch(1).id, 2);
    // An index outside the list gives a touch with id -1, which none of the touches fed here has.
    EXPECT_EQ(input.touch(2).id, -1);
    EXPECT_EQ(input.touch(-1).id, -1);
    input.begin_frame();
    input.touch_release(4, {1.0f, 1.0f});
    // A released touch still counts in the frame of its release. This call drops it, and touch 2
    // moves down from index 1 to 0.
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).id, 2);
}

TEST(InputAxes, ArrowsAndWasdGiveUnitAxesAndFedValuesAddClamped) {
    struct Case {
        std::vector<const char*> held;
        float fed_horizontal;
        float horizontal;
        float vertical;
    };
    // Two keys for the same side count once and opposite sides cancel: down, up and s give -1 + 1
    // = 0. The fed value is added and the sum held to -1..1, so right with 0.5 gives 1.5, cut to
    // 1, and left with 0.5 gives -0.5.
    const Case cases[] = {
        {{}, 0.0f, 0.0f, 0.0f},
        {{"right"}, 0.0f, 1.0f, 0.0f},
        {{"a"}, 0.0f, -1.0f, 0.0f},
        {{"left", "d"}, 0.0f, 0.0f, 0.0f},
        {{"right", "d"}, 0.0f, 1.0f, 0.0f},
        {{"w"}, 0.0f, 0.0f, 1.0f},
        {{"down", "up", "s"}, 0.0f, 0.0f, 0.0f},
        {{"s"}, 0.0f, 0.0f, -1.0f},
        {{}, 0.25f, 0.25f, 0.0f},
        {{}, -3.0f, -1.0f, 0.0f},
        {{"right"}, 0.5f, 1.0f, 0.0f},
        {{"left"}, 0.5f, -0.5f, 0.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index++));
        Input input;
        input.begin_frame();
        for (const char* key : c.held) {
            input.key_press(key);
        }
        input.set_axis("Horizontal", c.fed_horizontal);
        // Held keys and the fed axis value must both last into the next frame, unlike scrolling,
        // which is cleared here.
        input.begin_frame();
        EXPECT_EQ(input.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.axis("Vertical"), c.vertical);
    }
}

TEST(InputAxes, OtherAxesGiveTheirFedValue) {
    Input input;
    // An axis that has not been fed reads 0.
    EXPECT_EQ(input.axis("Mouse X"), 0.0f);
    input.set_axis("Mouse X", 0.75f);
    input.begin_frame();
    EXPECT_EQ(input.axis("Mouse X"), 0.75f);
}

TEST(InputGyro, AttitudeAndEnabledFlagAreKept) {
    Input input;
    EXPECT_FALSE(input.gyro_enabled());
    input.set_gyro_enabled(true);
    input.set_gyro_attitude(Quat(0.0f, 0.6f, 0.0f, 0.8f));
    input.begin_frame();
    EXPECT_TRUE(input.gyro_enabled());
    Quat q = input.gyro_attitude();
    EXPECT_EQ(q.y, 0.6f);
    EXPECT_EQ(q.w, 0.8f);
}

TEST(InputHead, AnglesAreKeptAndTurnsAddUp) {
    Input input;
    EXPECT_EQ(input.head_angles(), Vec3::zero());
    input.set_head_angles({10.0f, -20.0f, 0.0f});
    // Setting replaces the angles and turning adds to them, axis by axis: 10 - 5 = 5, -20 + 30 =
    // 10 and 0 + 2 = 2.
    input.turn_head({-5.0f, 30.0f, 2.0f});
    input.begin_frame();
    EXPECT_EQ(input.head_angles(), Vec3(5.0f, 10.0f, 2.0f));
}

class HeadTrackerTest : public bulwark::testing::WorldTest {
protected:
    // The world has to offer the Input before a test adds a HeadTracker, which uses it as soon as
    // it is enabled.
    HeadTrackerTest() { world.provide<Input>(&input); }
    Input input;
};

TEST_F(HeadTrackerTest, PutsTheHeadPoseOnItsObjectFromEnableOnAndEveryFrame) {
    SceneObject& head = world.create_object("head");
    head.transform().set_local_position({0.0f, 1.7f, 0.0f});
    input.set_head_angles({0.0f, 30.0f, 0.0f});
    head.add_component<HeadTracker>();
    // Read without a step in between: the pose is there from the moment the component is added,
    // not just from the next frame.
    EXPECT_EQ(head.transform().local_rotation(), Quat::euler(0.0f, 30.0f, 0.0f));

    input.set_head_angles({-12.0f, 5.0f, 0.0f});
    step();
    EXPECT_EQ(head.transform().local_rotation(), Quat::euler(-12.0f, 5.0f, 0.0f));
    // The tracker sets the rotation only, so the height of 1.7 given to the head stays.
    EXPECT_EQ(head.transform().local_position(), Vec3(0.0f, 1.7f, 0.0f));
}

}  // namespace
}  // namespace engine
