// Golden values: tests/joint_chains/golden.py works each one out from the formulas.
#include "joint_chains/quiver_collider.h"
#include "tests/joint_chains/chain_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// Places single spheres beside short chains and checks the contact test, the avoidance, the
// pressure records and the upkeep of sphere lists.
class CollisionTest : public ChainTest {
protected:
    // The centre is a world position, held by a child object so that a test can move the sphere
    // later through the record's ThisTransform. Tests hand the record's address to a chain through
    // CollList.
    QuiverColliderClass& sphere(Vec3 centre, float radius) {
        auto& owner = world.create_object("owner");
        auto& centre_object = owner.create_child("sphere");
        centre_object.transform().set_position(centre);
        auto& record = owner.add_component<QuiverColliderClass>();
        record.QVCCTransform(&centre_object);
        record.ThisRadius = radius;
        return record;
    }
};

TEST_F(CollisionTest, HitTestMeasuresDepthAlongTheSegment) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), [](Quiver& c) {
        c.CollisionRadius = {0.1f, 0.1f, 0.1f};
    });
    Vec3 cp;
    // The centre lies sqrt(0.25 + 0.04) = 0.53852 from the start, and the contact point is set
    // that far along the segment. It is 0.20367 from the centre, so the depth is 0.1 + 0.3 -
    // 0.20367 = 0.19633. The result carries depth, distance along the segment and joint radius in
    // x, y and z.
    const Vec3 h = q.LinePosHItTestSet({0, 0, 0}, {1, 0, 0}, {0.5f, 0.2f, 0}, 0.3f, 0, cp);
    expect_near(cp, {0.53851648f, 0.0f, 0.0f});
    EXPECT_NEAR(h.x, 0.19632497f, 1e-5f);
    EXPECT_NEAR(h.y, 0.53851648f, 1e-5f);
    EXPECT_FLOAT_EQ(h.z, 0.1f);
    // The recorded point is the contact point moved by the joint radius, 0.1, towards the sphere's
    // centre.
    expect_near(q.HItFD[1], {0.51960573f, 0.09819564f, 0.0f});
}

TEST_F(CollisionTest, SphereOutOfReachIsSkippedWithoutContactPoint) {
    auto& q = make_chain(make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), [](Quiver& c) {
        c.CollisionRadius = {0.1f, 0.1f, 0.1f};
    });
    // Starting from nines shows that a miss leaves the contact point unwritten, which a zero start
    // could not tell from a written zero.
    Vec3 cp{9, 9, 9};
    const Vec3 h = q.LinePosHItTestSet({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0.3f, 0, cp);
    expect_near(h, Vec3::zero());
    expect_near(cp, {9, 9, 9});
    expect_near(q.HItFD[1], Vec3::zero());
}

TEST_F(CollisionTest, FastChainEnlargesTheSphereAndTheDepth) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto& q = make_chain(joints, [](Quiver& c) {
        c.CollisionRadius = {0.1f, 0.1f, 0.1f, 0.1f};
        c.AddRadius = 2.0f;
    });
    // Joint 1 travelled 0.1 since the last pass (above SpeedCRange 0.05).
    q.COPos[1] = {1.0f, 0.1f, 0.0f};
    Vec3 cp;
    // Segment 1 from (1,0,0) to (2,0,0), sphere radius 0.3; cp lies at the centre's distance.
    // g = (2 - 1) x 1/4 x 1 + 1 = 1.25; l = 0.1 + 1.25 x 0.3 = 0.475.
    // Centre (1.5, 0.5, 0): dist 0.54120, no contact.
    // Centre (1.5, 0.4, 0): dist 0.42389, depth (0.475 - 0.42389) x 1.25 = 0.06388.
    Vec3 h = q.LinePosHItTestSet({1, 0, 0}, {2, 0, 0}, {1.5f, 0.5f, 0}, 0.3f, 1, cp);
    // The speed flag is set even though this centre gives no contact.
    EXPECT_TRUE(q.SpeedF);
    EXPECT_FLOAT_EQ(h.x, 0.0f);
    // Without the enlargement the reach would be 0.1 + 0.3 = 0.4, short of the distance 0.42389,
    // so this contact exists only because the chain is fast.
    h = q.LinePosHItTestSet({1, 0, 0}, {2, 0, 0}, {1.5f, 0.4f, 0}, 0.3f, 1, cp);
    EXPECT_NEAR(h.x, 0.0638808f, 1e-5f);
}

