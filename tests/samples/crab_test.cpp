/*
 * Builds crabs, a camera effect and small tool scripts in a test world, steps it by hand, and
 * checks their fields, transforms, messages and log lines. The crab fixture sets up a message bus
 * with a listener, and the effect fixture extends it with a camera, so its tests can post messages
 * to the effect. The tool tests start with just an input service and add what they need. Crabs
 * share a static lock, which has to be reset between tests. Where a test owns a physics, animation
 * or render system as a local, it clears the world before that local is destroyed.
 */
#include <cmath>
#include <string>

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "samples/crab/crab_controller.h"
#include "samples/crab/effect_test.h"
#include "samples/tools/proto_list.h"
#include "samples/tools/tool_scripts.h"
#include "tests/support/core_fixture.h"

namespace bulwark::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

class CrabTest : public CoreTest {
protected:
    CrabTest() {
        cmessage_center& bus = make_bus();
        recorder = &make_recorder("listener");
        step();
        bus.add_handle(recorder);
        // Keeps copies of the TrackCrab messages only, so a test can read them in order of arrival
        // after the steps that delivered them.
        recorder->on_message = [this](Recorder&, const s_message& m) {
            if (m.m_type == "TrackCrab") {
                tracked.push_back(m);
            }
        };
        // The lock is static and outlives the fixture. It is cleared here and again in the
        // destructor, because a catch left over from one test would keep crabs in the next from
        // being caught.
        CrabController::isLock = false;
    }
    ~CrabTest() override { CrabController::isLock = false; }

    // The three timers are set to 100 s, longer than any test here runs, so nothing rests, picks a
    // new target or expires unless a test shortens that timer. The distances allowed run from 1 to
    // 50, and tests place a crab outside them to provoke a reaction. A test makes its own changes
    // before its first step.
    CrabController& crab(const std::string& name, Vec3 at, CrabType type = CrabType::soldier) {
        SceneObject& o = world.create_object(name);
        o.transform().set_position(at);
        auto& c = o.add_component<CrabController>();
        c.crabtype = type;
        c.range_min = -3.0f;
        c.range_max = 3.0f;
        c.distance_min = 1.0f;
        c.distance_max = 50.0f;
        c.rest_interval = 100.0f;
        c.move_interval = 100.0f;
        c.dead_time = 100.0f;
        return c;
    }

    Recorder* recorder = nullptr;
    std::vector<s_message> tracked;
};

TEST_F(CrabTest, AShellNeverMovesButStillLeavesWhenItsTimeIsUp) {
    CrabController& shell = crab("shell", {5.0f, 0.0f, 5.0f}, CrabType::shell);
    shell.dead_time = 1.0f;
    // A Ref reads as null once its object is destroyed, which lets the test look for removal
    // without touching a dangling pointer.
    engine::Ref<SceneObject> object = &shell.object();
    step(30);
    // A shell is never given a target, so the field keeps its zero value. The position is compared
    // exactly, since even a tiny step would be wrong.
    EXPECT_TRUE(shell.current_Target == Vec3::zero());
    EXPECT_TRUE(object.get()->transform().position() == Vec3(5.0f, 0.0f, 5.0f));
    step(100);  // dead_time, then 1 s more
    EXPECT_EQ(object.get(), nullptr);
}

TEST_F(CrabTest, ACrabWalksToItsTargetWithinTheRange) {
    CrabController& c = crab("walker", {5.0f, 0.0f, 5.0f});
    step();
    const Vec3 target = c.current_Target;
    // The chosen target is not known in advance, so the test checks it against the range and then
    // only asks that the distance to it shrinks.
    EXPECT_GE(target.x, -3.0f);
    EXPECT_LE(target.z, 3.0f);
    const float before = Vec3::distance(c.transform().position(), target);
    c.rotate_speed = 100.0f;
    step(30);
    EXPECT_LT(Vec3::distance(c.transform().position(), target), before);
}

// The crab starts 0.5 from the middle, inside distance_min = 1, which turns factor to -1. Moving
// it to 20, between the two limits, leaves walking time as the only thing that can turn it back.
TEST_F(CrabTest, NearTheMiddleItBacksOffUntilThreeSecondsOfWalking) {
    CrabController& c = crab("nervous", {0.5f, 0.0f, 0.0f});
    step();
    EXPECT_EQ(c.factor, -1);
    c.transform().set_position({20.0f, 0.0f, 0.0f});
    c.current_Target = {40.0f, 0.0f, 0.0f};
    step_by(0.25f, 10);
    EXPECT_EQ(c.factor, -1);  // 2.5 s walked since the back-off
    // Three more steps bring the walk to 3.25 s, just past the three seconds.
    step_by(0.25f, 3);
    EXPECT_EQ(c.factor, 1);
}

TEST_F(CrabTest, WalkingRestsAfterTheIntervalAndThenChoosesAgain) {
    CrabController& c = crab("tired", {5.0f, 0.0f, 5.0f});
    c.rest_interval = 1.0f;
    c.rest_time = 0.5f;
    // After 1.2 s the crab is past its 1 s of walking but not yet through the 0.5 s rest. The six
    // steps below reach 1.8 s, beyond the end of that rest at about 1.5 s.
    step_by(0.1f, 12);
    EXPECT_EQ(c.state, CrabState::rest);
    step_by(0.1f, 6);
    EXPECT_EQ(c.state, CrabState::move);
}

TEST_F(CrabTest, StrayingBeyondTheMaximumRemovesTheCrab) {
    // 60 is beyond distance_max = 50, so the crab has to be gone within two steps.
    CrabController& c = crab("stray", {60.0f, 0.0f, 0.0f});
    engine::Ref<SceneObject> object = &c.object();
    step(2);
    EXPECT_EQ(object.get(), nullptr);
}

// The first crab takes the lock, so the calls on the second must neither change its state to
// catched nor add a message. Exactly two messages are expected.
TEST_F(CrabTest, OnlyTheFirstCatchAnnouncesItself) {
    CrabController& first = crab("first", {2.0f, 0.0f, 3.0f});
    CrabController& second = crab("second", {4.0f, 0.0f, 3.0f});
    step();
    first.Track();
    first.Catch();
    second.Catch();
    second.Track();
    step(2);
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(first.state, CrabState::catched);
    EXPECT_NE(second.state, CrabState::catched);
    EXPECT_TRUE(CrabController::isLock);
    // Read two steps after the catch, yet compared exactly with the position in the message. This
    // works because a caught crab stays where it was.
    const Vec3 p = first.transform().position();
    EXPECT_EQ(tracked[1].m_floats, (std::vector<float>{p.x, p.y, p.z}));
    ASSERT_EQ(tracked[1].m_object.size(), 1u);
}

TEST_F(CrabTest, ACaughtCrabStopsWalking) {
    CrabController& c = crab("caught", {5.0f, 0.0f, 5.0f});
    step();
    // Caught only after a step, when the crab is already under way, so the test covers stopping a
    // walk. The pending ChooseTarget call must be cancelled too, or it could set the crab going
    // again.
    c.Catch();
    const Vec3 at = c.transform().position();
    step(20);
    EXPECT_TRUE(c.transform().position() == at);
    EXPECT_FALSE(c.is_invoking("ChooseTarget"));
}

// Inherits the bus that post() needs. The camera stands away from the origin, so a shake around
// zero would show up as an error, and the step in the constructor runs the effect once before a
// test disturbs anything.
class EffectTestTest : public CrabTest {
protected:
    EffectTestTest() {
        camera = &world.create_object("cam");
        camera->transform().set_position({1.0f, 2.0f, 3.0f});
        auto& cam = camera->add_component<engine::Camera>();
        effect = &world.create_object("effect").add_component<effect_test>();
        effect->m_cam = &cam;
        step();
    }
    SceneObject* camera = nullptr;
    effect_test* effect = nullptr;
};

TEST_F(EffectTestTest, ShakeCamShakesAroundTheRememberedPlaceAndDiesDown) {
    message_ptr m = make_message("shake_cam");
    // The single float is the strength of the shake, and the loop below uses the same 0.3 as the
    // largest offset allowed in x and z.
    m->m_floats = {0.3f};
    cmessage_center::post(m);
    step();
    // The message is marked for removal once it has been handled.
    EXPECT_TRUE(m->m_remove);
    const Vec3 origin{1.0f, 2.0f, 3.0f};
    for (int i = 0; i < 5; ++i) {
        step();
        const Vec3 p = camera->transform().position();
        EXPECT_LE(std::fabs(p.x - origin.x), 0.3f);
        EXPECT_LE(std::fabs(p.z - origin.z), 0.3f);
    }
    step(10);
    // By now the remaining shake has run down to zero or below.
    EXPECT_LE(effect->m_shake, 0.0f);
}

// The effect writes the time scale as it updates, so a scale of 0 set from outside lasts only
// until the next step, which puts back 1. Changing m_speed to 0.5 then shows in the scale after
// one step.
TEST_F(EffectTestTest, TheTimeScaleFollowsItsSpeedAndUndoesAPause) {
    world.clock().set_time_scale(0.0f);
    step();
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
    effect->m_speed = 0.5f;
    step();
    EXPECT_EQ(world.clock().time_scale(), 0.5f);
}

