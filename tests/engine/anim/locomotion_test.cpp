/*
 * Checks how a LocomotionController eases an animator's Speed and Direction parameters, and when
 * look-at handlers on the animator's object are called. The fixture builds a two-state controller,
 * puts it on an object and steps the world once before a test body runs. Tests then either drive
 * the parameters and read them back, or step the world and look at what the handlers recorded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/locomotion_controller.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::ConditionMode;

class LocomotionTest : public bulwark::testing::WorldTest {
protected:
    LocomotionTest() {
        auto controller = engine::AnimatorControllerBuilder("walker")
                              .clip("idle", 1.0f, engine::ClipWrap::loop)
                              .clip("walk", 1.0f, engine::ClipWrap::loop)
                              .state("Idle", "idle")
                              .state("Walk", "walk")
                              .default_state("Idle")
                              .float_parameter("Speed")
                              .float_parameter("Direction")
                              .transition("Idle", "Walk")
                              .when("Speed", ConditionMode::greater, 0.5f)
                              .build();
        animator = &world.create_object("walker").add_component<engine::Animator>(controller);
        step();
    }
    // Tied to the base fixture's world, which is built first, and in place before the constructor
    // body adds the animator and steps.
    engine::AnimationSystem animation{world};
    engine::Animator* animator = nullptr;
};

TEST_F(LocomotionTest, EasesTheParametersTowardTheGivenValues) {
    engine::LocomotionController locomotion(*animator, 0.1f, 0.2f);
    locomotion.drive(6.0f, 90.0f, 0.05f);
    // The step of 0.05 s is half of the 0.1 s speed time and a quarter of the 0.2 s direction
    // time: 6 * 0.5 = 3 and 90 * 0.25 = 22.5.
    EXPECT_FLOAT_EQ(animator->get_float("Speed"), 3.0f);
    EXPECT_FLOAT_EQ(animator->get_float("Direction"), 22.5f);
    for (int i = 0; i < 20; ++i) {
        locomotion.drive(6.0f, 90.0f, 0.05f);
    }
    // With the same fractions of the remaining gap closed in all 21 calls, speed is off by 6 *
    // 0.5^21, next to nothing, but direction still by 90 * 0.75^21, about 0.21. Hence the wider
    // tolerance for direction.
    EXPECT_NEAR(animator->get_float("Speed"), 6.0f, 1e-3f);
    EXPECT_NEAR(animator->get_float("Direction"), 90.0f, 0.5f);
    step(3);
    EXPECT_EQ(animator->current_state_name(), "Walk");
}

TEST_F(LocomotionTest, NonFiniteInputCountsAsStandingStill) {
    engine::LocomotionController locomotion(*animator, 0.0f, 0.0f);
    locomotion.drive(NAN, INFINITY, 0.1f);
    EXPECT_EQ(animator->get_float("Speed"), 0.0f);
    EXPECT_EQ(animator->get_float("Direction"), 0.0f);
}

TEST_F(LocomotionTest, AGoneAnimatorIsLeftAlone) {
    engine::LocomotionController locomotion(*animator, 0.1f, 0.1f);
    // The controller still refers to this animator, so drive() has to notice that it is gone, and
    // speed() gives 0 instead of an old value.
    world.destroy_immediate(animator->object());
    locomotion.drive(1.0f, 1.0f, 0.1f);
    EXPECT_EQ(locomotion.speed(), 0.0f);
}

}  // namespace

namespace {

class LookAtSetter : public engine::Component, public engine::AnimatorLookAtHandler {
    BULWARK_COMPONENT(LookAtSetter)
public:
    std::vector<int> layers;
    void on_animator_look_at(engine::Animator& animator, int layer) override {
        layers.push_back(layer);
        animator.set_look_at_position({1.0f, 2.0f, 3.0f});
    }
};

TEST_F(LocomotionTest, TheLookAtPassRunsAfterEachAdvanceOnLayerZero) {
    auto& setter = animator->object().add_component<LookAtSetter>();
    step(2);
    EXPECT_EQ(setter.layers, (std::vector<int>{0, 0}));
    EXPECT_TRUE(animator->look_at().position == engine::Vec3(1.0f, 2.0f, 3.0f));
    setter.set_enabled(false);
    step();
    EXPECT_EQ(setter.layers.size(), 2u);
}

TEST_F(LocomotionTest, AHandlerAddedAfterTheAnimatorRanTakesPartAndADestroyedOneLeaves) {
    step(2);
    auto& setter = animator->object().add_component<LookAtSetter>();
    step();
    EXPECT_EQ(setter.layers, (std::vector<int>{0}));
    auto& second = animator->object().add_component<LookAtSetter>();
    // The reference to the first handler must not be used after this, so only the second one's
    // calls are checked.
    animator->object().world().destroy(setter);
    step(2);
    EXPECT_EQ(second.layers, (std::vector<int>{0, 0}));
}

}  // namespace
