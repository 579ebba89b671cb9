#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

using bulwark::testing::PhysicsTest;
using engine::CharacterController;
using engine::Vec3;

namespace {

class ControllerTest : public PhysicsTest {
protected:
    // A wall whose near face is the plane x = 1.5, long along z.
    void SetUp() override { box("wall", {2, 0, 0}, {1, 4, 40}); }
    CharacterController& walker(Vec3 at = Vec3::zero()) {
        return place("walker", at).add_component<CharacterController>(0.5f, 2.0f);
    }
};

TEST_F(ControllerTest, StopsAtAWall) {
    CharacterController& c = walker();
    EXPECT_EQ(c.move({3, 0, 0}), engine::collided_sides);
    // The capsule's side meets the face at centre x 1.0; it stops a skin width short.
    EXPECT_NEAR(c.transform().position().x, 1.0f, 0.02f);
    EXPECT_LE(c.transform().position().x, 1.0f);
    EXPECT_EQ(c.move({1, 0, 0}), engine::collided_sides);
    EXPECT_NEAR(c.transform().position().x, 1.0f, 0.02f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    CharacterController& c = walker();
    EXPECT_EQ(c.move({3, 0, 3}), engine::collided_sides);
    // It reaches the wall a third of the way (x 1, z 1); the rest, (2, 0, 2), loses its part
    // into the wall and goes on along z: z 1 + 2 = 3, less the skin taken off the diagonal.
    Vec3 p = c.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    EXPECT_NEAR(p.z, 3.0f, 0.02f);
}

TEST_F(ControllerTest, MovesFreelyThroughTriggersAndOpenSpace) {
    auto& zone = box("zone", {-2, 0, 0}, {1, 4, 4});
    zone.set_trigger(true);
    CharacterController& c = walker();
    EXPECT_EQ(c.move({-4, 0, 0}), engine::collided_none);
    EXPECT_NEAR(c.transform().position().x, -4.0f, 1e-5f);
    EXPECT_FALSE(c.is_grounded());
}

TEST_F(ControllerTest, GroundBelowSetsGrounded) {
    box("ground", {0, -1.5f, 0}, {40, 1, 40});
    // The capsule's bottom is at y -1, the ground's top at -1: start a little above.
    CharacterController& c = walker({-3, 0.2f, 0});
    EXPECT_EQ(c.move({0, -1, 0}), engine::collided_below);
    EXPECT_TRUE(c.is_grounded());
    EXPECT_NEAR(c.transform().position().y, 0.0f, 0.02f);
}

TEST_F(ControllerTest, TeleportsBySettingThePositionAndDoesNothingWhenDisabled) {
    CharacterController& c = walker();
    c.transform().set_position({3, 0, 0});  // past the wall
    EXPECT_EQ(c.move({2, 0, 0}), engine::collided_none);
    EXPECT_NEAR(c.transform().position().x, 5.0f, 1e-5f);
    c.set_enabled(false);
    EXPECT_EQ(c.move({2, 0, 0}), engine::collided_none);
    EXPECT_NEAR(c.transform().position().x, 5.0f, 1e-5f);
}

// A crowd walking one way in a column, each a little more than reach apart, as the zombies
// walk a frame at a time: each goes the whole way while nothing is near it, and when the head
// stands still the others stop a skin short of the one before, as they always did.
TEST_F(ControllerTest, AColumnWalksFreelyUntilItsHeadStandsAndThenStopsBehindIt) {
    constexpr float gap = 1.05f;
    std::vector<CharacterController*> column;
    for (int i = 0; i < 3; ++i) {
        column.push_back(&place("walker " + std::to_string(i), {-5, 0, gap * static_cast<float>(i)})
                              .add_component<CharacterController>(0.5f, 2.0f));
    }
    for (int frame = 0; frame < 100; ++frame) {
        for (CharacterController* c : column) {
            EXPECT_EQ(c->move({0, 0, -0.02f}), engine::collided_none);
        }
    }
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_NEAR(column[i]->transform().position().z, gap * static_cast<float>(i) - 2.0f, 1e-4f);
    }
    for (int frame = 0; frame < 10; ++frame) {
        for (std::size_t i = 1; i < column.size(); ++i) {
            column[i]->move({0, 0, -0.02f});
        }
    }
    for (std::size_t i = 1; i < column.size(); ++i) {
        const float apart =
            column[i]->transform().position().z - column[i - 1]->transform().position().z;
        EXPECT_NEAR(apart, 1.0f, 0.02f) << "walker " << i;
        EXPECT_GE(apart, 1.0f);
        EXPECT_EQ(column[i]->collision_flags(), engine::collided_sides);
    }
}

// A walker passing beside another, a step of 2 cm at a time, with the gap between their sides
// where it passes as the row says: it touches the other only within the cast's millimetre of
// touch, and goes on past it either way.
TEST_F(ControllerTest, PassingBesideAnotherTouchesItOnlyWithinAMillimetre) {
    struct Row {
        float gap;
        bool touches;
    };
    for (const Row row : {Row{0.0005f, true}, Row{0.0015f, false}, Row{0.005f, false}}) {
        SCOPED_TRACE(row.gap);
        auto& standing =
            place("standing", {-5, 0, 0}).add_component<CharacterController>(0.5f, 2.0f);
        CharacterController& passer = walker({-3, 0, 1.0f + row.gap});
        bool touched = false;
        for (int i = 0; i < 200; ++i) {
            touched = passer.move({-0.02f, 0, 0}) != engine::collided_none || touched;
        }
        EXPECT_EQ(touched, row.touches);
        EXPECT_NEAR(passer.transform().position().x, -7.0f, 0.01f);
        world.destroy_immediate(passer.object());
        world.destroy_immediate(standing.object());
    }
}

// A walker pushing into the side of a standing one, in a world of its own.
struct PushScene {
    static constexpr Vec3 start{-1.2f, 0.0f, 0.1f};