TEST_F(EffectTestTest, AGameSpeedOfZeroGivesNoNaNTimeScale) {
    sys& game = make_game();
    step();
    game.m_game_speed = 0.0f;
    world.clock().set_time_scale(0.0f);  // no frame time: the ratio would be 0/0
    step();
    EXPECT_TRUE(std::isfinite(world.clock().time_scale()));
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
    game.m_game_speed = 0.5f;
    // A game speed below 1 recovers with time: one step of 0.25 s is enough to bring 0.5 back to
    // 1.
    step_by(0.25f);
    EXPECT_FLOAT_EQ(game.m_game_speed, 1.0f);
}

class ToolScriptsTest : public CoreTest {
protected:
    ToolScriptsTest() { world.provide<engine::Input>(&input); }
    engine::Input input;
};

// The cases share one component and depend on their order: "stop" is not a known name, so it must
// leave the mv_sx set by the "-" before it. Only the release call resets the type to mv_null.
TEST_F(ToolScriptsTest, MoveUiRecordsTheButtonsDirectionAndKeepsItForOtherNames) {
    auto& ui = world.create_object("pad").add_component<move_ui>();
    EXPECT_EQ(ui.m_speed, 0.5f);
    struct {
        const char* name;
        move_ui::MoveType type;
    } cases[] = {{"front", move_ui::mv_front},
                 {"-", move_ui::mv_sx},
                 {"stop", move_ui::mv_sx},
                 {"right_rot", move_ui::mv_right_rot},
                 {"down", move_ui::mv_down}};
    for (const auto& c : cases) {
        SceneObject& button = world.create_object(c.name);
        ui.call("press", &button);
        EXPECT_EQ(ui.m_type, c.type) << c.name;
    }
    ui.call("release");
    EXPECT_EQ(ui.m_type, move_ui::mv_null);
}

