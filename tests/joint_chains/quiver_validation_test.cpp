/*
 * Feeds a joint chain bad, missing and late settings, and reads the outcome from the fixture's log
 * and the chain's own fields. Case tables cover value limits and IK joint numbers, while single
 * tests cover array sizing, one-shot actions that fill joints, radii and neighbours, and joints
 * handed over after set-up. A test builds joints, puts a chain on them, changes fields, then calls
 * QVDataReset or steps the world. Order matters: the reset sees only what was changed before it,
 * and settings that set-up itself checks go in through make_chain's callback.
 */
#include <functional>
#include <string>

#include "tests/joint_chains/chain_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// set writes one bad value, message is the text the log must then hold, and holds tests what
// validation left behind. Both are needed, since a silent correction and a message without a
// correction must each fail.
struct ClampCase {
    const char* message;
    std::function<void(Quiver&)> set;
    std::function<bool(const Quiver&)> holds;
};

// GoogleTest finds this by argument lookup; without it a failure would show the struct as raw
// bytes.
void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.message;
}

class QuiverClampTest : public ChainTest, public ::testing::WithParamInterface<ClampCase> {};

// The chain already exists when the setting changes, so the explicit reset is what finds it.
// Example: CollisionFriction 1.5 is written, the reset logs its range text and stores 1.0, and
// holds can compare exactly because the limit is assigned, not computed.
TEST_P(QuiverClampTest, OutOfRangeSettingIsClampedWithItsMessage) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    GetParam().set(q);
    q.QVDataReset();
    EXPECT_TRUE(log.contains(GetParam().message)) << GetParam().message;
    EXPECT_TRUE(GetParam().holds(q)) << GetParam().message;
}

