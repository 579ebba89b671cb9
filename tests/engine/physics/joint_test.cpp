/*
 * Steps jointed bodies through fixed physics steps and checks where they end up. Adding the joint
 * also supplies the rigid body, which the locked-axes test then fetches to set its velocity. With
 * no connected body, locked axes hold a bone at its starting place in the world; with one, they
 * hold it at its starting offset from that body.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using bulwark::testing::PhysicsTest;
using engine::ConfigurableJoint;
using engine::JointMotion;
using engine::Rigidbody;
using engine::Vec3;

namespace {

class JointTest : public PhysicsTest {};

TEST_F(JointTest, CreatingAJointBringsARigidBody) {
    auto& bone = place("bone", {0, 0, 0});
    bone.add_component<ConfigurableJoint>();
    EXPECT_NE(bone.get_component<Rigidbody>(), nullptr);
}

TEST_F(JointTest, LockedAxesHoldAndFreeOnesMove) {
    struct Case {
        JointMotion y;
        bool falls;
    };
    // Under gravity for 0.5 s a free body falls 9.81 * 0.5^2 / 2 = 1.2; a locked one stays.
    const Case cases[] = {{JointMotion::locked, false}, {JointMotion::free, true}};
    for (const Case& c : cases) {
        auto& bone = place("bone", {0, 2, 0});
        auto& joint = bone.add_component<ConfigurableJoint>();
        joint.set_x_motion(JointMotion::locked);
        joint.set_y_motion(c.y);
        joint.set_z_motion(JointMotion::locked);
        Rigidbody& rb = *bone.get_component<Rigidbody>();
        rb.set_velocity({3, 0, 3});  // pushes against the locked x and z axes
        // 25 steps of 0.02 s make up the 0.5 s; unlocked, the velocity would carry the bone 1.5
        // along x and z.
        for (int i = 0; i < 25; ++i) {
            step_by(fixed_dt);
        }
        Vec3 p = bone.transform().position();
        EXPECT_NEAR(p.x, 0.0f, 0.02f);
        EXPECT_NEAR(p.z, 0.0f, 0.02f);
        if (c.falls) {
            // A fall of about 1.2 from y 2 ends near 0.8, so 1.0 leaves room for stepping error.
            EXPECT_LT(p.y, 1.0f);
        } else {
            EXPECT_NEAR(p.y, 2.0f, 0.02f);
        }
        // The next case places its own bone at the same spot, so this one must be gone first.
        world.destroy_immediate(bone);
    }
}

TEST_F(JointTest, ConnectedBodyCarriesTheLockedBodyAlong) {
    auto& anchor = place("anchor", {0, 0, 0}).add_component<Rigidbody>();
    // Gravity does not move a kinematic body, so the anchor goes only where its transform is set.
    anchor.set_kinematic(true);
    auto& bone = place("bone", {0, -1, 0});
    auto& joint = bone.add_component<ConfigurableJoint>();
    joint.set_connected_body(&anchor);
    for (auto m :
         {&ConfigurableJoint::set_x_motion, &ConfigurableJoint::set_y_motion,
          &ConfigurableJoint::set_z_motion, &ConfigurableJoint::set_angular_x_motion,
          &ConfigurableJoint::set_angular_y_motion, &ConfigurableJoint::set_angular_z_motion}) {
        (joint.*m)(JointMotion::locked);
    }
    for (int i = 1; i <= 50; ++i) {
        anchor.transform().set_position({0.02f * static_cast<float>(i), 0, 0});
        step_by(fixed_dt);
    }
    // The anchor went to x 1; the bone keeps hanging 1 below it.
    Vec3 p = bone.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.y, -1.0f, 0.05f);
}

}  // namespace