TEST_F(ToolScriptsTest, RotateTurnsAtItsRate) {
    auto& r = world.create_object("spinner").add_component<Rotate>();
    r.axis = {0.0f, 1.0f, 0.0f};
    r.rate = 90.0f;
    // Four steps of 0.25 s at 90 degrees per second make a quarter turn about y, which swings
    // forward from +z to +x.
    step_by(0.25f, 4);
    EXPECT_NEAR(r.transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(ToolScriptsTest, Test1KeysSetTheTimeScaleAndTheClocksAreLogged) {
    world.create_object("t").add_component<test1>();
    struct {
        const char* key;
        float scale;
    } cases[] = {{"s", 2.0f}, {"d", 0.0f}, {"a", 1.0f}};
    // Each key is pressed and released in separate frames before the check. After "d" the scale is
    // 0, so "a" also shows that keys are still handled while time stands still.
    for (const auto& c : cases) {
        input.begin_frame();
        input.key_press(c.key);
        step();
        input.begin_frame();
        input.key_release(c.key);
        step();
        EXPECT_EQ(world.clock().time_scale(), c.scale) << c.key;
    }
    EXPECT_TRUE(log.contains("在Update中执行"));
    EXPECT_TRUE(log.contains("fixedDeltatimetime:0.02"));
    EXPECT_TRUE(log.contains("deltatime"));
}

TEST_F(ToolScriptsTest, ProtoListWrapsAList) {
    protoList<int> list;
    list.Add(3);
    list.Add(5);
    list.Add(3);
    EXPECT_EQ(list.Count(), 3);
    // Remove takes out just the first match: {3, 5, 3} becomes {5, 3}. Index 2 is then one past
    // the end and has to throw.
    EXPECT_TRUE(list.Remove(3));
    EXPECT_FALSE(list.Remove(9));
    EXPECT_EQ(list.get_all(), (std::vector<int>{5, 3}));
    EXPECT_EQ(list.Item(1), 3);
    EXPECT_THROW(list.Item(2), std::out_of_range);
}

// The camera looks along +z from z = -10 at a wall 1 thick centred on z = 0, so the ray meets its
// front face at z = -0.5. The copy also has to take on the wall's 30 degree roll.
TEST_F(ToolScriptsTest, PlacementByClickPutsTheEffectWhereTheRayHits) {
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    SceneObject& cam = world.create_object("cam");
    cam.set_tag(engine::Camera::main_tag);
    cam.transform().set_position({0.0f, 0.0f, -10.0f});
    cam.add_component<engine::Camera>();
    SceneObject& wall = world.create_object("wall");
    wall.add_component<engine::BoxCollider>(Vec3{20.0f, 20.0f, 1.0f});
    wall.transform().set_rotation(engine::Quat::euler(0.0f, 0.0f, 30.0f));
    SceneObject& effect = world.create_object("spark");
    auto& placer = world.create_object("placer").add_component<PlayEffect_onCamera>();
    placer.Effect = &effect;
    step();
    input.mouse_move({640.0f, 360.0f});
    input.begin_frame();
    input.mouse_press(0);
    step();
    input.begin_frame();
    input.mouse_release(0);
    step();
    // The effect object is a template: the click makes a copy, found by the "(Clone)" added to the
    // name.
    SceneObject* copy = world.find("spark(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().position().z, -0.5f, 1e-3f);
    EXPECT_NEAR(copy->transform().euler_angles().z, 30.0f, 1e-3f);
    // physics is a local and is destroyed before the fixture's world, so the objects with
    // colliders have to go first.
    world.clear();
}

TEST_F(ToolScriptsTest, TerrainRecyclesTilesAndDragsItsProbe) {
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    SceneObject& cam = world.create_object("cam");
    cam.transform().set_position({0.0f, 10.0f, 0.0f});
    // The camera looks straight down, parallel to the usual up vector, so forward is passed as up
    // to give the view a defined orientation.
    cam.transform().look_at({0.0f, 0.0f, 0.0f}, Vec3::forward());
    auto& camera = cam.add_component<engine::Camera>();
    SceneObject& road = world.create_object("road");
    SceneObject& under = world.create_object("under", &road);
    under.add_component<engine::BoxCollider>(Vec3{8.0f, 0.2f, 8.0f});
    SceneObject& behind = world.create_object("behind", &road);
    behind.transform().set_local_position({0.0f, 0.0f, -41.0f});
    SceneObject& unit = world.create_object("unit");
    unit.transform().set_position({1.0f, 0.0f, 0.0f});
    auto& t = world.create_object("terrain").add_component<terrain>();
    t.m_lists = {&under, &behind};
    t.m_cam = &camera;
    t.m_unit = &unit;
    input.mouse_move({640.0f, 360.0f});
    step();
    // The tile at z = -41 has fallen behind the camera and is moved 120 forward: -41 + 120 = 79.
    EXPECT_NEAR(behind.transform().local_position().z, 79.0f, 1e-4f);
    // The tile is 0.2 thick and centred on y = 0, which puts its top at 0.1.
    EXPECT_NEAR(t.m_pos.y, 0.1f, 1e-3f);  // the top of the tile under the mouse
    input.begin_frame();
    input.mouse_press(0);
    step();
    EXPECT_TRUE(t.m_mouse_down);
    // The press stores the offset between the probe at x = 0 and the unit at x = 1, which is -1.
    // Taking that offset off the hit point gives 0 - (-1) = 1, so the drag starts at the unit
    // without a jump.
    EXPECT_NEAR(t.m_start_pos.x, -1.0f, 1e-3f);  // probe minus the unit
    EXPECT_NEAR(t.m_pos.x, 1.0f, 1e-3f);
    input.begin_frame();
    input.mouse_release(0);
    step();
    EXPECT_FALSE(t.m_mouse_down);
    world.clear();
}

TEST_F(ToolScriptsTest, Test2SetsLookAtWeightsOnItsPassAndAnswersTheStrikeEvent) {
    engine::AnimationSystem animation{world};
    auto controller = engine::AnimatorControllerBuilder("w")
                          .clip("idle", 1.0f, engine::ClipWrap::loop)
                          .state("Idle", "idle")
                          .build();
    SceneObject& target = world.create_object("target");
    target.transform().set_position({1.0f, 2.0f, 3.0f});
    SceneObject& o = world.create_object("watcher");
    auto& animator = o.add_component<engine::Animator>(controller);
    // The event sits at 0.5 s of a looping 1 s clip and calls StartBombing by name. It would come
    // round again at 1.5 s, so the run below has to stay short of that for a single log line.
    animator.add_event("idle", 0.5f, "StartBombing", "idle");
    o.add_component<test2>().m_lookat = &target;
    step();
    step();
    const engine::LookAtRequest& look = animator.look_at();
    EXPECT_TRUE(look.position == Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(look.weight, 0.8f);
    EXPECT_FLOAT_EQ(look.body, 0.1f);
    EXPECT_FLOAT_EQ(look.clamp, 0.8f);
    // Nothing may be logged before the event, which ties the "10" below to the event and not to
    // the start.
    EXPECT_TRUE(log.lines().empty());
    step(40);  // past the event at half the clip
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"10"}));
    world.clear();
}

TEST_F(ToolScriptsTest, SceneScreenshotAsksForTheIconPicture) {
    // Created before the step so that it is there to collect the request. The test checks the
    // recorded name, not an image.
    engine::RenderSystem render{world};
    world.create_object("shot").add_component<SceneScreenshot>();
    step();
    EXPECT_EQ(render.capture_requests(), (std::vector<std::string>{"Icon"}));
    world.clear();
}

}  // namespace
}  // namespace bulwark::testing
