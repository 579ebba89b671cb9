#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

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

TEST_F(ControllerTest, QueriesFindTheController) {
    CharacterController& c = walker({0, 0, 5});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &c);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace
