// Golden values: tests/joint_chains/golden.py works each one out from the formulas.
#include <cmath>

#include "tests/joint_chains/chain_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float gravity = -0.01635f;

TEST_F(ChainTest, GravityAloneTurnsAHorizontalSegmentByOneStep) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    make_chain(joints, [](Quiver& q) {
        bare(q);
        q.GravityOn = true;
    });
    step();
    // The child aims at normalised((1, 0, 0) + (0, Gravity, 0)).
    expect_near(joints[1]->transform().position(), {0.99986637f, -0.01634782f, 0.0f});
}

TEST_F(ChainTest, InertiaDampsTheFirstGravityStep) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& q = make_chain(joints, [](Quiver& c) {
        bare(c);
        c.GravityOn = true;
        c.InertiaOn = true;
    });
    step();
    // goal = 0.75 g; inertia = 0.075 g x 0.91; step = g + inertia - 0.91 g = 0.15825 g.
    EXPECT_NEAR(q.IneVPos[0].y, 0.06825f * gravity, 1e-7f);
    expect_near(joints[1]->transform().position(), {0.99999665f, -0.00258738f, 0.0f});
}

TEST_F(ChainTest, LagKeepsTheChildBehindAMovedRoot) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}});
    make_chain(joints, [](Quiver& q) {
        bare(q);
        q.MovingResistance = 1.0f;
    });
    joints[0]->transform().set_position({0.1f, 0.0f, 0.0f});
    step();
    // The child aims where it was: (0.1, 0, 0) + normalised(-0.1, -1, 0).
    expect_near(joints[1]->transform().position(), {0.00049628f, -0.99503719f, 0.0f});
}

TEST_F(ChainTest, NoLagWithZeroResistance) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}});
    make_chain(joints, [](Quiver& q) { bare(q); });
    joints[0]->transform().set_position({0.1f, 0.0f, 0.0f});
    step();
    expect_near(joints[1]->transform().position(), {0.1f, -1.0f, 0.0f});
}

TEST_F(ChainTest, PlainChainSolvesFromTheSecondFrameAndTwinFromTheFirst) {
    auto plain_joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& plain = make_chain<Quiver>(plain_joints, [](Quiver& q) {
        bare(q);
        q.GravityOn = true;
    });
    auto twin_joints = make_joints({{0, 0, 5}, {1, 0, 5}});
    make_chain(twin_joints, [](Quiver& q) {
        bare(q);
        q.GravityOn = true;
    });
    step();
    EXPECT_EQ(plain.m_start, 1);
    EXPECT_FLOAT_EQ(plain_joints[1]->transform().position().y, 0.0f);
    EXPECT_LT(twin_joints[1]->transform().position().y, -0.01f);
    step();
    EXPECT_EQ(plain.m_start, 2);
    EXPECT_NEAR(plain_joints[1]->transform().position().y, -0.01634782f, 1e-6f);
}

struct WindCase {
    float speed;
    Vec3 expected;
};

void PrintTo(const WindCase& c, std::ostream* out) {
    *out << "wind speed " << c.speed;
}

class WindTest : public ChainTest, public ::testing::WithParamInterface<WindCase> {};

TEST_P(WindTest, WindGrowsAlongTheChainAndScalesTheNegativeHalfWave) {
    auto& q =
        make_chain(make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}, {0, -3, 0}}), [](Quiver& c) {
            c.WindOn = true;
            c.Wind = {1, 2, 0};
        });
    q.rand = {0.5f, 0.5f, 0.5f};
    q.rana = Vec3::zero();
    q.WindSpeed = GetParam().speed;
    // Joint 2 of 4: amplitude Wind x 2/4; phase = 0.5 x speed.
    expect_near(q.WindSet(2, Vec3::zero()), GetParam().expected);
    EXPECT_NEAR(q.rana.x, 0.5f * GetParam().speed, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Phases, WindTest,
                         ::testing::Values(WindCase{1.0f, {0.23971277f, 0.47942554f, 0.0f}},
                                           // sin(4) < 0: times WindPendulum 0.1.
                                           WindCase{8.0f, {-0.03784012f, -0.07568025f, 0.0f}},
                                           WindCase{0.0f, {0.0f, 0.0f, 0.0f}}));

