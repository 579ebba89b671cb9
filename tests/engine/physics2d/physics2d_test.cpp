/*
 * Drives the 2D physics world through scene objects and checks what comes back: transforms and
 * velocities after stepping, contact messages, and ray hits. The fixture plugs one physics world
 * into the test world with gravity off, and its circle helper builds objects whose event component
 * writes messages into a shared journal. A call to frame empties the journal, advances one step of
 * 0.02 seconds and returns what was written, so a test compares one step's messages, in order,
 * with a list. Ray tests ask the physics world directly, with no step before.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d_world.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Turns a contact message into "receiver:event:other", so that both the messages and their order
// can be compared as strings. Collisions are noted when they begin and end, triggers also while
// they last.
class Events2D : public engine::Component, public engine::Contact2DHandler {
    BULWARK_COMPONENT(Events2D)
public:
    explicit Events2D(std::vector<std::string>* journal) : m_journal(journal) {}
    void on_trigger_enter_2d(engine::Collider2D& o) override { note("trigger_enter", o); }
    void on_trigger_stay_2d(engine::Collider2D& o) override { note("trigger_stay", o); }
    void on_trigger_exit_2d(engine::Collider2D& o) override { note("trigger_exit", o); }
    void on_collision_enter_2d(engine::Collider2D& o) override { note("collision_enter", o); }
    void on_collision_exit_2d(engine::Collider2D& o) override { note("collision_exit", o); }

private:
    void note(const char* what, engine::Collider2D& other) {
        m_journal->push_back(object().name() + ":" + what + ":" + other.object().name());
    }
    // Borrowed, so the journal must outlive the component.
    std::vector<std::string>* m_journal;
};

class Physics2DTest : public WorldTest {
protected:
    Physics2DTest() {
        world.provide<engine::Physics2DWorld>(&physics);
        world.add_system(physics);
        // Without gravity a body stays where a test puts it; the tests about falling set their
        // own.
        physics.set_gravity({0.0f, 0.0f});
    }
    ~Physics2DTest() override {
        // The physics member is destroyed before the world in the base fixture, so the objects and
        // the system's registration must go here, while physics still exists.
        world.clear();
        world.remove_system(physics);
    }

    engine::SceneObject& circle(const std::string& name, Vec2 at, float radius, bool trigger,
                                bool body) {
        engine::SceneObject& o = world.create_object(name);
        o.transform().set_position({at.x, at.y, 0.0f});
        if (body) {
            // A scale of zero keeps this body out of any gravity a test sets, so tests that need a
            // fall pass false for body and add a Rigidbody2D themselves.
            o.add_component<engine::Rigidbody2D>().set_gravity_scale(0.0f);
        }
        o.add_component<engine::CircleCollider2D>(radius).set_trigger(trigger);
        o.add_component<Events2D>(&journal);
        return o;
    }
    std::vector<std::string> frame() {
        // Cleared first, so that messages of earlier steps, also those made by step_by, cannot
        // slip into the result.
        journal.clear();
        step_by(0.02f);
        return journal;
    }

    engine::Physics2DWorld physics;
};

TEST_F(Physics2DTest, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
    physics.set_gravity({0.0f, -10.0f});
    engine::SceneObject& ball = circle("ball", {0.0f, 0.0f}, 1.0f, false, false);
    ball.add_component<engine::Rigidbody2D>();
    ball.transform().set_position({0.0f, 0.0f, 3.0f});
    // One second at 10 units per second squared is a fall of about 5 units, so -3 leaves room for
    // stepwise integration. The z of 3 must survive, as the simulation knows only x and y.
    step_by(0.02f, 50);
    EXPECT_LT(ball.transform().position().y, -3.0f);
    EXPECT_FLOAT_EQ(ball.transform().position().z, 3.0f);
}

TEST_F(Physics2DTest, VelocityMovesABodyInWorldUnits) {
    engine::SceneObject& runner = circle("runner", {0.0f, 0.0f}, 1.0f, false, true);
    auto* body = runner.get_component<engine::Rigidbody2D>();
    body->set_velocity({50.0f, 0.0f});
    step_by(0.02f, 50);  // one second
    EXPECT_NEAR(runner.transform().position().x, 50.0f, 0.5f);
    EXPECT_NEAR(body->velocity().x, 50.0f, 0.01f);
}

TEST_F(Physics2DTest, TriggerReportsEnterStayAndExitToBothSides) {
    circle("pickup", {0.0f, 0.0f}, 1.0f, true, false);
    engine::SceneObject& player = circle("player", {10.0f, 0.0f}, 1.0f, false, true);
    EXPECT_TRUE(frame().empty());
    // From 10 units apart, beyond the radii's sum of 2, to 0.5 apart: the step must take up a
    // position set on the transform for the pair to begin.
    player.transform().set_position({0.5f, 0.0f, 0.0f});
    EXPECT_EQ(frame(), (std::vector<std::string>{"pickup:trigger_enter:player",
                                                 "player:trigger_enter:pickup"}));
    // Nothing moved since the last step, so the same pair now reports stay and not a second enter.
    EXPECT_EQ(frame(), (std::vector<std::string>{"pickup:trigger_stay:player",
                                                 "player:trigger_stay:pickup"}));
    player.transform().set_position({20.0f, 0.0f, 0.0f});
    EXPECT_EQ(frame(), (std::vector<std::string>{"pickup:trigger_exit:player",
                                                 "player:trigger_exit:pickup"}));
}

TEST_F(Physics2DTest, SolidCollidersCollideAndDisablingEndsThePairWithExit) {
    engine::SceneObject& wall = world.create_object("wall");
    auto& box = wall.add_component<engine::BoxCollider2D>(Vec2{2.0f, 2.0f});
    wall.add_component<Events2D>(&journal);
    // The ball spans 0.5 to 2.5 in x and so overlaps the box around the origin from the first
    // step.
    circle("ball", {1.5f, 0.0f}, 1.0f, false, true);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"wall:collision_enter:ball", "ball:collision_enter:wall"}));
    // Both objects live on, so both sides still hear of the exit.
    box.set_enabled(false);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"wall:collision_exit:ball", "ball:collision_exit:wall"}));
}

// The last collider and body going leave the world with no body: the step after still ends
// their pair, and the bodies of a world filled again move as those of a world never emptied.
TEST_F(Physics2DTest, AWorldEmptiedEndsItsPairsAndFilledAgainMovesAsANewOne) {
    physics.set_gravity({0.0f, -10.0f});
    auto drop = [this] {
        engine::SceneObject& ground = world.create_object("ground");
        ground.add_component<engine::BoxCollider2D>(Vec2{20.0f, 2.0f});
        // The ground has no Events2D, so only the ball's side of the pair reaches the journal.
        engine::SceneObject& ball = circle("ball", {0.0f, 1.9f}, 1.0f, false, false);
        ball.add_component<engine::Rigidbody2D>();
        return &ball;
    };
    auto fall = [this](engine::SceneObject& ball) {
        std::vector<float> heights;
        for (int i = 0; i < 40; ++i) {
            step_by(0.02f);
            heights.push_back(ball.transform().position().y);
        }
        return heights;
    };
    engine::SceneObject* first = drop();
    const std::vector<float> fresh = fall(*first);
    engine::SceneObject& ground = *world.find("ground");
    ground.get_component<engine::BoxCollider2D>()->set_enabled(false);
    first->get_component<engine::CircleCollider2D>()->set_enabled(false);
    first->get_component<engine::Rigidbody2D>()->set_enabled(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"ball:collision_exit:ground"}));
    journal.clear();
    // Steps of another length while nothing is there: time carried over from them would shift the
    // second fall.
    step_by(0.05f, 3);
    EXPECT_TRUE(journal.empty());
    world.destroy(*first);
    world.destroy(ground);
    step_by(0.02f);
    // Compared float by float with no tolerance, so the slightest state left from the first run
    // shows in one of the 40 heights.
    EXPECT_EQ(fall(*drop()), fresh);
}

TEST_F(Physics2DTest, DestroyedColliderEndsItsPairsSilently) {
    engine::SceneObject& pickup = circle("pickup", {0.0f, 0.0f}, 1.0f, true, false);
    circle("player", {0.5f, 0.0f}, 1.0f, false, true);
    // Begins the pair; its messages are dropped by the next call.
    frame();
    world.destroy(pickup);
    frame();
    EXPECT_TRUE(frame().empty());
}

TEST_F(Physics2DTest, TwoFixedCollidersNeverPair) {
    // They overlap and one is a trigger, but neither has a Rigidbody2D, so no pair forms.
    circle("a", {0.0f, 0.0f}, 1.0f, true, false);
    circle("b", {0.5f, 0.0f}, 1.0f, false, false);
    EXPECT_TRUE(frame().empty());
}

TEST_F(Physics2DTest, RaycastFindsTheNearestByMaskAndSkipsTriggersOnRequest) {
    // Along the x axis the ghost covers 4 to 6, near 9 to 11 and far 29 to 31, which gives the
    // distances below.
    circle("far", {30.0f, 0.0f}, 1.0f, false, false);
    engine::SceneObject& near = circle("near", {10.0f, 0.0f}, 1.0f, false, false);
    near.set_layer(3);
    circle("ghost", {5.0f, 0.0f}, 1.0f, true, false);

    auto hit = physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, engine::all_layers_2d,
                               engine::HitTriggers2D::no);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_NEAR(hit->distance, 9.0f, 0.01f);
    EXPECT_NEAR(hit->point.x, 9.0f, 0.01f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 0.01f);

    EXPECT_EQ(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f})->object->name(), "ghost");
    // The mask clears bit 3, the layer of near, so the ray passes through it to far.
    auto masked =
        physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, ~(1u << 3), engine::HitTriggers2D::no);
    EXPECT_EQ(masked->object->name(), "far");
    // A length of 8 ends short of near's surface at 9.
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 8.0f, engine::all_layers_2d,
                                 engine::HitTriggers2D::no));
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f}, {0.0f, 0.0f}));
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f}, {NAN, 0.0f}));
}

TEST_F(Physics2DTest, RaycastSeesAColliderMovedByItsTransformAndItsScale) {
    engine::SceneObject& target = circle("target", {0.0f, 0.0f}, 1.0f, false, false);
    target.transform().set_position({0.0f, 20.0f, 0.0f});
    target.transform().set_local_scale({3.0f, 3.0f, 1.0f});
    // No step runs in between, so the query itself must see the change: radius 1 scaled by 3
    // reaches down to 20 - 3 = 17.
    auto hit = physics.raycast({0.0f, 0.0f}, {0.0f, 1.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 17.0f, 0.01f);
}

TEST_F(Physics2DTest, ImpulseWithANonFiniteForceIsIgnored) {
    engine::SceneObject& ball = circle("ball", {0.0f, 0.0f}, 1.0f, false, true);
    auto* body = ball.get_component<engine::Rigidbody2D>();
    // A NaN that got into the body would spread through every later sum, so the finite impulse
    // after it also shows that the body still works.
    body->add_force({NAN, 1.0f}, engine::Force2DMode::impulse);
    step_by(0.02f);
    EXPECT_TRUE(std::isfinite(ball.transform().position().x));
    body->add_force({10.0f, 0.0f}, engine::Force2DMode::impulse);
    step_by(0.02f);
    EXPECT_GT(body->velocity().x, 0.0f);
}

}  // namespace
}  // namespace bulwark::testing
