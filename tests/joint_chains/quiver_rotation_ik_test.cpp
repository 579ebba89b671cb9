// Golden values: tests/joint_chains/golden.py works each one out from the formulas.
#include <functional>
#include <vector>

#include "joint_chains/quiver_catch.h"
#include "joint_chains/target_look_set.h"
#include "tests/joint_chains/chain_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Quat;
using engine::Vec3;

struct LimitCase {
    float turn_y;
    float max_y;
    float mini_y;
    float expected_y;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << "turn " << c.turn_y << " within " << c.mini_y << " to " << c.max_y;
}

class LimitTest : public ChainTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, LimitedAxisStaysWithinItsRangeAroundRest) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, 0, 1}}), [](Quiver& c) {
        c.FixY = true;
        c.MaxRange = {0, GetParam().max_y, 0};
        c.MiniRange = {0, GetParam().mini_y, 0};
    });
    const Vec3 e = q.fixingSet(Quat::euler(10, GetParam().turn_y, 0), 0).euler_angles();
    EXPECT_NEAR(e.y, GetParam().expected_y, 1e-3f);
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);  // x is not limited
}

INSTANTIATE_TEST_SUITE_P(Ranges, LimitTest,
                         ::testing::Values(LimitCase{50, 30, -30, 30}, LimitCase{-50, 30, -30, 330},
                                           LimitCase{20, 30, -30, 20}, LimitCase{50, 0, 0, 0}));

TEST_F(ChainTest, RectifyDrawsTheRootJointTowardRest) {
    // Four joints along x, FixRoot off; aim joint 0's child straight up: a 90 degree turn
    // about z, blended to rest by lerp(rest, turned, 1/4) with AddRectify 1.
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto& q = make_chain(joints, [](Quiver& c) {
        bare(c);
        c.AddRectify = 1.0f;
    });
    q.RotMoveSet(0, {0, 1, 0});
    EXPECT_NEAR(joints[0]->transform().local_rotation().euler_angles().z, 21.598161f, 1e-3f);
}

TEST_F(ChainTest, FixedRootIsNeverTurnedAndTheLastJointHasNoChildToAim) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& q = make_chain(joints);
    q.RotMoveSet(0, {0, 1, 0});
    q.RotMoveSet(1, {0, 5, 0});
    EXPECT_TRUE(joints[0]->transform().local_rotation() == Quat::identity());
    EXPECT_TRUE(joints[1]->transform().local_rotation() == Quat::identity());
}

// Three joints along x, joint 1 aimed along its child first (no turn), then something moves
// before joint 1 is aimed again: the second aim must see the child where it is now.
struct AimAfterMoveCase {
    const char* moved;
    std::function<void(const std::vector<engine::SceneObject*>&)> move;
    Vec3 target;
    Vec3 child_after;
};

void PrintTo(const AimAfterMoveCase& c, std::ostream* out) {
    *out << c.moved;
}

class AimAfterMoveTest : public ChainTest,
                         public ::testing::WithParamInterface<AimAfterMoveCase> {};

TEST_P(AimAfterMoveTest, AnAimSeesTheChildWhereItIsNow) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    auto& q = make_chain(joints, bare);
    q.RotMoveSet(1, {3, 0, 0});
    ASSERT_TRUE(joints[1]->transform().local_rotation() == Quat::identity());
    GetParam().move(joints);
    q.RotMoveSet(1, GetParam().target);
    expect_near(joints[2]->transform().position(), GetParam().child_after);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AimAfterMoveTest,
    ::testing::Values(
        // The child at (1, 1, 0) is turned back onto the x axis through joint 1.
        AimAfterMoveCase{"child",
                         [](const auto& j) {
                             j[2]->transform().set_local_position({0, 1, 0});
                         },
                         {3, 0, 0},
                         {2, 0, 0}},
        // Joint 1 itself turned up: aimed along x again.
        AimAfterMoveCase{
            "joint",
            [](const auto& j) { j[1]->transform().set_local_rotation(Quat::euler(0, 0, 90)); },
            {3, 0, 0},
            {2, 0, 0}},
        // The root turned up carries both: joint 1 at (0, 1, 0) aims its child along x.
        AimAfterMoveCase{
            "ancestor",
            [](const auto& j) { j[0]->transform().set_local_rotation(Quat::euler(0, 0, 90)); },
            {2, 1, 0},
            {1, 1, 0}}));

