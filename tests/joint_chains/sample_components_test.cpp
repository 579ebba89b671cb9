// The sample scripts: slider-driven holders, the extension cycle, the demo controller's
// buttons and look timer, quitting and the fall reset. Expected values are worked out by
// hand (see golden.py for the longer ones).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/device.h"
#include "joint_chains/quiver_catch.h"
#include "joint_chains/samples/demo_controls.h"
#include "joint_chains/samples/ik_sample_event_set.h"
#include "joint_chains/samples/move_lpos_set.h"
#include "joint_chains/samples/sample_utilities.h"
#include "joint_chains/target_look_set.h"
#include "tests/joint_chains/chain_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr float fixed_step = 0.02f;  // frame time equal to the fixed step: fpsTime 1

// --- IKSampleEventSet -------------------------------------------------------------------

struct SliderCase {
    float value;
    float yaw;  // holder's start yaw 30 plus 40 x (value - 0.5)
};

void PrintTo(const SliderCase& c, std::ostream* out) {
    *out << "value " << c.value;
}

class SliderTest : public ChainTest, public ::testing::WithParamInterface<SliderCase> {};

// The holder turns by 40 degrees times the slider's distance from its middle: 0.75 gives 30 + 40 x
// 0.25 = 40. The middle must leave the holder at 30, which only works if the start rotation is
// kept as the base instead of zero.
TEST_P(SliderTest, SliderTurnsItsHolderAboutYFromItsStartRotation) {
    auto& holder = world.create_object("holder");
    holder.transform().set_rotation(Quat::euler(0.0f, 30.0f, 0.0f));
    auto& slider = world.create_object("slider").add_component<engine::CanvasSlider>();
    {
        // The batch holds back the new component's start until the block closes, so both fields
        // are set by then. The slider moves only afterwards.
        engine::World::Batch batch(world);
        auto& ik = world.create_object("ik").add_component<IKSampleEventSet>();
        ik.OpaObj = &holder;
        ik.sliderA = &slider.object();
    }
    slider.set_value(GetParam().value);
    step();
    EXPECT_NEAR(holder.transform().euler_angles().y, GetParam().yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         ::testing::Values(SliderCase{0.5f, 30.0f}, SliderCase{1.0f, 50.0f},
                                           SliderCase{0.0f, 10.0f}, SliderCase{0.75f, 40.0f}));

// The flag picks the chain: true toggles MLPbObj, false toggles MLPaObj. The other chain is
// checked after the first press, since a press may not touch it. StopRigidbody is a toggle too, so
// the second call brings gravity back.
TEST_F(ChainTest, ExtensionButtonsToggleTheirOwnChainAndGravityButtonFlipsTheBody) {
    auto& a = world.create_object("a");
    auto& b = world.create_object("b");
    a.add_component<MoveLPosSet>();
    b.add_component<MoveLPosSet>();
    auto& ball = world.create_object("ball");
    auto& body = ball.add_component<engine::Rigidbody>();
    body.set_use_gravity(true);
    IKSampleEventSet* ik = nullptr;
    {
        engine::World::Batch batch(world);
        ik = &world.create_object("ik").add_component<IKSampleEventSet>();
        ik->MLPaObj = &a;
        ik->MLPbObj = &b;
        ik->OpcObj = &ball;
    }
    ik->StartMLPSet(true);
    EXPECT_TRUE(b.get_component<MoveLPosSet>()->StartMPS);
    EXPECT_FALSE(a.get_component<MoveLPosSet>()->StartMPS);
    ik->StartMLPSet(true);
    EXPECT_FALSE(b.get_component<MoveLPosSet>()->StartMPS);
    ik->StartMLPSet(false);
    EXPECT_TRUE(a.get_component<MoveLPosSet>()->StartMPS);
    ik->StopRigidbody();
    EXPECT_FALSE(body.use_gravity());
    ik->StopRigidbody();
    EXPECT_TRUE(body.use_gravity());
}

// --- MoveLPosSet ------------------------------------------------------------------------

class MoveCycleTest : public ChainTest {
protected:
    // Five joints hang 0.2 apart, each the child of the one before, and the movement runs along z,
    // so offset and rest position stay in separate components. The chain has to exist before move,
    // which takes over its lag and gravity when the batch closes. The catch flag starts true so
    // that its clearing at the end of the cycle can be seen.
    void SetUp() override {
        joints =
            make_joints({{0, 0, 0}, {0, -0.2f, 0}, {0, -0.4f, 0}, {0, -0.6f, 0}, {0, -0.8f, 0}});
        chain = &make_chain<Quiver_j>(joints);
        catcher = &world.create_object("catch").add_component<QuiverCatch>();
        catcher->QVList = {chain};
        catcher->Catch = {{true}};
        engine::World::Batch batch(world);
        move = &world.create_object("move").add_component<MoveLPosSet>();
        move->JointObj.assign(joints.begin(), joints.end());
        move->QuiverObj = chain;
        move->QVCatchObj = catcher;
        move->MovePower = true;
        move->MoveVec = {0.0f, 0.0f, 1.0f};
        // Per frame at fpsTime 1. Extending from 0 to 1 takes five frames; returning takes four,
        // the last of them cut short at 0.
        move->ShotMoveSpeed = 0.2f;
        move->ReturnMoveSpeed = 0.3f;
    }

    // Joint k's offset along MoveVec: vecData x k / 5 with MovePower.
    void expect_offsets(float vec_data) {
        // Positions are local, so each joint after the first rests 0.2 below its parent. At
        // vecData 1 the z offsets are 0, 0.2, 0.4, 0.6 and 0.8; with unrotated parents they add up
        // and put the last joint 2.0 out.
        for (int k = 0; k < 5; ++k) {
            const Vec3 expected(0.0f, k == 0 ? 0.0f : -0.2f,
                                vec_data * static_cast<float>(k) / 5.0f);
            expect_near(joints[k]->transform().local_position(), expected, 1e-5f);
        }
    }

    std::vector<SceneObject*> joints;
    Quiver* chain = nullptr;
    QuiverCatch* catcher = nullptr;
    MoveLPosSet* move = nullptr;
};

TEST_F(MoveCycleTest, ExtendsWithTheSolverOffThenFadesItInThenReturnsAndClears) {
    // On creation the chain's lag and gravity are taken over.
    EXPECT_FLOAT_EQ(chain->MovingResistance, 0.0f);
    EXPECT_FALSE(chain->GravityOn);
    move->StartMPS = true;
    const float extension[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (float v : extension) {
        step_by(fixed_step);
        EXPECT_NEAR(move->vecData, v, 1e-5f);
        expect_offsets(v);
        // Holds even on the frame that reaches 1.0: the solver comes on one frame later, so the
        // fade has a loop of its own.
        EXPECT_FALSE(move->setQV);
        EXPECT_FLOAT_EQ(chain->MovingResistance, 0.0f);
    }
    // Fully out: the solver weight grows by ShotMoveSpeed per frame up to 1.
    const float weight[6] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    // One weight scales both lag and gravity, so they fade in together: at 0.4 gravity is -0.01635
    // x 0.4 = -0.00654. The repeated 1.0 shows that the weight stops there.
    for (float w : weight) {
        step_by(fixed_step);
        EXPECT_TRUE(move->setQV);
        EXPECT_TRUE(chain->GravityOn);
        EXPECT_NEAR(chain->MovingResistance, w, 1e-5f);
        EXPECT_NEAR(chain->Gravity, -0.01635f * w, 1e-7f);
    }
    // Returning by 0.3 per frame: 0.7, 0.4, 0.1 (below a fifth: gravity off), then rest.
    move->StartMPS = false;
    step_by(fixed_step, 2);
    EXPECT_NEAR(move->vecData, 0.4f, 1e-5f);
    expect_offsets(0.4f);
    EXPECT_TRUE(chain->GravityOn);
    step_by(fixed_step);
    EXPECT_NEAR(move->vecData, 0.1f, 1e-5f);
    EXPECT_FALSE(chain->GravityOn);
    // Gravity goes off before the joints are home, but the catch flag has to last until vecData is
    // 0. The next step would give 0.1 - 0.3 = -0.2 and is held at 0, so the joints end exactly at
    // rest.
    EXPECT_TRUE(catcher->Catch[0][0]);
    step_by(fixed_step);
    EXPECT_FLOAT_EQ(move->vecData, 0.0f);
    EXPECT_FALSE(move->setQV);
    EXPECT_FLOAT_EQ(chain->MovingResistance, 0.0f);
    EXPECT_FLOAT_EQ(chain->Gravity, 0.0f);
    EXPECT_FALSE(catcher->Catch[0][0]);
    expect_offsets(0.0f);
}

TEST_F(MoveCycleTest, TargetInRangeTurnsTheSolverFullyOnWithReducedGravity) {
    chain->IKRF = {true};
    move->StartMPS = true;
    step_by(fixed_step);
    EXPECT_TRUE(move->hitIK);
    EXPECT_TRUE(move->setQV);
    EXPECT_FLOAT_EQ(move->vecData, 0.0f);
    EXPECT_FLOAT_EQ(chain->MovingResistance, 1.0f);
    EXPECT_NEAR(chain->Gravity, -0.01635f * 0.3f, 1e-7f);
}

// The contact point counts for its own joint alone. Joint 2 keeps its rest offset, while joint 3,
// further along, still gets its full share of 0.2 x 3 / 5 = 0.12.
TEST_F(MoveCycleTest, JointWithAContactIsNotOffset) {
    move->StartMPS = true;
    chain->HItFD[2] = {0.0f, 1.0f, 0.0f};
    chain->JointCollisionOn = false;  // keeps the contact point in place
    step_by(fixed_step);
    expect_near(joints[2]->transform().local_position(), {0.0f, -0.2f, 0.0f});
    expect_near(joints[3]->transform().local_position(), {0.0f, -0.2f, 0.2f * 3.0f / 5.0f});
}

// --- DemoButtonSet ----------------------------------------------------------------------

class DemoTest : public ChainTest {
protected:
    // Builds the scene the demo controller works in. It is handed only the character, the look
    // target, the rig and the wind values; the camera, the info line and the wind chains it has to
    // find for itself, so the names and the tag used here cannot be changed freely. The controller
    // comes last, inside a batch that lasts to the end of SetUp, so its fields are set before it
    // starts.
    void SetUp() override {
        auto& camera = world.create_object("Main Camera");
        camera.set_tag(engine::Camera::main_tag);
        camera.transform().set_position({0.0f, 1.0f, -4.0f});
        camera.add_component<engine::Camera>();
        cam_ope = &camera.add_component<CameraOperation>();
        rot_tes = &camera.add_component<RotationTest>();
        auto& info_root = world.create_object("CanvasInfo");
        info = &world.create_object("info", &info_root).add_component<engine::CanvasText>();

        engine::AnimatorControllerBuilder builder("doll");
        builder.state("Idle").default_state("Idle");
        for (const char* s : {"Jump", "BaseWait", "Walk", "HipHop", "Run", "ToStrokeUpward",
                              "WaggleHead", "LookRightAndLeft", "RotationF-B"}) {
            // Each action exists twice: under its own name, and as the variant used when the doll
            // has to turn back first. After RotationF-B, Jump fades to RotationB-FToJump instead
            // of Jump.
            builder.state(s).state(std::string("RotationB-FTo") + s);
        }
        character = &world.create_object("Doll");
        character->transform().set_position({1.0f, 0.0f, 0.0f});
        animator = &character->add_component<engine::Animator>(builder.build());

        auto& head = world.create_object("Head", character);
        auto& rigs = world.create_object("Rigs");
        rigs.add_component<TargetLookSet>();
        // Two rigs share this object and only the second works on the head, so simply taking the
        // first one found would give the wrong rig.
        rig = &rigs.add_component<TargetLookSet>();
        rig->OperationObj = {&head};
        look_target = &world.create_object("LookTarget");
        look_target->transform().set_position({0.0f, 1.5f, 1.0f});

        auto tail = make_joints({{0, 0, 0}, {0, -1, 0}});
        wind_chain = &make_chain<Quiver_j>(tail);
        engine::World::Batch batch(world);
        auto& events = world.create_object("DollEventSystem");
        // The route to the wind chains: the controller collects the chain it finds on the object
        // listed in DataComponent.
        auto& set = events.add_component<DemoDataSet>();
        set.DataComponent = {&wind_chain->object()};
        set.EffectName = "SHEffect";
        demo = &world.create_object("Demo").add_component<DemoButtonSet>();
        demo->AnimatorObject = character;
        demo->LookTarget = look_target;
        demo->TLSObject = rig;
        demo->WindEffectVec = {0.02f, 0.0f, 0.01f};
        demo->WindPendulum = {0.3f, 0.4f, 0.5f};
        demo->WindEffectSp = 0.05f;
    }

    CameraOperation* cam_ope = nullptr;
    RotationTest* rot_tes = nullptr;
    engine::CanvasText* info = nullptr;
    SceneObject* character = nullptr;
    engine::Animator* animator = nullptr;
    TargetLookSet* rig = nullptr;
    SceneObject* look_target = nullptr;
    Quiver* wind_chain = nullptr;
    DemoButtonSet* demo = nullptr;
};

// Only the state after the last command is checked. Where a command should switch the look,
// look_before is the opposite of look, so a flag left alone fails. The unknown command runs with
// both starting values, because a single one could not tell unchanged from set.
struct CommandCase {
    std::vector<std::string> commands;
    std::string next_state;  // the state faded to by the last command; empty for none
    std::string mode;
    bool look_before;
    bool look;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << "commands " << ::testing::PrintToString(c.commands)
         << (c.look_before ? ", looking before" : ", not looking before");
}

class DemoCommandTest : public DemoTest, public ::testing::WithParamInterface<CommandCase> {};

// TargetLook is forced after the first step, so nothing done at start can overwrite it. The
// commands arrive by method name and text, with no step between them, so the second must already
// see what the first one left.
TEST_P(DemoCommandTest, CommandCrossFadesAndSwitchesTheLook) {
    step();
    rig->TargetLook = GetParam().look_before;
    for (const std::string& c : GetParam().commands) {
        demo->call("AnimatorSet", c);
    }
    EXPECT_EQ(animator->next_state_name(), GetParam().next_state);
    EXPECT_EQ(demo->animMode, GetParam().mode);
    EXPECT_EQ(rig->TargetLook, GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DemoCommandTest,
    ::testing::Values(CommandCase{{"Jump"}, "Jump", "Jump", false, true},
                      CommandCase{
                          {"RotationF-B", "Jump"}, "RotationB-FToJump", "Jump", false, true},
                      CommandCase{{"WaggleHead"}, "WaggleHead", "WaggleHead", true, false},
                      CommandCase{{"RotationF-B", "LookRightAndLeft"},
                                  "RotationB-FToLookRightAndLeft",
                                  "LookRightAndLeft",
                                  true,
                                  false},
                      // Neither in the table nor a button of its own: nothing changes.
                      CommandCase{{"Dance"}, "", "", false, false},
                      CommandCase{{"Dance"}, "", "", true, true}));

TEST_F(DemoTest, FindsTheHeadRigAndTheWindChains) {
    step();
    EXPECT_EQ(demo->targetlS.get(), rig);
    ASSERT_EQ(demo->wind_chains.size(), 1u);
    EXPECT_EQ(demo->wind_chains[0].get(), wind_chain);
    EXPECT_EQ(demo->camTra.get(), world.find("Main Camera"));
    EXPECT_FALSE(log.contains("Null!"));
}

// The two drag modes exclude each other. If switching one on did not switch the other off, a
// single drag would move the camera and turn the object at once.
TEST_F(DemoTest, OperationButtonsSwitchTheDragModesAndTheInfoLine) {
    step();
    demo->AnimatorSet("CamOperation");
    EXPECT_TRUE(cam_ope->CameraModeF());
    EXPECT_FALSE(rot_tes->RotationTestF());
    EXPECT_EQ(info->text, "Camera move by a click and drag in the scene");
    demo->AnimatorSet("ObjOperation");
    EXPECT_FALSE(cam_ope->CameraModeF());
    EXPECT_TRUE(rot_tes->RotationTestF());
    EXPECT_EQ(info->text, "Object rotation by a click and drag in the scene");
}

// The first press copies the demo's own wind settings to the chain. The second does more than
// lower WindOn: wind and speed go to 0 and the pendulum to 0.1 on each axis, so none of the demo's
// values remain.
TEST_F(DemoTest, WindButtonTogglesTheWindOfTheChains) {
    step();
    demo->AnimatorSet("WindEffect");
    EXPECT_TRUE(wind_chain->WindOn);
    expect_near(wind_chain->Wind, {0.02f, 0.0f, 0.01f});
    expect_near(wind_chain->WindPendulum, {0.3f, 0.4f, 0.5f});
    EXPECT_FLOAT_EQ(wind_chain->WindSpeed, 0.05f);
    demo->AnimatorSet("WindEffect");
    EXPECT_FALSE(wind_chain->WindOn);
    expect_near(wind_chain->Wind, Vec3::zero());
    expect_near(wind_chain->WindPendulum, {0.1f, 0.1f, 0.1f});
    EXPECT_FLOAT_EQ(wind_chain->WindSpeed, 0.0f);
}

TEST_F(DemoTest, LookEventPutsTheTargetTowardTheCameraAndBack) {
    step();
    // Camera (0, 1, -4) in the space of the doll at (1, 0, 0) is (-1, 1, -4); minus the
    // doll's position (-2, 1, -4), normalised x 3 plus (0, 0.8, 0) (golden.py).
    demo->LookEventSet(true);
    // Worked through: (-2, 1, -4) has length sqrt(21) = 4.5826, so scaled to length 3 it is
    // (-1.3093, 0.6547, -2.6186), and 0.8 more in y gives 1.4547. The scaling makes the distance
    // independent of how far away the camera is. The second event restores the position the target
    // had at the start.
    expect_near(look_target->transform().position(), {-1.309307f, 1.454654f, -2.618615f});
    demo->LookEventSet(false);
    expect_near(look_target->transform().position(), {0.0f, 1.5f, 1.0f});
}

struct ExpressionCase {
    std::string mode;
    float expression;
    bool looked_before;
    bool looks;
};

void PrintTo(const ExpressionCase& c, std::ostream* out) {
    *out << "mode \"" << c.mode << "\", expression " << c.expression
         << (c.looked_before ? ", looking" : ", not looking");
}

class DemoExpressionTest : public DemoTest, public ::testing::WithParamInterface<ExpressionCase> {};

// Sets the drawn number by hand, so chance plays no part. A look needs a number above 1 and a mode
// that allows it: BaseWait with 2 starts one, Walk with exactly 1 ends one because the limit
// itself is not enough, and WaggleHead with 9 ends one because of its mode.
TEST_P(DemoExpressionTest, DrawAboveOneLooksOnlyInTheLookStates) {
    step();
    demo->animMode = GetParam().mode;
    demo->expression = GetParam().expression;
    demo->LookMode = GetParam().looked_before;
    demo->EyesAnimatorSet();
    EXPECT_EQ(demo->LookMode, GetParam().looks);
    const Vec3 expected =
        GetParam().looks ? Vec3(-1.309307f, 1.454654f, -2.618615f) : Vec3(0.0f, 1.5f, 1.0f);
    expect_near(look_target->transform().position(), expected);
}

INSTANTIATE_TEST_SUITE_P(Draws, DemoExpressionTest,
                         ::testing::Values(ExpressionCase{"BaseWait", 2.0f, false, true},
                                           ExpressionCase{"Run", 10.0f, false, true},
                                           ExpressionCase{"Walk", 1.0f, true, false},
                                           ExpressionCase{"Jump", 0.0f, false, false},
                                           ExpressionCase{"WaggleHead", 9.0f, true, false},
                                           ExpressionCase{"", 5.0f, false, false}));

// Four seconds must be exceeded, not just reached. 0.25 is exact in binary, so sixteen frames add
// up to 4 without rounding and land right on the limit. The next frame, at 4.25, draws and moves
// timeData to the current time, from which the next wait counts.
TEST_F(DemoTest, DrawsEveryFourSecondsOfRealTime) {
    step_by(0.25f);
    const float start = demo->timeData;
    demo->AnimatorSet("BaseWait");
    // 16 frames of 0.25 s: exactly 4 s since the start, no draw yet.
    step_by(0.25f, 16);
    EXPECT_FLOAT_EQ(demo->timeData, start);
    step_by(0.25f);
    EXPECT_FLOAT_EQ(demo->timeData, world.clock().real_time_since_startup());
    // The draw is random, so only its form is fixed: a whole number from 0 to 10. BaseWait allows
    // the look, so here the look depends on the number alone.
    EXPECT_EQ(demo->expression, std::round(demo->expression));
    EXPECT_GE(demo->expression, 0.0f);
    EXPECT_LE(demo->expression, 10.0f);
    EXPECT_EQ(demo->LookMode, demo->expression > 1.0f);
}

// --- GameQuit and Y_PosReset ------------------------------------------------------------

class QuitTest : public ChainTest {
protected:
    // Input and device are provided before any object is created. The button is tied to GameQuit
    // by object and method name, so renaming GameQuitSet would break the click. The screen size is
    // set before the first step because the button's position is derived from it.
    void SetUp() override {
        world.provide<engine::Input>(&input);
        world.provide<engine::Device>(&device);
        device.set_screen_size(800, 600);
        button = &world.create_object("QuitButton");
        rect = &button->add_component<engine::CanvasRect>();
        auto& click = button->add_component<engine::CanvasButton>();
        engine::World::Batch batch(world);
        auto& quit = world.create_object("Quit");
        click.target = &quit;
        click.method = "GameQuitSet";
        quit.add_component<GameQuit>().btnObj = button;
    }

    engine::Input input;
    engine::Device device;
    SceneObject* button = nullptr;
    engine::CanvasRect* rect = nullptr;
};

TEST_F(QuitTest, EscapeHeldQuitsAndTheButtonSitsBottomLeft) {
    step();
    EXPECT_FALSE(device.quit_requested());
    // (80 - 800 / 2, 12 - 600 / 2)
    EXPECT_FLOAT_EQ(rect->anchored_position.x, -320.0f);
    EXPECT_FLOAT_EQ(rect->anchored_position.y, -288.0f);
    input.key_press("escape");
    step();
    EXPECT_TRUE(device.quit_requested());
}

// No step follows the click: the button calls its target at once.
TEST_F(QuitTest, ButtonClickQuits) {
    step();
    button->get_component<engine::CanvasButton>()->click();
    EXPECT_TRUE(device.quit_requested());
}

// With leave set, a request runs the callback in place of the device's quit. The key stays down
// for two frames and a click follows, three requests in all, yet the callback may run only once,
// or a program already being left would be left again.
TEST_F(QuitTest, InsideAProgramEscapeAndTheButtonLeaveOnceInsteadOfQuitting) {
    int left = 0;
    world.find("Quit")->get_component<GameQuit>()->leave = [&](engine::World&) { ++left; };
    step();
    input.key_press("escape");
    step();
    step();
    button->get_component<engine::CanvasButton>()->click();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(device.quit_requested());
}

struct FallCase {
    float y;
    bool reset;
};

void PrintTo(const FallCase& c, std::ostream* out) {
    *out << "at height " << c.y;
}

class FallTest : public ChainTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, BelowResetHeightReturnsToTheStartPoseAtRest) {
    auto& ball = world.create_object("ball");
    ball.transform().set_position({1.0f, 2.0f, 3.0f});
    ball.transform().set_rotation(Quat::euler(0.0f, 45.0f, 0.0f));
    auto& body = ball.add_component<engine::Rigidbody>();
    ball.add_component<Y_PosReset>();
    // Frames of 0.03 are longer than the fixed step of 0.02, so each one contains at least one
    // fixed step, which is where the height is checked.
    step_by(0.03f);  // the reset joins the fixed steps from the next frame
    const Vec3 fallen(4.0f, GetParam().y, 5.0f);
    ball.transform().set_position(fallen);
    ball.transform().set_rotation(Quat::euler(10.0f, 0.0f, 0.0f));
    // The speed has to be cleared along with the pose, or a ball put back at its start would go on
    // falling at 3. In the rows without a reset, position and speed must stay as set here.
    body.set_velocity({0.0f, -3.0f, 0.0f});
    step_by(0.03f);
    if (GetParam().reset) {
        expect_near(ball.transform().position(), {1.0f, 2.0f, 3.0f});
        EXPECT_LT(Quat::angle(ball.transform().rotation(), Quat::euler(0.0f, 45.0f, 0.0f)), 0.01f);
        expect_near(body.velocity(), Vec3::zero());
    } else {
        expect_near(ball.transform().position(), fallen);
        expect_near(body.velocity(), {0.0f, -3.0f, 0.0f});
    }
}

// The height 0.05 resets and 0.1 does not, so the limit lies between them and 0.1 itself is left
// alone.
INSTANTIATE_TEST_SUITE_P(Heights, FallTest,
                         ::testing::Values(FallCase{0.05f, true}, FallCase{-2.0f, true},
                                           FallCase{0.1f, false}, FallCase{0.5f, false}));

// --- TargetLookSet blend rates ----------------------------------------------------------

struct BlendCase {
    Vec3 target;
    bool look;
    int frames;
    float weight;  // headrotAng after the frames
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << "target at " << c.target.x << ", " << c.target.y << ", " << c.target.z
         << (c.look ? ", looking" : ", not looking") << ", " << c.frames << " frames";
}

class LookBlendTest : public ChainTest, public ::testing::WithParamInterface<BlendCase> {};

// Head at the origin facing +z; LookRotSpeed 0.1 at fpsTime 1. With RateDecline the step is
// 0.1 x (0.3 r + 0.7), r = 1 - |cos| of the target's angle from the facing direction.
TEST_P(LookBlendTest, BlendGrowsByTheRateOfTheTargetsSide) {
    auto& head = world.create_object("head");
    // Being a child of the head, front turns with it, so the line from head to front gives the
    // facing direction wherever the head points.
    auto& front = world.create_object("front", &head);
    front.transform().set_local_position({0.0f, 0.0f, 1.0f});
    auto& bone = world.create_object("bone");
    auto& target = world.create_object("target");
    target.transform().set_position(GetParam().target);
    TargetLookSet* rig = nullptr;
    {
        engine::World::Batch batch(world);
        rig = &world.create_object("rig").add_component<TargetLookSet>();
        rig->CenterObj = &head;
        rig->CenterObjGol = &front;
        rig->OperationObj = {&bone};
        rig->LookTargetObj = &target;
        rig->LookRotSpeed = 0.1f;
        rig->TargetLook = GetParam().look;
    }
    // One frame adds one whole step. With the target ahead, three frames give 3 x 0.07 = 0.21;
    // with the look off, three frames end at a single step of 0.1 instead of 0.3.
    step_by(fixed_step, GetParam().frames);
    EXPECT_NEAR(rig->headrotAng, GetParam().weight, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, LookBlendTest,
    ::testing::Values(BlendCase{{0.0f, 0.0f, 2.0f}, true, 1, 0.07f},       // ahead: r = 0
                      BlendCase{{2.0f, 0.0f, 0.0f}, true, 1, 0.1f},        // 90 degrees: r = 1
                      BlendCase{{1.0f, 0.0f, 1.0f}, true, 1, 0.0787868f},  // 45: r = 0.2929
                      BlendCase{{0.0f, 0.0f, 2.0f}, true, 3, 0.21f},       // the head stays
                      BlendCase{{2.0f, 0.0f, 0.0f}, false, 3, 0.1f}));     // restarts each frame

// The look has to turn the head first, or switching it off would have nothing to undo. The bone is
// compared with the head rather than with a fixed angle, because it is meant to follow the head's
// turn.
TEST_F(ChainTest, LookOffBlendsTheHeadBackToItsAnimatedPose) {
    auto& head = world.create_object("head");
    auto& front = world.create_object("front", &head);
    front.transform().set_local_position({0.0f, 0.0f, 1.0f});
    auto& bone = world.create_object("bone");
    auto& target = world.create_object("target");
    target.transform().set_position({2.0f, 0.0f, 2.0f});
    TargetLookSet* rig = nullptr;
    {
        engine::World::Batch batch(world);
        rig = &world.create_object("rig").add_component<TargetLookSet>();
        rig->CenterObj = &head;
        rig->CenterObjGol = &front;
        rig->OperationObj = {&bone};
        rig->LookTargetObj = &target;
        rig->FreeRoll = true;
    }
    step_by(fixed_step);
    // FreeRoll: the 45 degree turn about y at once, also on the bone.
    EXPECT_NEAR(Quat::angle(head.transform().local_rotation(), Quat::euler(0.0f, 45.0f, 0.0f)),
                0.0f, 0.05f);
    EXPECT_NEAR(Quat::angle(bone.transform().local_rotation(), head.transform().local_rotation()),
                0.0f, 1e-3f);
    // No animator runs in this scene, so the test writes the animated pose itself before the rig's
    // frame. Without that the head would still hold the 45 degree turn, and there would be no
    // other pose to blend back to.
    rig->TargetLook = false;
    head.transform().set_local_rotation(Quat::identity());  // animation's pose this frame
    step_by(fixed_step);
    EXPECT_NEAR(Quat::angle(head.transform().local_rotation(), Quat::identity()), 0.0f, 0.05f);
}

// --- QuiverColliderObj maintenance ------------------------------------------------------

class SphereOwnerTest : public ChainTest {
protected:
    // The count has to be set before the two calls, which build that many spheres. CTransform,
    // SCCObjList, Radius and Center share one index per sphere, and the tests rely on that when
    // they edit or compare entry 1.
    QuiverColliderObj& owner_with(int spheres) {
        auto& owner = world.create_object("owner").add_component<QuiverColliderObj>();
        owner.QVColliderNumber = spheres;
        owner.validate();
        owner.QVCObject();
        return owner;
    }
};

// SetQVCollider stays false, so the existing spheres are kept and the edited arrays are carried
// over to them: the centre becomes the sphere's local position and the radius goes into its
// record.
TEST_F(SphereOwnerTest, ResetAppliesEditedCentresAndRadii) {
    QuiverColliderObj& owner = owner_with(3);
    owner.Radius = {0.1f, 0.5f, 0.3f};
    owner.Center[1] = {0.0f, 1.0f, 0.0f};
    owner.ReSetDeta();
    SceneObject* sphere = (*owner.CTransform)[1].get();
    expect_near(sphere->transform().local_position(), {0.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ((*owner.SCCObjList)[1]->ThisRadius, 0.5f);
    EXPECT_EQ((*owner.SCCObjList)[1]->ThisTransform.get(), sphere);
}

// Destroyed immediately, the sphere leaves its gap without a step. The rebuild has to take index 1
// out of all the arrays, so 0.3 and (0, 2, 0) move down to it. Dropping only the object would
// leave the third sphere with the second one's radius and centre.
TEST_F(SphereOwnerTest, RebuildDropsAMissingSphereWithItsRadiusAndCentre) {
    QuiverColliderObj& owner = owner_with(3);
    owner.Radius = {0.1f, 0.2f, 0.3f};
    owner.Center = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    world.destroy_immediate(*(*owner.CTransform)[1]);
    // Removes what building the spheres wrote, so the count below covers the rebuild alone.
    log.clear();
    owner.SetQVCollider = true;
    owner.ReSetDeta();
    EXPECT_FALSE(owner.SetQVCollider);
    EXPECT_EQ(owner.QVColliderNumber, 2);
    ASSERT_EQ(owner.CTransform->size(), 2u);
    EXPECT_EQ(owner.Radius, (std::vector<float>{0.1f, 0.3f}));
    expect_near(owner.Center[1], {0.0f, 2.0f, 0.0f});
    for (const auto& sphere : *owner.CTransform) {
        EXPECT_EQ(sphere->name(), QuiverColliderObj::unnamed_sphere);
    }
    int asks = 0;
    for (const std::string& line : log.lines()) {
        // The comparison yields 0 or 1, so this counts the lines that equal the whole text.
        asks += line == "Please click a ColliderAutoSetOn after setting (Quiver Component)";
    }
    EXPECT_EQ(asks, 2);
}

// Here the record is lost and its sphere remains, so the count stays at three. The new record must
// take number 2 and the third radius again, and point to the sphere already there instead of a
// fresh one.
TEST_F(SphereOwnerTest, AMissingRecordIsMadeAgainForItsOwnSphere) {
    QuiverColliderObj& owner = owner_with(3);
    QuiverColliderClass* last = (*owner.SCCObjList)[2].get();
    world.destroy(*last);
    step();
    owner.SetQVCollider = true;
    owner.ReSetDeta();
    ASSERT_EQ(owner.SCCObjList->size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QuiverColliderClass& record = *(*owner.SCCObjList)[k];
        EXPECT_EQ(record.ThisNumber, k);
        EXPECT_EQ(record.ThisTransform.get(), (*owner.CTransform)[k].get());
        EXPECT_FLOAT_EQ(record.ThisRadius, owner.Radius[k]);
    }
}

// Spheres belong under their owner. A parent elsewhere is put back to the owner, and new spheres
// are made there instead of moving the old ones.
TEST_F(SphereOwnerTest, ForeignParentRebuildsTheSpheresUnderTheOwner) {
    QuiverColliderObj& owner = owner_with(2);
    // A copy, not a reference: validate replaces the list, and the old entries are needed for
    // comparison afterwards.
    const std::vector<engine::Ref<SceneObject>> old_spheres = *owner.CTransform;
    auto& elsewhere = world.create_object("elsewhere");
    owner.ParentObject = &elsewhere;
    owner.validate();
    EXPECT_EQ(owner.ParentObject.get(), &owner.object());
    ASSERT_EQ(owner.CTransform->size(), 2u);
    ASSERT_EQ(owner.SCCObjList->size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SceneObject* sphere = (*owner.CTransform)[k].get();
        EXPECT_NE(sphere, old_spheres[k].get());
        EXPECT_EQ(sphere->parent(), &owner.object());
        EXPECT_EQ((*owner.SCCObjList)[k]->ThisNumber, k);
        EXPECT_EQ((*owner.SCCObjList)[k]->ThisTransform.get(), sphere);
        // The earlier spheres stay where they are, no longer listed.
        EXPECT_TRUE(old_spheres[k]);
    }
    // Two records from the first build plus two from the second. They are components of the owner,
    // so the unlisted ones still show up here.
    EXPECT_EQ(owner.object().get_components<QuiverColliderClass>().size(), 4u);
}

// Nothing has been built yet, so CTransform holds no list at all. Correcting the parent has to
// create it, and with QVColliderNumber left at its default that gives one sphere.
TEST_F(SphereOwnerTest, ForeignParentWithoutSpheresMakesFreshOnes) {
    auto& owner = world.create_object("owner").add_component<QuiverColliderObj>();
    auto& elsewhere = world.create_object("elsewhere");
    owner.ParentObject = &elsewhere;
    owner.validate();
    EXPECT_EQ(owner.ParentObject.get(), &owner.object());
    ASSERT_TRUE(owner.CTransform.has_value());
    ASSERT_EQ(owner.CTransform->size(), 1u);
    EXPECT_EQ((*owner.CTransform)[0]->parent(), &owner.object());
}

// --- Group pull between two neighbours --------------------------------------------------

TEST_F(ChainTest, TwoNeighbourGroupPullKeepsTheRecordedSideAtItsSpacing) {
    auto a_joints = make_joints({{-1, 0, 0}, {-1, -1, 0}, {-1, -2, 0}});
    auto b_joints = make_joints({{1, 0, 0.5f}, {1, -1, 0.5f}, {1, -2, 0.5f}});
    Quiver& a = make_chain(a_joints);
    Quiver& b = make_chain(b_joints);
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
    // The neighbours are built first and assigned in the callback, because the side the joint lies
    // on is recorded while the chain sets itself up.
    Quiver& chain = make_chain(joints, [&](Quiver& q) {
        q.GroupOn = true;
        q.SearchQVO = {&a.object()};
        q.NexToQV_0 = a_joints[0];
        q.NexToQVData = {&a, &b};
        q.OffsetGroup = 2.0f;
    });
    // Recorded at Init for joint 1: a = midpoint of (-0.5, -1, 0) and (0.5, -1, 0.25) =
    // (0, -1, 0.125); offset = normalised(P1 - a) = (0, 0, -1).
    expect_near(chain.EOffP[1], {0.0f, 0.0f, -1.0f});
    // B's joint 1 moves to z 1.5: a = (0, -1, 0.375), r = 0.375, target = a + (0, 0, -1) x 2 x
    // r = (0, -1, -0.375); pull = (target - P1) x addfd (1/3) x k (1) x AddGroup (0.4).
    b_joints[1]->transform().set_position({1.0f, -1.0f, 1.5f});
    // Index 0 works on joint 1, and the result is the passed vector plus the pull, so passing zero
    // shows the pull alone: -0.375 / 3 x 0.4 = -0.05. Neighbour positions are read at the call, so
    // no step is needed after moving one.
    expect_near(chain.GroupSet(0, Vec3::zero(), false), {0.0f, 0.0f, -0.05f});
    // A neighbour joint at the world origin counts as absent: no pull.
    a_joints[1]->transform().set_position(Vec3::zero());
    // A non-zero vector goes in so that no pull can be told apart from a cleared result: it has to
    // come back unchanged.
    expect_near(chain.GroupSet(0, {1.0f, 2.0f, 3.0f}, false), {1.0f, 2.0f, 3.0f});
}

}  // namespace
}  // namespace bulwark::testing