TEST_F(ChainTest, WindPicksANewPhaseSpeedNearZero) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -1, 0}}), [](Quiver& c) {
        c.WindOn = true;
        c.Wind = {1, 1, 1};
    });
    q.rand = {0.25f, 0.25f, 0.25f};
    q.WindSpeed = 0.0f;
    q.WindSet(0, Vec3::zero());
    // Joint 0 has no wind: every axis is near zero and takes a fresh random speed.
    EXPECT_NE(q.rand.x, 0.25f);
    EXPECT_NE(q.rand.y, 0.25f);
    EXPECT_NE(q.rand.z, 0.25f);
}

TEST_F(ChainTest, SpringFollowsTheRootTravel) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -1, 0}}), [](Quiver& c) {
        c.AddSpring = {1, 1, 1};
        c.IKRange = 0.0f;
    });
    q.moveData = {0.1f, 0.0f, 0.0f};
    const Vec3 d = q.SpringSet(0, Vec3::zero());
    EXPECT_NEAR(q.SVPos.x, 0.0095f, 1e-7f);
    EXPECT_NEAR(q.SVData.x, -0.0905f, 1e-7f);
    // IKRange 0: v / 0.99 / n.
    expect_near(d, {-0.04570707f, 0.0f, 0.0f});
}

TEST_F(ChainTest, SpringTermIsDeclinedAwayWithoutIkTarget) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -1, 0}}), [](Quiver& c) {
        c.AddSpring = {1, 1, 1};
    });
    q.moveData = {0.1f, 0.0f, 0.0f};
    expect_near(q.SpringSet(0, Vec3::zero()), Vec3::zero());
    // The states advanced all the same.
    EXPECT_NEAR(q.STPos.x, 0.0095f, 1e-7f);
}

TEST_F(ChainTest, ZeroSpringLeavesTheStatesAlone) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.moveData = {0.1f, 0.0f, 0.0f};
    expect_near(q.SpringSet(0, {1, 2, 3}), {1, 2, 3});
    expect_near(q.STPos, Vec3::zero());
}

TEST_F(ChainTest, CentrifugalIsTheSquaredAngleTimesTheLength) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -2, 0}}));
    // 90 degrees between the two positions, segment length 2.
    EXPECT_NEAR(q.Centrifugal(0, {1, 0, 0}, {0, 1, 0}), 2.0f * 2.4674011f, 1e-5f);
}

// The squared angle agrees with the arc cosine's on the same cosine, below the series' end
// (small angles, where the pass nearly always is), about it and above it, and for vectors of
// any length; a (near) zero vector has no angle.
TEST(ChainMath, TheSquaredAngleIsTheArcCosinesSquared) {
    const float lengths[] = {0.01f, 1.0f, 300.0f};
    const float angles[] = {0.0f,    2e-4f, 1e-3f, 0.02f, 0.1f,    0.1414f,
                            0.1416f, 0.3f,  1.2f,  2.5f,  3.14159f};
    for (float length : lengths) {
        for (float angle : angles) {
            const Vec3 a = Vec3(0.3f, -0.4f, 0.866f).normalized() * length;
            const Vec3 b = Quat::angle_axis(angle * 57.29578f, {0.8f, 0.6f, 0.0f}) * a * 1.7f;
            const float theta = Vec3::angle(a, b) * 0.017453292f;
            SCOPED_TRACE(::testing::Message() << "length " << length << ", angle " << angle);
            EXPECT_NEAR(chain_math::sqr_angle(a, b), theta * theta, 1e-6f * theta * theta + 1e-12f);
        }
    }
    EXPECT_EQ(chain_math::sqr_angle(Vec3::zero(), {1, 0, 0}), 0.0f);
    EXPECT_EQ(chain_math::sqr_angle({1e-8f, 0, 0}, {0, 1, 0}), 0.0f);
}