TEST_F(ChainTest, AJointListedTwiceAimsEachOfItsChildren) {
    // A with B along x and C along y, listed A, B, A, C: the second aim of A sees C, not B.
    auto& a = world.create_object("a");
    auto& b = world.create_object("b", &a);
    b.transform().set_local_position({1, 0, 0});
    auto& c = world.create_object("c", &a);
    c.transform().set_local_position({0, 1, 0});
    auto& q = make_chain({&a, &b, &a, &c}, bare);
    q.RotMoveSet(0, {2, 0, 0});
    ASSERT_TRUE(a.transform().local_rotation() == Quat::identity());
    q.RotMoveSet(2, {2, 0, 0});
    expect_near(c.transform().position(), {1, 0, 0});
}

TEST_F(ChainTest, TwistRestoreTurnsBackAtItsSpeedOnTheChosenAxis) {
    auto joints = make_joints({{0, 0, 0}});
    make_chain(joints, [](Quiver& c) { c.TwistRestoreZ = true; });
    joints[0]->transform().set_local_rotation(Quat::euler(0, 0, 20));
    // 300 degrees per second for 0.02 s: 6 degrees per frame.
    step_by(0.02f);
    EXPECT_NEAR(joints[0]->transform().local_rotation().euler_angles().z, 14.0f, 1e-3f);
    step_by(0.02f);
    EXPECT_NEAR(joints[0]->transform().local_rotation().euler_angles().z, 8.0f, 1e-3f);
}

TEST_F(ChainTest, StretchMovesTheChildBySpringLagTimesMoveRange) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}});
    auto& q = make_chain(joints, [](Quiver& c) {
        bare(c);
        c.MoveAndScaleOn = true;
        c.MoveRange = {1, 1, 1};
    });
    q.SVData = {0.1f, 0.0f, 0.0f};
    q.MoveAndScaleSet(0);
    // Joint 0 has no gravity squash; the child's local position is rest + SVData.
    expect_near(joints[1]->transform().local_position(), {0.1f, -1.0f, 0.0f});
}

class IkTest : public ChainTest {
protected:
    // Six joints along x at spacing 1.
    std::vector<engine::SceneObject*> line() {
        return make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    }
    engine::SceneObject& target(Vec3 at) {
        auto& t = world.create_object("target");
        t.transform().set_position(at);
        return t;
    }
};

TEST_F(IkTest, GoalsHangBackFromTheTargetsTowardTheRoot) {
    auto joints = line();
    auto& t2 = target({2, 1, 0});
    auto& t4 = target({4, 1, 0});
    auto& q = make_chain(joints, [&](Quiver& c) {
        c.FixedTargetOn = true;
        c.FixedTarget = {&t2, &t4};
        c.FixedJointNo = {2, 4};
        c.IKRangeOn = {false, false};
    });
    q.VectorIKSet();
    expect_near(q.VIKPos[5], Vec3::zero());
    expect_near(q.VIKPos[4], {4, 1, 0});
    expect_near(q.VIKPos[3], {3.29289322f, 0.29289322f, 0.0f});
    expect_near(q.VIKPos[2], {2, 1, 0});
    expect_near(q.VIKPos[1], {1.29289322f, 0.29289322f, 0.0f});
    expect_near(q.VIKPos[0], Vec3::zero());
}

struct RangeCase {
    float distance;
    Vec3 goal;
    bool in_range;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << "IK range " << c.distance;
}