TEST_F(CollisionTest, TypeZeroAvoidanceTurnsTheSegmentPastTheContact) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& s = sphere({0.8f, -0.15f, 0.0f}, 0.2f);
    auto& q = make_chain(joints, [&](Quiver& c) {
        bare(c);
        c.CollisionRadius = {0.05f, 0.05f};
        c.CollList = {&s};
    });
    // Calls the avoidance directly, so no other part of a frame can move the joint.
    q.LineEvasiveAction(0, Vec3::zero());
    // The joint turns about the start of the segment and keeps its length: 0.99286 squared plus
    // 0.11932 squared is 1.
    expect_near(joints[1]->transform().position(), {0.99285528f, 0.11932473f, 0.0f});
    expect_near(q.HItFD[1], {0.80931396f, -0.04978544f, 0.0f});
}

TEST_F(CollisionTest, WithoutCollisionTheSphereIsIgnored) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    // The same sphere as in the avoidance test, where the reach of 0.25 exceeds the distance of
    // 0.15065. The joint would move here too, so its staying put comes from JointCollisionOn being
    // off.
    auto& s = sphere({0.8f, -0.15f, 0.0f}, 0.2f);
    make_chain(joints, [&](Quiver& c) {
        bare(c);
        c.JointCollisionOn = false;
        c.CollisionRadius = {0.05f, 0.05f};
        c.CollList = {&s};
    });
    step();
    expect_near(joints[1]->transform().position(), {1, 0, 0});
}

TEST_F(CollisionTest, PressureRecordsTheContactInTheSphereAndEndsIt) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& s = sphere({0.8f, -0.15f, 0.0f}, 0.2f);
    auto& q = make_chain(joints, [&](Quiver& c) {
        bare(c);
        c.FixRoot = true;  // the segment stays in the sphere
        c.PressureOn = true;
        c.CollisionRadius = {0.05f, 0.05f};
        c.CollList = {&s};
    });
    q.LineEvasiveAction(0, Vec3::zero());
    // Both numbers read 0 while the contact holds and -1 when there is none.
    EXPECT_EQ(s.ThisHitNumber, 0);
    EXPECT_EQ(q.hqvn, 0);
    // q = (0.81394, 0, 0); a = 0.25; r = 0.150647: depth = min(a - r, 0.025) = 0.025;
    // f = r / a = 0.602588; N = normalised(q - C) x 0.025 x 0.602588.
    const Vec3 u = (Vec3(0.81394103f, 0, 0) - Vec3(0.8f, -0.15f, 0)).normalized();
    expect_near(s.ThisHitNormal, u * 0.025f * 0.60258827f);
    // Moving the sphere out of reach does not clear the record by itself; the next avoidance pass
    // does that.
    s.ThisTransform->transform().set_position({5, 5, 5});
    q.LineEvasiveAction(0, Vec3::zero());
    EXPECT_EQ(s.ThisHitNumber, -1);
    expect_near(s.ThisHitNormal, Vec3::zero());
    EXPECT_EQ(q.hqvn, -1);
}

// The sphere overlaps the segment as before, but PressureOn is not set, so the contact bends the
// chain without being written to the sphere.
TEST_F(CollisionTest, WithoutPressureNoSphereRecordIsWritten) {
    auto joints = make_joints({{0, 0, 0}, {1, 0, 0}});
    auto& s = sphere({0.8f, -0.15f, 0.0f}, 0.2f);
    auto& q = make_chain(joints, [&](Quiver& c) {
        bare(c);
        c.CollisionRadius = {0.05f, 0.05f};
        c.CollList = {&s};
    });
    step(2);
    EXPECT_EQ(s.ThisHitNumber, -1);
    EXPECT_EQ(q.hqvn, -1);
}

