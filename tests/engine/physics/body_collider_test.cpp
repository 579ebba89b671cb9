#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using bulwark::testing::EventLog;
using bulwark::testing::PhysicsTest;
using engine::BoxCollider;
using engine::Collider;
using engine::Rigidbody;
using engine::Vec3;
using Events = std::vector<std::string>;

namespace {

// The colliders of a rigid body: queries, events and sweeps name each of them.
class BodyColliderTest : public PhysicsTest {
protected:
    // A body without gravity whose two unit boxes lie along z: "front" at its origin and
    // "back" 3 further on.
    Rigidbody& cart(Vec3 at) {
        engine::SceneObject& o = place("cart", at);
        front = &named(o.add_component<BoxCollider>(Vec3::one()), "front");
        back = &named(o.add_component<BoxCollider>(Vec3::one(), Vec3{0, 0, 3}), "back");
        auto& rb = o.add_component<Rigidbody>();
        rb.set_use_gravity(false);
        return rb;
    }
    template <class C>
    C& named(C& collider, const std::string& name) {
        names[&collider] = name;
        return collider;
    }
    template <class C>
    C& named(C& collider) {
        return named(collider, collider.object().name());
    }
    EventLog& log_of(engine::SceneObject& o) {
        return o.add_component<EventLog>(&journal, o.name(), &names);
    }

    EventLog::ColliderNames names;
    BoxCollider* front = nullptr;
    BoxCollider* back = nullptr;
};

TEST_F(BodyColliderTest, QueriesFindEachColliderWhereTheTransformStands) {
    Rigidbody& rb = cart({0, 0, 5});
    step_by(fixed_dt);
    auto hits = physics.raycast_all({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, front);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hits[1].collider, back);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
    EXPECT_EQ(physics.overlap_sphere({0, 0, 8.4f}, 0.5f), (std::vector<Collider*>{back}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::every_layer_except(0)));

    // Moved by its transform and not stepped since: queries see it where it was put.
    rb.transform().set_position({0, 0, 10});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_EQ(physics.overlap_sphere({0, 0, 8.4f}, 0.5f), std::vector<Collider*>{});
    step_by(fixed_dt);
    EXPECT_NEAR(rb.transform().position().z, 10.0f, 1e-5f);

    front->set_enabled(false);
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1})->collider, back);
}

// Colliders leave the body when it is disabled or when they become triggers, and are found
// where their transform stands either way.
TEST_F(BodyColliderTest, CollidersThatLeaveTheirBodyAreStillFound) {
    Rigidbody& rb = cart({0, 0, 5});
    step_by(fixed_dt);
    rb.set_enabled(false);
    rb.transform().set_position({0, 0, 6});
    auto hits = physics.raycast_all({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, front);
    EXPECT_NEAR(hits[0].distance, 5.5f, 1e-3f);
    back->set_trigger(true);
    rb.set_enabled(true);
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, {0, 0, 1}).size(), 2u);
    hits = physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100.0f, engine::all_layers,
                               engine::HitTriggers::no);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, front);
    back->set_trigger(false);
    step_by(fixed_dt);
    hits = physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100.0f, engine::all_layers,
                               engine::HitTriggers::no);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].distance, 8.5f, 1e-3f);
}

TEST_F(BodyColliderTest, EachColliderPairsWithTriggersOnItsOwn) {
    Rigidbody& rb = cart({0, 0, 0});
    log_of(rb.object());
    // The probe (a sphere, tested by distance) reaches into the back box only; the gate (a
    // box) overlaps the front box only.
    log_of(named(sphere("probe", {0, 0, 3.8f}, 0.5f, true)).object());
    BoxCollider& gate = named(box("gate", {0, 0, -0.9f}));
    gate.set_trigger(true);
    log_of(gate.object());
    // Pairs go in creation order: (front, gate) before (back, probe).
    EXPECT_EQ(physics_frame(), (Events{"cart:trigger_enter:gate", "gate:trigger_enter:front",
                                       "cart:trigger_enter:probe", "probe:trigger_enter:back"}));
    rb.transform().set_position({0, 0, 0.05f});
    EXPECT_EQ(physics_frame(), (Events{"cart:trigger_stay:gate", "gate:trigger_stay:front",
                                       "cart:trigger_stay:probe", "probe:trigger_stay:back"}));
    back->set_enabled(false);
    EXPECT_EQ(physics_frame(), (Events{"cart:trigger_stay:gate", "gate:trigger_stay:front",
                                       "cart:trigger_exit:probe", "probe:trigger_exit:back"}));
    // Moved out of the gate's reach by its transform.
    rb.transform().set_position({0, 0, 2});
    EXPECT_EQ(physics_frame(), (Events{"cart:trigger_exit:gate", "gate:trigger_exit:front"}));
}

TEST_F(BodyColliderTest, ContactsNameTheColliderThatTouches) {
    BoxCollider& ground = named(box("ground", {0, -0.5f, 0}, {10, 1, 10}));
    log_of(ground.object());
    engine::SceneObject& crate = place("crate", {0, 0.6f, 0});
    named(crate.add_component<BoxCollider>(Vec3::one(), Vec3{-1, 0, 0}), "left");
    BoxCollider& right =
        named(crate.add_component<BoxCollider>(Vec3::one(), Vec3{1, 0, 0}), "right");
    Rigidbody& rb = crate.add_component<Rigidbody>();
    EventLog& crate_log = log_of(crate);
    bool landed = false;
    for (int i = 0; i < 30 && !landed; ++i) {
        landed = !physics_frame().empty();
    }
    ASSERT_TRUE(landed);
    // It lands flat: both boxes touch down in the same step.
    EXPECT_EQ(journal, (Events{"ground:collision_enter:left", "crate:collision_enter:ground",
                               "ground:collision_enter:right", "crate:collision_enter:ground"}));
    EventLog& ground_log = *ground.object().get_component<EventLog>();
    EXPECT_EQ(ground_log.last_collision.collider, &right);
    EXPECT_EQ(ground_log.last_collision.rigidbody, &rb);
    ASSERT_GT(ground_log.last_collision.contact_count, 0);
    EXPECT_NEAR(ground_log.last_collision.contacts[0].point.x, 1.0f, 0.51f);
    EXPECT_NEAR(ground_log.last_collision.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(crate_log.last_collision.collider, &ground);
    EXPECT_NEAR(crate_log.last_collision.contacts[0].normal.y, 1.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        physics_frame();
    }
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(journal, (Events{"ground:collision_stay:left", "crate:collision_stay:ground",
                               "ground:collision_stay:right", "crate:collision_stay:ground"}));
}

struct KinematicCase {
    const char* name;
    bool trigger;  // what the kinematic body's box overlaps
    Events heard;
};

class KinematicPartTest : public BodyColliderTest,
                          public ::testing::WithParamInterface<KinematicCase> {};

// A kinematic body's colliders report with triggers, never with static solids.
TEST_P(KinematicPartTest, OverlappingAStaticCollider) {
    engine::SceneObject& lift = place("lift", {0, 0, 0});
    named(lift.add_component<BoxCollider>(Vec3::one()));
    lift.add_component<Rigidbody>().set_kinematic(true);
    log_of(lift);
    BoxCollider& wall = named(box("wall", {0.8f, 0, 0}));
    wall.set_trigger(GetParam().trigger);
    log_of(wall.object());
    EXPECT_EQ(physics_frame(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Kinematic, KinematicPartTest,
    ::testing::Values(KinematicCase{"Solid", false, {}},
                      KinematicCase{
                          "Trigger", true, {"lift:trigger_enter:wall", "wall:trigger_enter:lift"}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(BodyColliderTest, BodiesMeetEachOtherAndStopControllers) {
    Rigidbody& rb = cart({0, 0, 0});
    rb.set_kinematic(true);
    log_of(rb.object());
    engine::SceneObject& ball = place("ball", {0, 0, -2});
    named(ball.add_component<engine::SphereCollider>(0.5f));
    Rigidbody& ball_body = ball.add_component<Rigidbody>();
    ball_body.set_use_gravity(false);
    ball_body.set_velocity({0, 0, 5});
    log_of(ball);
    Events heard;
    for (int i = 0; i < 20; ++i) {
        for (const std::string& e : physics_frame()) {
            heard.push_back(e);
        }
    }
    // It stops at the front box (z -0.5 less its radius), and both sides hear it.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(Events(heard.begin(), heard.begin() + 2),
              (Events{"cart:collision_enter:ball", "ball:collision_enter:front"}));
    EXPECT_NEAR(ball.transform().position().z, -1.0f, 0.05f);

    // A controller walking along x at z 3 stops at the back box (x -0.5..0.5).
    auto& walker =
        place("walker", {-3, 0, 3}).add_component<engine::CharacterController>(0.5f, 2.0f);
    EXPECT_EQ(walker.move({4, 0, 0}), engine::collided_sides);
    EXPECT_NEAR(walker.transform().position().x, -1.0f, 0.02f);
}

// A mesh collider takes no part in its object's body: another body passes through it, and the
// pair still reports while they touch.
TEST_F(BodyColliderTest, AMeshOnABodyReportsButDoesNotBlockOtherBodies) {
    engine::SceneObject& raft = place("raft", {0, 0, 0});
    named(raft.add_component<engine::MeshCollider>(
        std::vector<Vec3>{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
        std::vector<int>{0, 2, 1, 0, 3, 2}));
    raft.add_component<Rigidbody>().set_kinematic(true);
    engine::SceneObject& ball = place("ball", {0, 0.7f, 0});
    named(ball.add_component<engine::SphereCollider>(0.5f));
    ball.add_component<Rigidbody>();
    log_of(ball);
    Events heard;
    for (int i = 0; i < 60; ++i) {
        for (const std::string& e : physics_frame()) {
            heard.push_back(e);
        }
    }
    EXPECT_LT(ball.transform().position().y, -1.0f);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "ball:collision_enter:raft");
    EXPECT_EQ(heard.back(), "ball:collision_exit:raft");
}

}  // namespace