class IkRangeTest : public IkTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(IkRangeTest, RangedTargetPullsWithinRangeAndFadesWithDistance) {
    auto joints = line();
    auto& t = target({3, GetParam().distance, 0});
    auto& q = make_chain(joints, [&](Quiver& c) {
        c.FixedTargetOn = true;
        c.FixedTarget = {&t};
        c.FixedJointNo = {3};
        c.IKRangeOn = {true};
    });
    q.VectorIKSet();
    expect_near(q.VIKPos[3], GetParam().goal);
    EXPECT_EQ(q.RangeHitIK()[0], GetParam().in_range);
    EXPECT_NEAR(q.IKtgl[0], GetParam().distance, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Distances, IkRangeTest,
                         ::testing::Values(RangeCase{0.0f, {3, 0, 0}, true},
                                           RangeCase{0.05f, {3, 0.025f, 0}, true},
                                           RangeCase{0.1f, {0, 0, 0}, false}));

TEST_F(IkTest, PlainChainTakesUpItsGoalsInTheThirdFrameAndTwinInTheFirst) {
    // A target on joint 1 of each chain: in range as soon as the IK work runs.
    auto plain_joints = make_joints({{0, 0, 0}, {0, -1, 0}});
    auto& plain_target = target({0, -1, 0});
    auto& plain = make_chain<Quiver>(plain_joints, [&](Quiver& c) {
        c.FixedTargetOn = true;
        c.FixedTarget = {&plain_target};
        c.FixedJointNo = {1};
        c.IKRangeOn = {true};
    });
    auto twin_joints = make_joints({{5, 0, 0}, {5, -1, 0}});
    auto& twin_target = target({5, -1, 0});
    auto& twin = make_chain(twin_joints, [&](Quiver& c) {
        c.FixedTargetOn = true;
        c.FixedTarget = {&twin_target};
        c.FixedJointNo = {1};
        c.IKRangeOn = {true};
    });
    step();
    EXPECT_TRUE(twin.RangeHitIK()[0]);
    EXPECT_FALSE(plain.RangeHitIK()[0]);
    step();
    EXPECT_FALSE(plain.RangeHitIK()[0]);
    step();
    EXPECT_TRUE(plain.RangeHitIK()[0]);
    expect_near(plain.VIKPos[1], {0, -1, 0});
}

TEST_F(IkTest, ReleaseGivesTheChainARebound) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}});
    auto& t = target({5, 5, 5});
    auto& q = make_chain(joints, [&](Quiver& c) {
        c.AddSpring = {1, 1, 1};
        c.FixedTargetOn = true;
        c.FixedTarget = {&t};
        c.FixedJointNo = {1};
        c.IKRangeOn = {true};
    });
    q.IKSstart = true;
    q.moveIKonPos = {0.0f, 0.2f, 0.0f};
    q.ik_step();
    // delta = (0, 1.2, 0): unit x 0.1 / 4 + delta / 2.
    expect_near(q.STIKPos, {0.0f, 0.625f, 0.0f});
    EXPECT_FALSE(q.IKSstart);
}

class CatchTest : public IkTest {
protected:
    void SetUp() override {
        joints = make_joints({{0, 0, 0}, {0, -1, 0}});
        home = &world.create_object("home");
        home->transform().set_position({0, -1, 0});
        goal = &home->create_child("goal");
        goal->transform().set_local_position({0.0f, 0.0f, 0.5f});
        holder = &world.create_object("holder");
        holder->transform().set_position({3, 0, 0});
        auto& centre = holder->create_child("sphere");
        centre.transform().set_position({0, 0, 0});
        auto& s = holder->add_component<QuiverColliderClass>();
        s.QVCCTransform(&centre);
        s.ThisRadius = 0.3f;
        sphere = &s;
        chain = &make_chain(joints, [&](Quiver& c) {
            c.FixedTargetOn = true;
            c.FixedTarget = {goal};
            c.FixedJointNo = {1};
            c.IKRangeOn = {true};
            c.CollisionRadius = {0.05f, 0.05f};
        });
        auto& catcher_object = world.create_object("catch");
        catcher = &catcher_object.add_component<QuiverCatch>();
        catcher->QuiverObj = {&chain->object()};
        catcher->QVAutoSetOn = true;
        catcher->validate();
    }

    std::vector<engine::SceneObject*> joints;
    engine::SceneObject* home = nullptr;
    engine::SceneObject* goal = nullptr;
    engine::SceneObject* holder = nullptr;
    QuiverColliderClass* sphere = nullptr;
    Quiver* chain = nullptr;
    QuiverCatch* catcher = nullptr;
};

TEST_F(CatchTest, ContactCatchesTheTargetOnTheSphereParent) {
    EXPECT_TRUE(log.contains("It has been registered: 1"));
    chain->HItFD[1] = {0.25f, 0.0f, 0.0f};
    chain->HitGObject = sphere;
    catcher->confirmation();
    EXPECT_TRUE(catcher->Catch[0][0]);
    EXPECT_FALSE(chain->IKRangeOn[0]);
    EXPECT_EQ(goal->parent(), holder);
    // Pushed out of sphere + joint radius: 0.3 + (0.35 - 0.25) along +x from the centre.
    expect_near(goal->transform().position(), {0.4f, 0.0f, 0.0f});
}

class CatchReturnTest : public CatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CatchReturnTest, ClearedCatchOfAFreeJointReturnsTheTargetToItsStartPoseInTheWorld) {
    const bool world_pos = GetParam();
    catcher->WorldPos = world_pos;
    goal->transform().set_local_scale({2, 2, 2});
    goal->transform().set_rotation(engine::Quat::euler(0.0f, 30.0f, 0.0f));
    catcher->BasePosSet();
    chain->HItFD[1] = {0.25f, 0.0f, 0.0f};
    chain->HitGObject = sphere;
    catcher->confirmation();
    // Caught: on the sphere's parent without WorldPos, still under its start parent with it.
    EXPECT_EQ(goal->parent(), world_pos ? home : holder);
    // The start parent moves on while the target is away.
    home->transform().set_position({0, -3, 0});
    catcher->CatchAllClear();
    chain->HItFD[1] = Vec3::zero();
    catcher->confirmation();
    // Back at its start world pose: off any parent without WorldPos, under whatever parent it
    // has with it.
    EXPECT_EQ(goal->parent(), world_pos ? home : nullptr);
    expect_near(goal->transform().position(), {0.0f, -1.0f, 0.5f});
    EXPECT_LT(
        engine::Quat::angle(goal->transform().rotation(), engine::Quat::euler(0.0f, 30.0f, 0.0f)),
        0.01f);
    expect_near(goal->transform().local_scale(), {2, 2, 2});
    EXPECT_TRUE(chain->IKRangeOn[0]);
    EXPECT_FALSE(catcher->hitF[0][0]);
    expect_near(catcher->oldPos[0][0], Vec3::zero());
}

INSTANTIATE_TEST_SUITE_P(WorldPos, CatchReturnTest, ::testing::Bool(),
                         [](const auto& case_info) { return case_info.param ? "on" : "off"; });

TEST_F(CatchTest, ClearedCatchOfATouchingJointCatchesAgainBlended) {
    chain->HItFD[1] = {0.25f, 0.0f, 0.0f};
    chain->HitGObject = sphere;
    catcher->confirmation();
    catcher->CatchAllClear();
    chain->HItFD[1] = {0.0f, 0.25f, 0.0f};
    catcher->confirmation();
    // New point (0, 0.4, 0), blended 0.99 toward the last placed (0.4, 0, 0).
    expect_near(goal->transform().position(), {0.396f, 0.004f, 0.0f});
}

// Repeated-catch mode: a caught joint that keeps touching places its target at each new
// contact, and a target that leaves IK range loses its catch and goes home once its joint is
// free. Without it a catch places the target once and holds it.
struct RangeOutCase {
    bool range_out;
    Vec3 after_move;
    bool caught_out_of_range;
};

void PrintTo(const RangeOutCase& c, std::ostream* out) {
    *out << "RangeOutOn " << (c.range_out ? "on" : "off");
}

class RangeOutTest : public CatchTest, public ::testing::WithParamInterface<RangeOutCase> {};

TEST_P(RangeOutTest, RepeatedCatchFollowsTheContactAndLeavingTheRangeLetsGo) {
    const RangeOutCase& c = GetParam();
    catcher->RangeOutOn = c.range_out;
    catcher->AvoidanceOn = false;
    catcher->Friction = 0.0f;
    chain->IKRF = {true};
    chain->HItFD[1] = {0.25f, 0.0f, 0.0f};
    chain->HitGObject = sphere;
    catcher->confirmation();
    expect_near(goal->transform().position(), {0.25f, 0.0f, 0.0f});

    chain->HItFD[1] = {0.0f, 0.25f, 0.0f};
    catcher->confirmation();
    expect_near(goal->transform().position(), c.after_move);

    chain->IKRF = {false};
    chain->HItFD[1] = Vec3::zero();
    catcher->confirmation();
    EXPECT_EQ(catcher->Catch[0][0], c.caught_out_of_range);
    EXPECT_EQ(catcher->hitF[0][0], c.caught_out_of_range);
    expect_near(goal->transform().position(),
                c.caught_out_of_range ? c.after_move : Vec3{0.0f, -1.0f, 0.5f});
}