// The AvoidTypu rows do not go to the nearest end: 2 and -1 become 0 while 5 becomes 1. The vector
// rows compare the whole vector, so the untouched components must survive. The last two rows are
// not ranges: a neighbour array of three returns to two entries, and FixedTargetOn without targets
// is reported but stays on.
const ClampCase clamp_cases[] = {
    {"Collision Friction Range: 0 ~ 1", [](Quiver& q) { q.CollisionFriction = 1.5f; },
     [](const Quiver& q) { return q.CollisionFriction == 1.0f; }},
    {"Inertia Speed Range: 0 ~ 1", [](Quiver& q) { q.InertiaSpeed = -0.2f; },
     [](const Quiver& q) { return q.InertiaSpeed == 0.0f; }},
    {"Inertia Friction Range: 0 ~ 1", [](Quiver& q) { q.InertiaFriction = 3.0f; },
     [](const Quiver& q) { return q.InertiaFriction == 1.0f; }},
    {"AvoidTypu Range: 0 ~ 1", [](Quiver& q) { q.AvoidTypu = 2; },
     [](const Quiver& q) { return q.AvoidTypu == 0; }},
    {"AvoidTypu Range: 0 ~ 1", [](Quiver& q) { q.AvoidTypu = -1; },
     [](const Quiver& q) { return q.AvoidTypu == 0; }},
    {"AvoidTypu Range: 0 ~ 1", [](Quiver& q) { q.AvoidTypu = 5; },
     [](const Quiver& q) { return q.AvoidTypu == 1; }},
    {"SpringHardness Range: 0 ~ 1", [](Quiver& q) { q.SpringHardness = 2.0f; },
     [](const Quiver& q) { return q.SpringHardness == 1.0f; }},
    {"SpringFriction Range: 0 ~ 1", [](Quiver& q) { q.SpringFriction = -1.0f; },
     [](const Quiver& q) { return q.SpringFriction == 0.0f; }},
    {"MovingResistance Range: 0 ~ 1", [](Quiver& q) { q.MovingResistance = 1.01f; },
     [](const Quiver& q) { return q.MovingResistance == 1.0f; }},
    {"AddGravity Range: 0 ~ 1", [](Quiver& q) { q.AddGravity = -0.5f; },
     [](const Quiver& q) { return q.AddGravity == 0.0f; }},
    {"AddRectify Range: 0 ~ 1", [](Quiver& q) { q.AddRectify = 4.0f; },
     [](const Quiver& q) { return q.AddRectify == 1.0f; }},
    {"MaxRange.z Range: + Plus~ 0 ~ 180", [](Quiver& q) { q.MaxRange = Vec3(0, 0, 200); },
     [](const Quiver& q) { return q.MaxRange == Vec3(0, 0, 180); }},
    {"MaxRange.x Range: + Plus~ 0 ~ 180", [](Quiver& q) { q.MaxRange = Vec3(-5, 0, 0); },
     [](const Quiver& q) { return q.MaxRange == Vec3(0, 0, 0); }},
    {"MiniRange.x Range: - Minus~ 0 ~ -180", [](Quiver& q) { q.MiniRange = Vec3(10, 0, 0); },
     [](const Quiver& q) { return q.MiniRange == Vec3(0, 0, 0); }},
    {"MiniRange.y Range: - Minus~ 0 ~ -180", [](Quiver& q) { q.MiniRange = Vec3(0, -190, 0); },
     [](const Quiver& q) { return q.MiniRange == Vec3(0, -180, 0); }},
    {"TwistRestoreSpeed Range: 0 ~", [](Quiver& q) { q.TwistRestoreSpeed = -3.0f; },
     [](const Quiver& q) { return q.TwistRestoreSpeed == 0.0f; }},
    {"You can not change the Array size", [](Quiver& q) { q.NexToQVData.resize(3); },
     [](const Quiver& q) { return q.NexToQVData.size() == 2; }},
    {"Please set it up: FixedTarget & FixedJointNo", [](Quiver& q) { q.FixedTargetOn = true; },
     [](const Quiver& q) { return q.FixedTargetOn; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, QuiverClampTest, ::testing::ValuesIn(clamp_cases));

// The settings are left at their defaults, so the defaults must lie inside their own limits. Other
// log lines are allowed, as long as they do not hold the word Range.
TEST_F(ChainTest, InRangeSettingsWriteNothing) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.QVDataReset();
    EXPECT_FALSE(log.contains("Range"));
}

TEST_F(ChainTest, ValidationSizesTheArrays) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
    auto& q = make_chain<Quiver>(joints);
    // The radii follow the joint count, while FixedJointNo and IKRangeOn follow FixedTarget. One
    // radius therefore grows to three, and three joint numbers are cut to two.
    q.CollisionRadius = {0.1f};
    q.FixedTarget = {joints[2], joints[1]};
    q.FixedJointNo = {2, 1, 1};
    q.QVDataReset();
    ASSERT_EQ(q.CollisionRadius.size(), 3u);
    EXPECT_EQ(q.FixedJointNo.size(), 2u);
    EXPECT_EQ(q.IKRangeOn.size(), 2u);
    // A plain resize: the two new radii are 0, so the average is 0.1 / 3.
    EXPECT_EQ(q.CollisionRadius, (std::vector<float>{0.1f, 0.0f, 0.0f}));
    EXPECT_NEAR(q.collAverage, 0.1f / 3.0f, 1e-7f);
}

TEST_F(ChainTest, ValidationGivesAnEmptyRadiusListOneZeroPerJoint) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.QVDataReset();
    EXPECT_EQ(q.CollisionRadius, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(q.collAverage, 0.0f);
}

// The destroyed records sit side by side. A loop that erased index 1 and moved on to index 2 would
// pass over the second one, which has just slid down to index 1.
TEST_F(ChainTest, ValidationDropsMissingSpheresEvenWhenAdjacent) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    auto& owner = world.create_object("owner");
    auto& a = owner.add_component<QuiverColliderClass>();
    auto& b = owner.add_component<QuiverColliderClass>();
    auto& c = owner.add_component<QuiverColliderClass>();
    q.CollList = {&a, &b, &c};
    world.destroy(b);
    world.destroy(c);
    // Gives the destruction a frame to take effect before validation looks at the list.
    step();
    q.QVDataReset();
    ASSERT_EQ(q.CollList.size(), 1u);
    EXPECT_EQ(q.CollList[0].get(), &a);
}

// RadiusAllOn works like a button: the reset carries out the copy and lowers the flag, so the next
// reset does not repeat it.
TEST_F(ChainTest, RadiusAllActionGivesEveryJointTheRadius) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}}));
    q.RadiusAllOn = true;
    q.CollisionRadiusAll = 0.2f;
    q.QVDataReset();
    EXPECT_FALSE(q.RadiusAllOn);
    EXPECT_EQ(q.CollisionRadius, (std::vector<float>{0.2f, 0.2f, 0.2f}));
    EXPECT_FLOAT_EQ(q.collAverage, 0.2f);
}