    engine::World world{1};
    engine::PhysicsWorld physics;
    CharacterController* standing = nullptr;
    CharacterController* walker = nullptr;

    PushScene() {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        standing = &world.create_object("standing").add_component<CharacterController>(0.5f, 2.0f);
        walker = &world.create_object("walker").add_component<CharacterController>(0.5f, 2.0f);
    }
    ~PushScene() { world.remove_system(physics); }

    // The walker's move from the start, the standing one where and how wide it says.
    std::pair<Vec3, engine::CollisionFlags> push(Vec3 standing_at, float standing_radius,
                                                 Vec3 motion) {
        standing->transform().set_position(standing_at);
        standing->set_radius(standing_radius);
        walker->transform().set_position(start);
        const engine::CollisionFlags flags = walker->move(motion);
        return {walker->transform().position(), flags};
    }
};

// One walker pushes again and again into a standing one, put back at the start each time, the
// standing one moved a millimetre or made narrower between some of the pushes, or the push
// turned a little: each push ends just where the same push ends in a world that never made
// one before, however many before it asked the same.
TEST(ControllerRepeatTest, APushAskedAgainEndsWhereAFirstOneEnds) {
    struct Row {
        const char* what;
        Vec3 standing_at;
        float standing_radius;
        Vec3 motion;
    };
    const Vec3 motion{0.4f, 0.0f, 0.05f};
    const Row rows[] = {
        {"first", Vec3::zero(), 0.5f, motion},
        {"again", Vec3::zero(), 0.5f, motion},
        {"and again", Vec3::zero(), 0.5f, motion},
        {"standing one a millimetre back", {0.001f, 0, 0}, 0.5f, motion},
        {"and aside", {0.001f, 0, 0.001f}, 0.5f, motion},
        {"narrower", {0.001f, 0, 0.001f}, 0.45f, motion},
        {"pushed another way", {0.001f, 0, 0.001f}, 0.45f, {0.4f, 0.0f, 0.06f}},
        {"back as first", Vec3::zero(), 0.5f, motion},
    };
    PushScene repeated;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [at, flags] = repeated.push(row.standing_at, row.standing_radius, row.motion);
        PushScene fresh;
        const auto [fresh_at, fresh_flags] =
            fresh.push(row.standing_at, row.standing_radius, row.motion);
        EXPECT_EQ(flags, engine::collided_sides);
        EXPECT_EQ(flags, fresh_flags);
        EXPECT_EQ(at.x, fresh_at.x);
        EXPECT_EQ(at.y, fresh_at.y);
        EXPECT_EQ(at.z, fresh_at.z);
    }
}

TEST_F(ControllerTest, QueriesFindTheController) {
    CharacterController& c = walker({0, 0, 5});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &c);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace

namespace {

// A shape the controller walks into along -x (away from the fixture's wall), placed so that
// only its true extent (turned, lying or round) reaches the path: the sweep must still meet it.
struct ReachCase {
    const char* name;
    float move;    // along -x, from x 0
    float stop_x;  // where the capsule's centre stops (its side meets the shape)
};

class ControllerReachTest : public ControllerTest, public ::testing::WithParamInterface<ReachCase> {
protected:
    void place_shape(std::string_view name) {
        if (name == "turned box") {
            // A 2-unit cube turned 45 degrees: its edge reaches x -3 + sqrt 2.
            box("shape", {-3, 0, 0}, {2, 2, 2}).transform().set_euler_angles({0, 45, 0});
        } else if (name == "lying capsule") {
            // 3 long along x: its end reaches x -1.7.
            place("shape", {-3.2f, 0, 0})
                .add_component<engine::CapsuleCollider>(0.5f, 3.0f, engine::Axis::x);
        } else if (name == "sphere") {
            sphere("shape", {-3, 0, 0}, 1.0f);
        } else {
            place("shape", {-2.5f, 0, 0}).add_component<CharacterController>(0.5f, 2.0f);
        }
    }
};

TEST_P(ControllerReachTest, StopsAtTheShapesTrueExtent) {
    const ReachCase& c = GetParam();
    place_shape(c.name);
    CharacterController& mover = walker();
    EXPECT_EQ(mover.move({-c.move, 0, 0}), engine::collided_sides);
    EXPECT_NEAR(mover.transform().position().x, c.stop_x, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControllerReachTest,
                         ::testing::Values(ReachCase{"turned box", 1.3f, -1.586f + 0.5f + 0.01f},
                                           ReachCase{"lying capsule", 1.3f, -1.2f + 0.01f},
                                           ReachCase{"sphere", 1.6f, -1.5f + 0.01f},
                                           ReachCase{"controller", 2.0f, -1.5f + 0.01f}),
                         [](const auto& case_info) {
                             return bulwark::testing::case_name(case_info.param.name);
                         });

}  // namespace

namespace {

// Two controllers of radius 0.5 and height 2: "other" is made at made_x and then set to stand_x
// (and stand_y), and the walker at the origin moves; where the capsules already overlap, the
// walker loses only the part of its motion that goes deeper into the other.
struct CrowdCase {
    const char* name;
    float made_x, stand_x;
    Vec3 motion;
    Vec3 end;
    engine::CollisionFlags flags;
    float stand_y = 0.0f;
};

class ControllerCrowdTest : public ControllerTest,
                            public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(ControllerCrowdTest, OverlappingControllersOnlyKeepTheWalkerFromGoingDeeper) {
    const CrowdCase& c = GetParam();
    // Away from the fixture's wall, along -x.
    CharacterController& mover = walker();
    auto& other = place("other", {c.made_x, 0, 0}).add_component<CharacterController>(0.5f, 2.0f);
    step_by(fixed_dt);
    other.transform().set_position({c.stand_x, c.stand_y, 0});
    EXPECT_EQ(mover.move(c.motion), c.flags);
    const Vec3 p = mover.transform().position();
    EXPECT_NEAR(p.x, c.end.x, 0.02f);
    EXPECT_NEAR(p.z, c.end.z, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerCrowdTest,
    ::testing::Values(
        CrowdCase{"deeper into it is taken away",
                  -0.6f,
                  -0.6f,
                  {-1, 0, 0},
                  {0, 0, 0},
                  engine::collided_sides},
        CrowdCase{"away from it is free",
                  -0.6f,
                  -0.6f,
                  {0.5f, 0, 0},
                  {0.5f, 0, 0},
                  engine::collided_none},
        CrowdCase{"across it keeps the part along",
                  -0.6f,
                  -0.6f,
                  {-1, 0, 1},
                  {0, 0, 1},
                  engine::collided_sides},
        // Moved into the overlap after it was made.
        CrowdCase{"moved in since", -6, -0.6f, {-1, 0, 1}, {0, 0, 1}, engine::collided_sides},
        // Moved out of the overlap: it blocks the walk again, as any controller does.
        CrowdCase{"moved out since",
                  -0.6f,
                  -3,
                  {-3, 0, 0},
                  {-2.0f + 0.01f, 0, 0},
                  engine::collided_sides},
        // Raised clear above the walker: it no longer overlaps, nor stands in the way.
        CrowdCase{"raised above it since",
                  -0.6f,
                  -0.6f,
                  {-1, 0, 0},
                  {-1, 0, 0},
                  engine::collided_none,
                  2.5f}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

}  // namespace

namespace {

// The walker goes along -x in short steps, as a crowd does each frame, towards what stands with
// its near face at x -2 (a box, or a controller of radius 0.5 at -2.5), after the obstacle was
// changed as the case says and a step of the world went by: it stops a skin short of the face
// (about x -1.5) when the obstacle is in its way, and reaches x -3 when not.
struct StepCase;

class ControllerStepTest : public ControllerTest, public ::testing::WithParamInterface<StepCase> {
public:
    engine::BoxCollider& obstacle(Vec3 at = {-2.5f, 0, 0}) { return box("obstacle", at); }
    engine::Rigidbody& body(Vec3 at) {
        auto& rb = obstacle(at).object().add_component<engine::Rigidbody>();
        rb.set_use_gravity(false);
        return rb;
    }
    CharacterController& other(Vec3 at = {-2.5f, 0, 0}) {
        return place("other", at).add_component<CharacterController>(0.5f, 2.0f);
    }
    void settle() { step_by(fixed_dt); }
};

struct StepCase {
    const char* name;
    void (*make)(ControllerStepTest& test);
    bool blocks;
};

TEST_P(ControllerStepTest, ShortMovesMeetWhatStandsInTheWayNow) {
    const StepCase& c = GetParam();
    CharacterController& mover = walker();
    c.make(*this);
    settle();
    for (int i = 0; i < 30; ++i) {
        mover.move({-0.1f, 0, 0});
    }
    EXPECT_NEAR(mover.transform().position().x, c.blocks ? -1.5f : -3.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ControllerStepTest,
    ::testing::Values(StepCase{"a box", [](ControllerStepTest& s) { s.obstacle(); }, true},
                      StepCase{"a box moved into the way",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle({-2.5f, 0, 20});
                                   s.settle();
                                   box.transform().set_position({-2.5f, 0, 0});
                               },
                               true},
                      StepCase{"a box moved out of the way",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle();
                                   s.settle();
                                   box.transform().set_position({-2.5f, 0, 20});
                               },
                               false},
                      StepCase{"a box made a trigger",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle();
                                   s.settle();
                                   box.set_trigger(true);
                               },
                               false},
                      StepCase{"a box disabled",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle();
                                   s.settle();
                                   box.set_enabled(false);
                               },
                               false},
                      StepCase{"a box disabled and enabled again",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle();
                                   s.settle();
                                   box.set_enabled(false);
                                   s.settle();
                                   box.set_enabled(true);
                               },
                               true},
                      StepCase{"a box of a body",
                               [](ControllerStepTest& s) {
                                   s.body({-2.5f, 0, 0});
                               },
                               true},
                      StepCase{"a body moved into the way",
                               [](ControllerStepTest& s) {
                                   auto& rb = s.body({-2.5f, 0, 20});
                                   s.settle();
                                   rb.transform().set_position({-2.5f, 0, 0});
                               },
                               true},
                      StepCase{"a box that joined a body",
                               [](ControllerStepTest& s) {
                                   auto& box = s.obstacle();
                                   s.settle();
                                   box.object().add_component<engine::Rigidbody>().set_use_gravity(
                                       false);
                               },
                               true},
                      StepCase{"a controller", [](ControllerStepTest& s) { s.other(); }, true},
                      StepCase{"a controller moved into the way",
                               [](ControllerStepTest& s) {
                                   auto& other = s.other({-2.5f, 0, 20});
                                   s.settle();
                                   other.transform().set_position({-2.5f, 0, 0});
                               },
                               true},
                      StepCase{"a controller disabled",
                               [](ControllerStepTest& s) {
                                   auto& other = s.other();
                                   s.settle();
                                   other.set_enabled(false);
                               },
                               false},
                      StepCase{"a controller made a trigger",
                               [](ControllerStepTest& s) {
                                   auto& other = s.other();
                                   s.settle();
                                   other.set_trigger(true);
                               },
                               false},
                      // Its capsule then spans heights 2.5 to 4.5, the walker's -1 to 1.
                      StepCase{"a controller raised out of the way",
                               [](ControllerStepTest& s) {
                                   auto& other = s.other();
                                   s.settle();
                                   other.transform().set_position({-2.5f, 3.5f, 0});
                               },
                               false},
                      // From heights 2 to 4, it grows down to 0.
                      StepCase{"a controller above grown into the way",
                               [](ControllerStepTest& s) {
                                   auto& other = s.other({-2.5f, 3, 0});
                                   s.settle();
                                   other.set_height(6);
                               },
                               true}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

}  // namespace
