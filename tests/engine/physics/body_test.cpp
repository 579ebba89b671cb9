#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using bulwark::testing::PhysicsTest;
using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;

namespace {

class BodyTest : public PhysicsTest {
protected:
    Rigidbody& body(const std::string& name, Vec3 position, float mass = 1.0f) {
        auto& rb = place(name, position).add_component<Rigidbody>();
        rb.set_mass(mass);
        return rb;
    }
};

TEST_F(BodyTest, FallsOneSemiImplicitEulerStepUnderGravity) {
    Rigidbody& rb = body("ball", {0, 10, 0});
    step_by(fixed_dt);
    // Velocity first, then position with the new velocity:
    //   v = -9.81 * 0.02 = -0.1962;  y = 10 + v * 0.02 = 10 - 0.003924 = 9.996076.
    EXPECT_NEAR(rb.velocity().y, -0.1962f, 1e-6f);
    EXPECT_NEAR(rb.transform().position().y, 9.996076f, 1e-5f);
    // The second step adds the same change of velocity: v = -0.3924, y = 9.996076 - 0.007848.
    step_by(fixed_dt);
    EXPECT_NEAR(rb.velocity().y, -0.3924f, 1e-6f);
    EXPECT_NEAR(rb.transform().position().y, 9.988228f, 1e-5f);
}

TEST_F(BodyTest, GravityCanBeSwitchedOffAndChanged) {
    Rigidbody& still = body("still", {0, 0, 0});
    still.set_use_gravity(false);
    physics.set_gravity({0, 0, 5});
    Rigidbody& pushed = body("pushed", {10, 0, 0});
    step_by(fixed_dt);
    EXPECT_EQ(still.velocity(), Vec3::zero());
    EXPECT_NEAR(pushed.velocity().z, 0.1f, 1e-6f);
    EXPECT_NEAR(pushed.velocity().y, 0.0f, 1e-6f);
}

TEST_F(BodyTest, ForceModesWithMassTwo) {
    struct Case {
        ForceMode mode;
        float before_step;  // velocity right after the call
        float after_one;    // after one fixed step
        float after_two;    // after two
    };
    // Value 10 along x, mass 2, dt 0.02, no gravity:
    //   force: a = 10 / 2 = 5 for one step: 0.1, and nothing more afterwards;
    //   acceleration: a = 10 for one step: 0.2;
    //   impulse: 10 / 2 = 5 at once; velocity_change: 10 at once.
    const Case cases[] = {
        {ForceMode::force, 0.0f, 0.1f, 0.1f},
        {ForceMode::acceleration, 0.0f, 0.2f, 0.2f},
        {ForceMode::impulse, 5.0f, 5.0f, 5.0f},
        {ForceMode::velocity_change, 10.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = body("b", {0, 0, 0}, 2.0f);
        rb.set_use_gravity(false);
        rb.add_force({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.before_step, 1e-6f) << static_cast<int>(c.mode);
        step_by(fixed_dt);
        EXPECT_NEAR(rb.velocity().x, c.after_one, 1e-6f) << static_cast<int>(c.mode);
        step_by(fixed_dt);
        EXPECT_NEAR(rb.velocity().x, c.after_two, 1e-6f) << static_cast<int>(c.mode);
        world.destroy_immediate(rb.object());
    }
}

TEST_F(BodyTest, TorqueImpulseTurnsByTheInverseInertia) {
    Rigidbody& rb = body("cube", {0, 0, 0}, 2.0f);
    rb.object().add_component<engine::BoxCollider>(Vec3{1, 1, 1});
    rb.set_use_gravity(false);
    // A solid cube of mass 2 and side 1: I = m (1 + 1) / 12 = 1/3, so an impulse of 1 turns it
    // at 3 radians per second.
    rb.add_torque({0, 1, 0}, ForceMode::impulse);
    EXPECT_NEAR(rb.angular_velocity().y, 3.0f, 1e-4f);
    rb.add_torque({0, 1, 0}, ForceMode::velocity_change);
    EXPECT_NEAR(rb.angular_velocity().y, 4.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody& paddle = body("paddle", {0, 0, 0});
    paddle.object().add_component<engine::BoxCollider>(Vec3{1, 1, 1});
    paddle.set_kinematic(true);
    Rigidbody& ball = body("ball", {1.2f, 0, 0});
    ball.object().add_component<engine::SphereCollider>(0.5f);
    ball.set_use_gravity(false);
    for (int i = 1; i <= 10; ++i) {
        paddle.transform().set_position({0.1f * static_cast<float>(i), 0, 0});
        step_by(fixed_dt);
        // Gravity and contacts never move it: it stays where its transform was put.
        EXPECT_NEAR(paddle.transform().position().x, 0.1f * static_cast<float>(i), 1e-6f);
        EXPECT_NEAR(paddle.transform().position().y, 0.0f, 1e-6f);
    }
    EXPECT_GT(ball.transform().position().x, 1.5f);
    EXPECT_GT(ball.velocity().x, 0.0f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsADynamicBody) {
    Rigidbody& rb = body("ball", {0, 0, 0});
    step_by(fixed_dt);
    rb.transform().set_position({5, 20, 0});
    step_by(fixed_dt);
    // Two steps of gravity so far; the second starts from the new place.
    EXPECT_NEAR(rb.transform().position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(rb.transform().position().y, 20.0f - 0.3924f * 0.02f, 1e-5f);
}

TEST_F(BodyTest, LandingOnTheGroundReportsACollisionWithAnUpwardNormal) {
    auto& ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& rb = body("crate", {0, 0.6f, 0});
    rb.object().add_component<engine::BoxCollider>(Vec3{1, 1, 1});
    auto& log_crate = listen(rb.object());
    listen(ground.object());
    bool landed = false;
    for (int i = 0; i < 30 && !landed; ++i) {
        landed = !physics_frame().empty();
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(journal, (std::vector<std::string>{"ground:collision_enter:crate",
                                                 "crate:collision_enter:ground"}));
    const engine::Collision& c = log_crate.last_collision;
    EXPECT_EQ(c.collider, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contact_count, 0);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    // The ground stands still and the crate falls: the ground closes in from below.
    EXPECT_GT(c.relative_velocity.y, 0.0f);
    // It comes to rest on the ground, its bottom at y 0.
    for (int i = 0; i < 60; ++i) {
        physics_frame();
    }
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"ground:collision_stay:crate",
                                                 "crate:collision_stay:ground"}));
}

}  // namespace