// There is no chain in this world. The test writes the contact normal by hand and nothing clears
// it, so the owner moves by -2 x 0.1 = -0.2 in each of the two frames.
TEST_F(CollisionTest, SphereOwnerMovesAwayFromAHeldContact) {
    auto& owner = world.create_object("owner");
    auto& spheres = owner.add_component<QuiverColliderObj>();
    spheres.CollisionAction = true;
    spheres.validate();
    ASSERT_EQ(spheres.QVCObject(), nullptr);  // the first read makes the spheres
    const auto* records = spheres.QVCObject();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    (*records)[0]->ThisHitNormal = {0.0f, 0.0f, 0.1f};
    step();
    // AddImpact 2: moved by -2 x the normal each frame while the contact holds.
    expect_near(owner.transform().position(), {0.0f, 0.0f, -0.2f});
    step();
    expect_near(owner.transform().position(), {0.0f, 0.0f, -0.4f});
}

// A count of 0 is corrected in the field itself, and the log names the permitted range.
TEST_F(CollisionTest, SphereCountBelowOneIsRaised) {
    auto& owner = world.create_object("owner");
    auto& spheres = owner.add_component<QuiverColliderObj>();
    spheres.QVColliderNumber = 0;
    spheres.validate();
    EXPECT_EQ(spheres.QVColliderNumber, 1);
    EXPECT_TRUE(log.contains("QVColliderNumber Range: 1 ~"));
}

TEST_F(CollisionTest, RaisingTheSphereCountAppendsSpheres) {
    auto& owner = world.create_object("owner");
    auto& spheres = owner.add_component<QuiverColliderObj>();
    spheres.validate();
    // This first read creates the one sphere of the default count, so the raised count has to
    // append to an existing list rather than build a new one.
    spheres.QVCObject();
    spheres.QVColliderNumber = 3;
    spheres.SetQVCollider = true;
    spheres.validate();
    ASSERT_EQ(spheres.CTransform->size(), 3u);
    ASSERT_EQ(spheres.SCCObjList->size(), 3u);
    EXPECT_EQ((*spheres.CTransform)[2]->name(), QuiverColliderObj::unnamed_sphere);
    EXPECT_EQ((*spheres.CTransform)[2]->parent(), &owner);
    // The appended spheres are numbered from 0 among themselves, so ThisNumber is not the position
    // in the list: entries 1 and 2 carry 0 and 1.
    EXPECT_EQ((*spheres.SCCObjList)[1]->ThisNumber, 0);
    EXPECT_EQ((*spheres.SCCObjList)[2]->ThisNumber, 1);
    EXPECT_FLOAT_EQ((*spheres.SCCObjList)[2]->ThisRadius, 0.3f);
}

// Five radii for three spheres: the first three keep their values and places, and the surplus goes
// from the end.
TEST_F(CollisionTest, LoweringTheCountTrimsTheRadiiFromTheEnd) {
    auto& owner = world.create_object("owner");
    auto& spheres = owner.add_component<QuiverColliderObj>();
    spheres.QVColliderNumber = 3;
    spheres.Radius = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    spheres.ReSetRadius();
    EXPECT_EQ(spheres.Radius, (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST_F(CollisionTest, ColliderCollectionNamesAndDeduplicates) {
    auto& owner = world.create_object("Head");
    auto& spheres = owner.add_component<QuiverColliderObj>();
    spheres.QVColliderNumber = 2;
    spheres.validate();
    // The spheres are made by this read, so they exist before the chain collects them.
    spheres.QVCObject();
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    // Listing the owner twice offers each of its two spheres twice. The collection keeps one of
    // each, logs the duplicates, and reports the total after removal.
    q.ColliderRootObj = {&owner, &owner};
    q.ColliderAutoSetOn = true;
    q.QVDataReset();
    ASSERT_EQ(q.CollList.size(), 2u);
    // Collected spheres are named after their owner and their index, here "Head" and 1.
    EXPECT_EQ((*spheres.CTransform)[1]->name(), "Head_QVCollider_1");
    EXPECT_TRUE(log.contains("Duplicate Delete: Head_QVCollider_0"));
    EXPECT_TRUE(log.contains("The number of the total. Coll List number: 2 object"));
}

}  // namespace
}  // namespace bulwark::testing