// The walk finishes a child's whole branch before its next sibling: root, a, a1, b. The inactive
// child is left out, so five objects give four joints. The radius list has four entries after the
// same reset, so the joints have to be gathered before the arrays are sized.
TEST_F(ChainTest, ChildAutoSetWalksTheActiveHierarchyDepthFirst) {
    auto& root = world.create_object("root");
    auto& a = root.transform().object().create_child("a");
    auto& a1 = a.create_child("a1");
    auto& b = root.create_child("b");
    auto& hidden = root.create_child("hidden");
    hidden.set_active(false);
    auto& q = make_chain<Quiver>({});
    q.RootObj = &root;
    q.ChildAutoSetOn = true;
    q.QVDataReset();
    ASSERT_EQ(q.JointObj.size(), 4u);
    EXPECT_EQ(q.JointObj[0].get(), &root);
    EXPECT_EQ(q.JointObj[1].get(), &a);
    EXPECT_EQ(q.JointObj[2].get(), &a1);
    EXPECT_EQ(q.JointObj[3].get(), &b);
    EXPECT_TRUE(log.contains("Please proofread. / Array No= 2 / Object Name= a1"));
    EXPECT_FALSE(q.ChildAutoSetOn);
    EXPECT_EQ(q.CollisionRadius.size(), 4u);
    EXPECT_EQ(q.Centroid.get(), &root);
}

// A root without children is still a joint. addfd is one over the joint count, here 1 / 1, and the
// length is 0 because there is no other joint to measure to.
TEST_F(ChainTest, ChildAutoSetOnALeafMakesOneJoint) {
    auto& root = world.create_object("leaf");
    auto& q = make_chain<Quiver>({});
    q.RootObj = &root;
    q.ChildAutoSetOn = true;
    q.QVDataReset();
    ASSERT_EQ(q.JointObj.size(), 1u);
    EXPECT_TRUE(log.contains("Child not found"));
    EXPECT_FLOAT_EQ(q.addfd, 1.0f);
    EXPECT_FLOAT_EQ(q.TargeLength[0], 0.0f);
}

TEST_F(ChainTest, ChildAutoSetWithoutRootAsksForIt) {
    auto& q = make_chain<Quiver>({});
    q.ChildAutoSetOn = true;
    q.QVDataReset();
    EXPECT_TRUE(log.contains("Please set it up: RootObj"));
    EXPECT_TRUE(log.contains("or manual setting: JointObj"));
}

// A false range_message does not promise that each number names a joint: 3 in a chain of three
// raises no range message either.
struct IndexCase {
    std::vector<int> joints;
    bool range_message;
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << "FixedJointNo " << ::testing::PrintToString(c.joints);
}

class FixedJointNoTest : public ChainTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(FixedJointNoTest, InitChecksTheRange) {
    // Three joints: n = 3.
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
    auto& target = world.create_object("target");
    // The callback fills the fields before the chain sets itself up, so the message is in the log
    // as soon as make_chain returns. Giving as many targets as numbers keeps the entries from
    // being cut by the array sizing.
    make_chain(joints, [&](Quiver& q) {
        q.FixedTarget.assign(GetParam().joints.size(), &target);
        q.FixedJointNo = GetParam().joints;
        q.FixedTargetOn = true;
    });
    EXPECT_EQ(log.contains("FixedJointNo Range outside"), GetParam().range_message);
    step(2);  // the out-of-range entries are skipped, not read
}

INSTANTIATE_TEST_SUITE_P(Entries, FixedJointNoTest,
                         ::testing::Values(IndexCase{{-1}, true}, IndexCase{{4}, true},
                                           IndexCase{{3}, false}, IndexCase{{2, 1}, false}));

// Number 3 is one past the last index of three joints. The skipped entry still counts in the
// divisor; dividing by the usable entries alone would give (0, -2, 0).
TEST_F(ChainTest, EntryNAddsNothingToTheIkAverageAndIsLogged) {
    auto joints = make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
    auto& target = world.create_object("target");
    auto& q = make_chain(joints, [&](Quiver& c) {
        c.FixedTarget = {&target, &target};
        c.FixedJointNo = {2, 3};
        c.FixedTargetOn = true;
    });
    EXPECT_TRUE(log.contains("FixedJointNo 3 has no joint: skipped"));
    // Mean over both entries, the second skipped: joint 2 at (0, -2, 0) halved.
    expect_near(q.IKAveragePosSet(false), Vec3(0, -1, 0));
}

