/*
 * Feeds touches and keys through UI frames to an on-screen stick, a character controller and a
 * script that sends an agent to a target. The stick tests drag the thumb and compare its place
 * with the value the stick reports. The player tests write that value directly, so they do not
 * depend on dragging, and read the speed and direction the player asks for. The stick and player
 * fixtures run an idle frame after building their objects, before a test acts on them.
 */
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/camera.h"
#include "samples/locomotion/locomotion_player.h"
#include "samples/locomotion/mode_select.h"
#include "samples/locomotion/orlo_joystick.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// A stick whose base sits at the root's origin: layout (x, y) is screen (x + 640, y + 360).
class OrloJoystickTest : public UiTest {
protected:
    // The thumb is a child of the base, so its local position is its offset from the centre. The
    // drag threshold is lowered to 0.5 because some tests drag by as little as 1 unit, which must
    // still count as a drag.
    OrloJoystickTest() {
        engine::SceneObject& base = world.create_object("base", &root_object);
        engine::SceneObject& thumb = button("thumb", {0.0f, 0.0f}, {100.0f, 100.0f}, 1, &base);
        stick = &thumb.add_component<OrloJoystick>();
        stick->radius = 2.0f;
        events().set_drag_threshold(0.5f);
        idle_frame();
    }
    // Press and move go in separate frames, so the drag starts from a press at the centre. The
    // finger stays down afterwards; a test that needs a release sends it itself.
    void drag_to(Vec2 layout) {
        frame([](engine::Input& in) { in.touch_press(0, screen_of({0.0f, 0.0f})); });
        frame([&](engine::Input& in) { in.touch_move(0, screen_of(layout)); });
    }
    Vec3 thumb_at() const { return stick->transform().local_position(); }
    OrloJoystick* stick = nullptr;
};

// A drag of 3 is cut to the radius of 2, and the reported position is the offset divided by the
// radius: 2 / 2 = 1.
TEST_F(OrloJoystickTest, TheThumbStopsAtTheRadiusInTheDirectionOfTheDrag) {
    drag_to({3.0f, 0.0f});
    EXPECT_NEAR(thumb_at().x, 2.0f, 1e-4f);
    EXPECT_NEAR(thumb_at().y, 0.0f, 1e-4f);
    EXPECT_NEAR(stick->position.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->position.x, 1.0f, 1e-4f);
}

TEST_F(OrloJoystickTest, InsideTheRadiusThePositionIsTheShareOfIt) {
    drag_to({0.0f, -1.0f});
    EXPECT_NEAR(stick->position.x, 0.0f, 1e-4f);
    // Half the radius downwards: -1 / 2 = -0.5.
    EXPECT_NEAR(stick->position.y, -0.5f, 1e-4f);
}

TEST_F(OrloJoystickTest, ScaleWeighsTheDragPerAxis) {
    // A zero in x removes that axis from the drag, so (1, 1) moves the thumb to (0, 1).
    stick->scale = {0.0f, 1.0f, 1.0f};
    drag_to({1.0f, 1.0f});
    EXPECT_NEAR(thumb_at().x, 0.0f, 1e-4f);
    EXPECT_NEAR(thumb_at().y, 1.0f, 1e-4f);
}

TEST_F(OrloJoystickTest, ReleasingReturnsTheThumbAtOnce) {
    drag_to({1.0f, 1.0f});
    frame([](engine::Input& in) { in.touch_release(0, screen_of({1.0f, 1.0f})); });
    // Checked in the same frame as the release, so a thumb that glides back would fail.
    EXPECT_TRUE(thumb_at() == Vec3::zero());
    EXPECT_TRUE(stick->position == Vec2::zero());
}

TEST_F(OrloJoystickTest, AStickWithoutRadiusGivesNoMovement) {
    // With no radius the share would be 0 / 0, so the stick has to report zero and not NaN.
    stick->radius = 0.0f;
    drag_to({3.0f, 2.0f});
    EXPECT_TRUE(stick->position == Vec2::zero());
    EXPECT_TRUE(std::isfinite(thumb_at().x));
    EXPECT_TRUE(thumb_at() == Vec3::zero());
}

TEST_F(OrloJoystickTest, ADisabledStickIgnoresTheFinger) {
    stick->set_enabled(false);
    drag_to({3.0f, 0.0f});
    EXPECT_TRUE(thumb_at() == Vec3::zero());
}