INSTANTIATE_TEST_SUITE_P(Modes, RangeOutTest,
                         ::testing::Values(RangeOutCase{false, {0.25f, 0.0f, 0.0f}, true},
                                           RangeOutCase{true, {0.0f, 0.25f, 0.0f}, false}),
                         [](const auto& case_info) {
                             return case_info.param.range_out ? "on" : "off";
                         });

// A random catch point lies on the touched sphere at 0.96 of its radius, off the line from its
// centre through the contact, and is kept for the rest of that catch.
TEST_F(CatchTest, RandomCatchPicksAPointOnTheSphereOncePerCatch) {
    catcher->AddRandom = true;
    catcher->AvoidanceOn = false;
    catcher->RangeOutOn = true;
    catcher->Friction = 0.0f;
    catcher->BasePosSet();
    const Vec3 centre = sphere->ThisTransform->transform().position();
    const Vec3 contact{0.25f, 0.0f, 0.0f};
    chain->IKRF = {true};
    chain->HItFD[1] = contact;
    chain->HitGObject = sphere;
    catcher->confirmation();
    const Vec3 placed = goal->transform().position();
    EXPECT_NEAR((placed - centre).magnitude(), 0.96f * sphere->ThisRadius, 1e-5f);
    EXPECT_LT(Vec3::dot((placed - centre).normalized(), (contact - centre).normalized()), 0.9999f)
        << "the random offset turns the point away from the contact's direction";
    // The next contact of the same catch keeps the point.
    chain->HItFD[1] = {0.0f, 0.25f, 0.0f};
    catcher->confirmation();
    expect_near(goal->transform().position(), placed);
}

// A look rig: a head facing +z with one bone that follows it, turned toward a target at the
// given point with free roll; `tune` sets the rest before the rig starts.
struct LookRig {
    engine::SceneObject& head;
    engine::SceneObject& bone;
};

template <typename Tune>
LookRig make_look_rig(engine::World& world, Vec3 target_at, Tune tune) {
    auto& root = world.create_object("root");
    auto& head = root.create_child("head");
    auto& facing = head.create_child("facing");
    facing.transform().set_local_position({0, 0, 1});
    auto& bone = root.create_child("bone");
    auto& target = world.create_object("target");
    target.transform().set_position(target_at);
    engine::World::Batch batch(world);
    auto& look = root.add_component<TargetLookSet_j>();
    look.RootObj = &root;
    look.CenterObj = &head;
    look.CenterObjGol = &facing;
    look.OperationObj = {&bone};
    look.LookTargetObj = &target;
    look.FreeRoll = true;
    tune(look);
    return {head, bone};
}

TEST_F(ChainTest, LookRigTurnsTheHeadAtOnceWithFreeRollWithinItsLimits) {
    const LookRig rig = make_look_rig(world, {1, 0, 1}, [](TargetLookSet_j& look) {
        look.FixY = true;
        look.MaxRange = {0, 40, 0};
        look.MiniRange = {0, -40, 0};
    });
    step();
    // 45 degrees about y to the target, held at 40.
    EXPECT_NEAR(rig.head.transform().local_rotation().euler_angles().y, 40.0f, 1e-3f);
    EXPECT_TRUE(rig.bone.transform().local_rotation() == rig.head.transform().local_rotation());
}

// The look point is the target's position shifted by OffsetTarget, so the head turns past the
// target by the offset.
struct LookOffsetCase {
    Vec3 offset;
    float yaw;
};

void PrintTo(const LookOffsetCase& c, std::ostream* out) {
    *out << "offset (" << c.offset.x << ", " << c.offset.y << ", " << c.offset.z << ")";
}

class LookOffsetTest : public ChainTest, public ::testing::WithParamInterface<LookOffsetCase> {};

TEST_P(LookOffsetTest, TheHeadLooksAtTheTargetShiftedByTheOffset) {
    const Vec3 offset = GetParam().offset;
    const LookRig rig = make_look_rig(
        world, {0, 0, 1}, [offset](TargetLookSet_j& look) { look.OffsetTarget = offset; });
    step();
    EXPECT_NEAR(rig.head.transform().local_rotation().euler_angles().y, GetParam().yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LookOffsetTest,
                         ::testing::Values(LookOffsetCase{Vec3::zero(), 0.0f},
                                           LookOffsetCase{{1, 0, 0}, 45.0f}));

}  // namespace
}  // namespace bulwark::testing