// Both candidates sit on one object, so the object cannot tell them apart. The search compares the
// name of each candidate's first joint with those of NexToQV_0 and NexToQV_1, which is why the two
// first joints get different names: hairL fills slot 0 with ql, hairR slot 1 with qr.
TEST_F(ChainTest, GroupSearchFindsNeighboursByFirstJointName) {
    auto left = make_joints({{-1, 0, 0}, {-1, -1, 0}});
    left[0]->set_name("hairL");
    auto right = make_joints({{1, 0, 0}, {1, -1, 0}});
    right[0]->set_name("hairR");
    auto& search = world.create_object("search");
    auto& ql = search.add_component<Quiver>();
    ql.JointObj = {left[0], left[1]};
    auto& qr = search.add_component<Quiver>();
    qr.JointObj = {right[0], right[1]};
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.SearchQVO = {&search};
    q.NexToQV_0 = left[0];
    q.NexToQV_1 = right[0];
    q.GroupAutoSetOn = true;
    q.QVDataReset();
    EXPECT_EQ(q.NexToQVData[0].get(), &ql);
    EXPECT_EQ(q.NexToQVData[1].get(), &qr);
    EXPECT_TRUE(log.contains("Please proofread. / Group Target number: 2"));
    EXPECT_TRUE(log.contains("1 / Get Quiver.JointObj.name = hairR"));
    EXPECT_FALSE(q.GroupAutoSetOn);
}

// The group search must cope with three entries without correcting them silently, or validation
// would have nothing left to report.
TEST_F(ChainTest, GroupSearchLeavesAWrongArraySizeForValidationToReport) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.NexToQVData.resize(3);
    q.GroupAutoSetOn = true;
    q.QVDataReset();
    EXPECT_TRUE(log.contains("You can not change the Array size"));
    EXPECT_EQ(q.NexToQVData.size(), 2u);
}

TEST_F(ChainTest, GroupSearchWithoutSearchListAsksForIt) {
    auto& q = make_chain<Quiver>(make_joints({{0, 0, 0}, {0, -1, 0}}));
    q.GroupAutoSetOn = true;
    q.QVDataReset();
    EXPECT_TRUE(log.contains("Please set it up: Search QVO"));
    EXPECT_TRUE(log.contains("One of Root Obj is needed: NexToQV_0 or NexToQV_1"));
}

// Joints (and IK targets) given after the chain set itself up: it sets itself up again for
// them instead of reading past arrays sized for none, whether it starts at once or a frame
// late, and whether it had no joints or fewer.
TEST_F(ChainTest, JointsGivenAfterTheSetUpMakeTheChainSetItselfUpAgain) {
    struct Case {
        const char* name;
        bool immediate;
        int joints_before;
    };
    const Case cases[] = {
        {"Quiver_j, none before", true, 0},
        {"Quiver, none before", false, 0},
        {"Quiver_j, two before", true, 2},
        {"Quiver, two before", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a message from an earlier case from satisfying this one's check.
        log.clear();
        auto joints = make_joints({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}, {0, -3, 0}});
        std::vector<engine::SceneObject*> first(joints.begin(), joints.begin() + c.joints_before);
        Quiver& chain = c.immediate ? static_cast<Quiver&>(make_chain<Quiver_j>(first))
                                    : static_cast<Quiver&>(make_chain<Quiver>(first));
        // Lets the late-starting kind finish its first set-up on the short list, so that the next
        // one really is a second.
        step(3);
        chain.JointObj.assign(joints.begin(), joints.end());
        auto& target = world.create_object("target");
        target.transform().set_position({0.5f, -3.0f, 0.0f});
        chain.FixedTarget = {&target};
        chain.FixedTargetOn = true;
        // Joint 3 exists only in the new list, so arrays still sized for none or two joints would
        // have no entry for it.
        chain.FixedJointNo = {3};
        step(5);
        EXPECT_TRUE(log.contains("setting the chain up again"));
        // The first three arrays hold one entry per joint, IKtgl one per target.
        EXPECT_EQ(chain.TargeLength.size(), 4u);
        EXPECT_EQ(chain.COPos.size(), 4u);
        EXPECT_EQ(chain.VIKPos.size(), 4u);
        EXPECT_EQ(chain.IKtgl.size(), 1u);
        EXPECT_TRUE(chain.valid());
    }
}

}  // namespace
}  // namespace bulwark::testing