// A character facing +z under a camera looking along +z, with a walker controller.
class LocomotionPlayerTest : public UiTest {
protected:
    // The camera carries the main tag because the input is read relative to the main camera. The
    // joystick is linked before the first frame runs.
    LocomotionPlayerTest() {
        engine::SceneObject& cam = world.create_object("cam");
        cam.set_tag(engine::Camera::main_tag);
        cam.add_component<engine::Camera>();
        auto controller = engine::AnimatorControllerBuilder("walker")
                              .clip("idle", 1.0f, engine::ClipWrap::loop)
                              .state("Idle", "idle")
                              .float_parameter("Speed")
                              .float_parameter("Direction")
                              .build();
        engine::SceneObject& character = world.create_object("character");
        character.add_component<engine::Animator>(controller);
        player = &character.add_component<LocomotionPlayer>();
        engine::SceneObject& base = world.create_object("base", &root_object);
        stick = &button("thumb", {0.0f, 0.0f}, {100.0f, 100.0f}, 1, &base)
                     .add_component<OrloJoystick>();
        player->joystick = stick;
        idle_frame();
    }
    engine::AnimationSystem animation{world};
    LocomotionPlayer* player = nullptr;
    OrloJoystick* stick = nullptr;
};

// Full input asks for a speed of 6, and a stick scales it: 0.5 gives 3 and 0.005 gives 0.03. At
// 0.005 the tilt is too small to count as a direction, so the turn stays 0 although the stick
// points right.
TEST_F(LocomotionPlayerTest, KeysAndStickBecomeSpeedAndTurnForTheController) {
    struct Case {
        const char* key;
        Vec2 stick;
        float speed;
        float direction;
    } cases[] = {
        {"d", {}, 6.0f, 90.0f},
        {"a", {}, 6.0f, -90.0f},
        {"w", {}, 6.0f, 0.0f},
        {nullptr, {0.005f, 0.0f}, 0.03f, 0.0f},
        {nullptr, {0.0f, -0.5f}, 3.0f, 180.0f},
    };
    for (const Case& c : cases) {
        stick->position = c.stick;
        frame([&](engine::Input& in) {
            if (c.key) {
                in.key_press(c.key);
            }
        });
        EXPECT_NEAR(player->locomotion->wanted_speed(), c.speed, 1e-4f)
            << (c.key ? c.key : "stick");
        // A half turn may come out as 180 or -180, so sizes are compared first and the sign is
        // checked only for the other cases.
        EXPECT_NEAR(std::fabs(player->locomotion->wanted_direction()), std::fabs(c.direction),
                    1e-3f)
            << (c.key ? c.key : "stick");
        if (c.direction != 180.0f) {
            EXPECT_NEAR(player->locomotion->wanted_direction(), c.direction, 1e-3f);
        }
        // The key is let go in a frame of its own, so it is not still held when the next case
        // starts.
        frame([&](engine::Input& in) {
            if (c.key) {
                in.key_release(c.key);
            }
        });
    }
}

TEST_F(LocomotionPlayerTest, TheCameraTurnsTheInput) {
    // The pitch of 30 must not affect the result; only the yaw of 90 turns the input.
    engine::Camera::main(world)->transform().set_rotation(engine::Quat::euler(30.0f, 90.0f, 0.0f));
    stick->position = {0.0f, 1.0f};
    idle_frame();
    // Forward on the stick is the camera's forward, +x: a right turn for a character facing +z.
    EXPECT_NEAR(player->locomotion->wanted_direction(), 90.0f, 1e-2f);
}

TEST_F(LocomotionPlayerTest, KeysWinOverTheStick) {
    // The stick points left and the key right, so a turn of +90 can only come from the key.
    stick->position = {-1.0f, 0.0f};
    frame([](engine::Input& in) { in.key_press("d"); });
    EXPECT_NEAR(player->locomotion->wanted_direction(), 90.0f, 1e-3f);
}

class ModeSelectTest : public UiTest {};

// The press alone must not send the agent. The path is requested when the key comes up, and its
// status is logged in that same frame.
TEST_F(ModeSelectTest, ReleasingSSendsTheAgentAndLogsThePathStatus) {
    engine::SceneObject& target = world.create_object("target");
    target.transform().set_position({4.0f, 0.0f, 3.0f});
    engine::SceneObject& walker = world.create_object("walker");
    auto& agent = walker.add_component<engine::NavAgent>();
    walker.add_component<mode_select>().taget = &target;
    frame([](engine::Input& in) { in.key_press("s"); });
    EXPECT_FALSE(agent.has_path());
    frame([](engine::Input& in) { in.key_release("s"); });
    EXPECT_TRUE(agent.has_path());
    EXPECT_TRUE(log.contains("PathComplete"));
}

}  // namespace
}  // namespace bulwark::testing
