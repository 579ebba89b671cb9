/*
 * Checks path finding and walking of a navigation agent against box colliders placed in a physics
 * world. The fixture builds the world, the physics system and one agent at the origin; each test
 * adds its obstacles first and then sets a destination, reading the path straight after that call.
 * Only the tests that check movement step the world afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/physics/physics_world.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::NavPathStatus;
using engine::Vec3;

class NavAgentTest : public bulwark::testing::WorldTest {
protected:
    NavAgentTest() {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        agent = &world.create_object("agent").add_component<engine::NavAgent>();
        agent->object().add_component<engine::SphereCollider>(0.5f);
    }
    // The physics member is destroyed before the inherited world, so the objects and the system
    // registration must go while it still exists.
    ~NavAgentTest() override {
        world.clear();
        world.remove_system(physics);
    }
    void wall(Vec3 at, Vec3 size) {
        engine::SceneObject& o = world.create_object("wall");
        o.transform().set_position(at);
        o.add_component<engine::BoxCollider>(size);
    }
    engine::PhysicsWorld physics;
    engine::NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, AnOpenFloorGivesAStraightCompletePath) {
    ASSERT_TRUE(agent->set_destination({6.0f, 3.0f, 8.0f}));
    EXPECT_EQ(agent->path_status(), NavPathStatus::complete);
    ASSERT_EQ(agent->path().size(), 1u);
    // The height is the agent's own.
    EXPECT_TRUE(agent->path()[0] == Vec3(6.0f, 0.0f, 8.0f));
    // Only the floor distance counts: sqrt(6² + 8²) = 10, with the requested height of 3 dropped.
    EXPECT_NEAR(agent->remaining_distance(), 10.0f, 1e-4f);
}

TEST_F(NavAgentTest, TheAgentWalksRoundAWallToItsDestination) {
    wall({0.0f, 0.0f, 5.0f}, {8.0f, 2.0f, 1.0f});
    ASSERT_TRUE(agent->set_destination({0.0f, 0.0f, 10.0f}));
    EXPECT_EQ(agent->path_status(), NavPathStatus::complete);
    EXPECT_GT(agent->path().size(), 1u);
    for (const Vec3& corner : agent->path()) {
        // The wall covers x -4..4 and z 4.5..5.5; a corner exactly on its edge passes.
        const bool inside = std::fabs(corner.x) < 4.0f && std::fabs(corner.z - 5.0f) < 0.5f;
        EXPECT_FALSE(inside);
    }
    // Straight through would be 10; round the bare wall's corners it is about 6.02 + 1 + 6.02 =
    // 13.04.
    EXPECT_GT(agent->remaining_distance(), 11.0f);
    agent->speed = 5.0f;
    step_by(0.1f, 100);
    EXPECT_TRUE(Vec3::distance(agent->transform().position(), {0.0f, 0.0f, 10.0f}) < 1e-3f);
    EXPECT_FALSE(agent->has_path());
}

TEST_F(NavAgentTest, AnEnclosedDestinationGivesAPartialPathToTheNearestReachablePoint) {
    // The four walls overlap at their corners, leaving no gap into the box around z 8.
    wall({0.0f, 0.0f, 6.0f}, {4.0f, 2.0f, 0.4f});
    wall({0.0f, 0.0f, 10.0f}, {4.0f, 2.0f, 0.4f});
    wall({-2.0f, 0.0f, 8.0f}, {0.4f, 2.0f, 4.4f});
    wall({2.0f, 0.0f, 8.0f}, {0.4f, 2.0f, 4.4f});
    ASSERT_TRUE(agent->set_destination({0.0f, 0.0f, 8.0f}));
    EXPECT_EQ(agent->path_status(), NavPathStatus::partial);
    ASSERT_TRUE(agent->has_path());
    // The near wall's face is at z 5.8, so a radius of 0.5 stops the centre near 5.3.
    EXPECT_LT(agent->path().back().z, 6.0f);
    EXPECT_GT(agent->path().back().z, 4.5f);
}

TEST_F(NavAgentTest, ANonFiniteDestinationIsInvalidAndMovesNothing) {
    EXPECT_FALSE(agent->set_destination({NAN, 0.0f, 1.0f}));
    EXPECT_EQ(agent->path_status(), NavPathStatus::invalid);
    EXPECT_STREQ(engine::nav_path_status_name(agent->path_status()), "PathInvalid");
    step(10);
    EXPECT_TRUE(agent->transform().position() == Vec3::zero());
}

TEST_F(NavAgentTest, TriggersAndMovingBodiesDoNotBlock) {
    engine::SceneObject& zone = world.create_object("zone");
    zone.transform().set_position({0.0f, 0.0f, 5.0f});
    // Both boxes span x -10..10 across the straight line, so treating either as an obstacle would
    // add corners to the path.
    zone.add_component<engine::BoxCollider>(Vec3{20.0f, 2.0f, 1.0f}).set_trigger(true);
    engine::SceneObject& crate = world.create_object("crate");
    crate.transform().set_position({0.0f, 0.0f, 3.0f});
    crate.add_component<engine::BoxCollider>(Vec3{20.0f, 2.0f, 1.0f});
    crate.add_component<engine::Rigidbody>().set_use_gravity(false);
    agent->set_destination({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(agent->path().size(), 1u);
}

}  // namespace
