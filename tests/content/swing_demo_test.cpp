// The swing demo played in the game: every button does what its caption says to the doll,
// the camera or the wind, a drag in the scene moves the camera or turns the doll as chosen,
// and now and then the doll looks at the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/game_host.h"
#include "app/options.h"
#include "content/scenes/scene_list.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/canvas/canvas.h"
#include "joint_chains/quiver.h"
#include "joint_chains/samples/demo_controls.h"
#include "joint_chains/target_look_set.h"

namespace bulwark {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Each test gets a game of its own, started and moved on to the swing demo by SetUp, so a mode or
// move chosen in one test does not reach the next.
class SwingDemo : public ::testing::Test {
protected:
    // config() is static because it is called while the host member is still to be built.
    SwingDemo() : host(config()) {}

    static app::GameHost::Config config() {
        app::GameHost::Config c;
        const char* source = std::getenv("BULWARK_SOURCE_DIR");
        c.assets_root = std::filesystem::path(source ? source : ".") / "content/assets";
        c.local_time_ms = app::parse_local_time("2026-01-01T12:00:00");
        return c;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the scene being open.
        ASSERT_TRUE(host.start());
        ASSERT_TRUE(content::open_scene(host.world(), "jc_swing"));
        frames(10);
    }

    // Runs the frames, calling watch after each; input fed between two calls reaches the next
    // frame.
    void frames(int n, const std::function<void()>& watch = nullptr) {
        // begin_frame closes each round instead of opening it, the reverse of the loops in the
        // scene list tests. A mouse press made just before frames(1) is thus still fresh when the
        // step reads it.
        for (int i = 0; i < n; ++i) {
            host.world().step(1.0f / 60.0f);
            host.input().begin_frame();
            if (watch) {
                watch();
            }
        }
    }

    // Calls the button's click directly, without the pointer, so the effect on the demo can be
    // checked before any frame runs. A failed ASSERT returns from this helper alone; the calling
    // test goes on.
    void press(const char* button) {
        SceneObject* o = host.world().find(button);
        ASSERT_NE(o, nullptr) << button;
        ASSERT_NE(o->get_component<engine::CanvasText>(), nullptr) << button;
        o->get_component<engine::CanvasButton>()->click();
    }

    // A drag of the mouse from the middle of the screen by the offset, held for a second.
    void drag(Vec2 offset) {
        // The centre of a 1280 by 720 view.
        const Vec2 middle{640.0f, 360.0f};
        host.input().mouse_move(middle);
        host.input().mouse_press(0);
        // The press has a frame to itself at the middle, so that the whole offset arrives as
        // movement with the button already down. The pointer then rests at the far end for 60
        // frames.
        frames(1);
        host.input().mouse_move(middle + offset);
        frames(60);
        host.input().mouse_release(0);
        frames(2);
    }

    SceneObject& part(const char* path) {
        SceneObject* o = host.world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::Animator& animator() { return *part("Doll").get_component<engine::Animator>(); }
    DemoButtonSet& demo() { return *part("Demo").get_component<DemoButtonSet>(); }
    std::string info() { return part("CanvasInfo/info").get_component<engine::CanvasText>()->text; }

    // Members are built in order and destroyed in reverse, so the log captures the host's
    // construction and outlives it.
    engine::LogCapture log;
    app::GameHost host;
};

TEST_F(SwingDemo, FindsItsCameraControlsHeadRigAndWindChains) {
    EXPECT_NE(demo().CamOpe.get(), nullptr);
    EXPECT_NE(demo().RotTes.get(), nullptr);
    EXPECT_NE(demo().targetlS.get(), nullptr);
    EXPECT_NE(demo().animator.get(), nullptr);
    EXPECT_EQ(demo().wind_chains.size(), 2u);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Null!"), std::string::npos) << line;
    }
}

struct MoveCase {
    const char* button;
    const char* state;
    const char* part;  // the part the move shows in
    bool height;       // measured by its height rather than its turn
    float at_least;    // turn in degrees, or local height
    bool look;         // the head rig follows its target in this move
};

// GoogleTest finds this by argument lookup and shows the button's name in its messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.button;
}

// SwingDemo already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SwingMove : public SwingDemo, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SwingMove, ButtonPlaysTheMoveAndTheDollShowsIt) {
    const MoveCase& c = GetParam();
    const engine::Transform& shown = part(c.part).transform();
    // The peak over 90 frames (1.5 s) is kept because a swinging limb passes back through its rest
    // pose, and a single reading could fall there. For Walk the left leg must at some frame be 20
    // degrees or more from the identity rotation.
    float largest = 0.0f;
    press(c.button);
    frames(90, [&] {
        largest =
            std::max(largest, c.height ? shown.local_position().y
                                       : Quat::angle(Quat::identity(), shown.local_rotation()));
    });
    EXPECT_EQ(animator().current_state_name(), c.state);
    EXPECT_EQ(demo().animMode, c.state);
    EXPECT_GE(largest, c.at_least);
    // The head rig has to let go in the moves that turn the head themselves or show the doll's
    // back, or it would work against the animation.
    EXPECT_EQ(demo().targetlS->TargetLook, c.look);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SwingMove,
    ::testing::Values(
        MoveCase{"Walk", "Walk", "Doll/Body/LegL", false, 20.0f, true},
        MoveCase{"Run", "Run", "Doll/Body/LegL", false, 35.0f, true},
        MoveCase{"Jump", "Jump", "Doll/Body", true, 1.3f, true},
        MoveCase{"HipHop", "HipHop", "Doll/Body", false, 7.0f, true},
        MoveCase{"ToStrokeUpward", "ToStrokeUpward", "Doll/Body/ArmR", false, 130.0f, true},
        MoveCase{"WaggleHead", "WaggleHead", "Doll/Body/Head", false, 12.0f, false},
        MoveCase{"LookRightAndLeft", "LookRightAndLeft", "Doll/Body/Head", false, 30.0f, false},
        MoveCase{"RotationF-B", "RotationF-B", "Doll/Body", false, 170.0f, false}),
    [](const auto& case_info) {
        // Hyphens are not allowed in test names: "RotationF-B" becomes "RotationFB".
        std::string name = case_info.param.button;
        std::erase(name, '-');
        return name;
    });