TEST_F(ChainTest, GravityWithAContactIsPlainWhenAddGravityIsBelowOne) {
    auto& q =
        make_chain(make_joints({{0, 0, 0}, {1, 0, 0}}), [](Quiver& c) { c.AddGravity = 0.5f; });
    q.HItFD[0] = {0.5f, 0.0f, 0.0f};
    expect_near(q.GravitySet(0, Vec3::zero()), {0.0f, gravity, 0.0f});
}

TEST_F(ChainTest, GroupPullKeepsTheInitialDistanceToOneNeighbour) {
    auto neighbour_joints = make_joints({{1, 0, 0}, {1, -1, 0}});
    auto& neighbour = make_chain(neighbour_joints);
    auto& q = make_chain(make_joints({{0, 0, 0}, {0, -1, 0}}), [&](Quiver& c) {
        c.GroupOn = true;
        c.NexToQVData = {&neighbour, nullptr};
    });
    // Initial mode recorded minus half the distance 1.
    EXPECT_FLOAT_EQ(q.EOffP[1].x, -0.5f);
    // The neighbour's joint 1 moves 1 further away: the pull is (target - P1) x (1/2) x 1 x 0.4
    // with target = P1 + (2, 0, 0) x 0.5 - (1, 0, 0) x 0.5 = P1 + (0.5, 0, 0).
    neighbour_joints[1]->transform().set_position({2, -1, 0});
    expect_near(q.GroupSet(0, Vec3::zero(), false), {0.1f, 0.0f, 0.0f});
}

TEST_F(ChainTest, CoincidentJointsNeverProduceNaN) {
    auto joints = make_joints({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    make_chain(joints, [](Quiver& q) {
        q.FixRoot = false;
        q.AddSpring = {1, 1, 1};
        q.MoveAndScaleOn = true;
        q.MoveRange = {1, 1, 1};
        q.ScaleRange = {1, 1, 1};
        q.WindOn = true;
        q.Wind = {1, 1, 1};
        q.WindSpeed = 1.0f;
        q.TwistRestoreX = true;
        q.FixX = true;
        q.CollisionRadius = {0, 0, 0};
    });
    step(5);
    for (auto* j : joints) {
        const engine::Transform& t = j->transform();
        const Vec3 p = t.position();
        const Quat r = t.rotation();
        const Vec3 s = t.local_scale();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) {
            EXPECT_FALSE(std::isnan(v));
        }
    }
}

TEST_F(ChainTest, MissingJointSwitchesTheChainOffAndIsLoggedOnce) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    auto& q = make_chain(joints, [](Quiver& c) { c.FixRoot = false; });
    world.destroy(*joints[2]);
    step(3);
    EXPECT_FALSE(q.valid());
    int lines = 0;
    for (const auto& line : log.lines()) {
        lines += line.find("Joint Obj not found: 2") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(ChainTest, InitSizesThePerJointArraysOfAChainBuiltInCode) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    auto& target = world.create_object("target");
    target.transform().set_position({9, 9, 9});
    auto& q = make_chain<Quiver>(joints, [&](Quiver& c) {
        c.CollisionRadius = {0.1f};
        c.FixedTarget = {&target};
        c.FixedJointNo = {1, 2};
        c.FixedTargetOn = true;
        c.NexToQVData.resize(3);
        c.AddSpring = {1, 1, 1};
        c.MoveAndScaleOn = true;
        c.ScaleRange = {1, 1, 1};
    });
    step(3);
    // No validation ran: Init gives each joint a radius (new ones CollisionRadiusAll, 0.005),
    // one IK entry per target, the two neighbour slots, and averages the radii:
    // (0.1 + 0.005 + 0.005) / 3.
    EXPECT_EQ(q.CollisionRadius, (std::vector<float>{0.1f, 0.005f, 0.005f}));
    EXPECT_EQ(q.FixedJointNo, (std::vector<int>{1}));
    EXPECT_EQ(q.IKRangeOn, (std::vector<bool>{false}));
    EXPECT_EQ(q.NexToQVData.size(), 2u);
    EXPECT_FLOAT_EQ(q.collAverage, 0.11f / 3.0f);
    // Gravity (with inertia) has bent the chain down all the same.
    EXPECT_LT(joints[2]->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace bulwark::testing