TEST_F(SwingDemo, FromItsBackAMoveTurnsTheDollRoundFirstAndStandStopsIt) {
    // This leaves the doll with its back to the camera, which is what makes the next move go
    // through a turning state first.
    press("RotationF-B");
    frames(60);
    press("Walk");
    // After two frames the blend has begun but not ended, so the turning state is read as the next
    // state. The two seconds that follow are for the turn to play out and Walk to take over.
    frames(2);
    EXPECT_EQ(animator().next_state_name(), "RotationB-FToWalk");
    frames(120);
    EXPECT_EQ(animator().current_state_name(), "Walk");
    // Facing the camera again.
    EXPECT_GT(part("Doll/Body").transform().forward().z, 0.9f);
    press("BaseWait");
    frames(60);
    EXPECT_EQ(animator().current_state_name(), "BaseWait");
    // A small tolerance, since the standing pose need not have the leg at exactly zero.
    EXPECT_LT(Quat::angle(Quat::identity(), part("Doll/Body/LegL").transform().local_rotation()),
              3.0f);
}

// One button toggles the wind. The checks follow the click with no frame between, so the chains
// must be switched within the click itself, and switching off must also put the wind vector back
// to zero.
TEST_F(SwingDemo, TheWindButtonBlowsInBothBraidsAndStopsAgain) {
    press("WindButton");
    for (const auto& chain : demo().wind_chains) {
        EXPECT_TRUE(chain->WindOn);
        EXPECT_EQ(chain->Wind, demo().WindEffectVec);
    }
    press("WindButton");
    for (const auto& chain : demo().wind_chains) {
        EXPECT_FALSE(chain->WindOn);
        EXPECT_EQ(chain->Wind, Vec3::zero());
    }
}

TEST_F(SwingDemo, ADragTurnsTheDollUntilTheCameraButtonMakesItMoveTheCamera) {
    const engine::Transform& doll = part("Doll").transform();
    const engine::Transform& camera = part("Main Camera").transform();
    const Vec3 camera_at = camera.position();
    const Quat facing = doll.rotation();
    // No mode button has been pressed yet, so this also fixes the starting mode: a drag turns the
    // doll.
    drag({200.0f, 0.0f});
    EXPECT_GT(Quat::angle(facing, doll.rotation()), 10.0f);
    EXPECT_EQ(camera.position(), camera_at);

    press("CameraButton");
    EXPECT_EQ(info(), "Camera move by a click and drag in the scene");
    const Quat turned = doll.rotation();
    drag({150.0f, 150.0f});
    // The angle comes from a computation that can round, hence a tolerance here, while the
    // untouched camera is compared exactly elsewhere in this test.
    EXPECT_LT(Quat::angle(turned, doll.rotation()), 0.01f);
    // A diagonal drag, yet x has to stay at exactly 0: the camera may only rise and draw back.
    EXPECT_EQ(camera.position().x, 0.0f);
    EXPECT_GT(camera.position().y, camera_at.y + 0.1f);
    EXPECT_GT(camera.position().z, camera_at.z + 0.1f);

    press("TurnButton");
    EXPECT_EQ(info(), "Object rotation by a click and drag in the scene");
    const Vec3 moved = camera.position();
    drag({-200.0f, 0.0f});
    EXPECT_EQ(camera.position(), moved);
    // Measured from the pose after the first drag. This drag is the opposite of that one and may
    // bring the doll back to where it began, so a comparison with the first pose could show no
    // turn.
    EXPECT_GT(Quat::angle(turned, doll.rotation()), 10.0f);
}

TEST_F(SwingDemo, WhileWalkingTheDollNowAndThenLooksAtTheCamera) {
    const engine::Transform& target = part("LookTarget").transform();
    // Taken before the walk starts, as the place the target must return to whenever the doll is
    // not looking at the camera.
    const Vec3 rest = target.position();
    press("Walk");
    int looks = 0;
    int aways = 0;
    // 2,400 frames, or 40 seconds, leave room for several changes between looking and not looking.
    // The two counters prove that both branches ran; without them a mode that stayed fixed would
    // pass.
    frames(60 * 40, [&] {
        if (demo().LookMode) {
            ++looks;
            // Three units from the doll toward the camera, which stands at z 3.3.
            EXPECT_GT(target.position().z, 2.5f);
        } else {
            ++aways;
            EXPECT_EQ(target.position(), rest);
        }
    });
    EXPECT_GT(looks, 0);
    EXPECT_GT(aways, 0);
}

}  // namespace
}  // namespace bulwark
