#include <gtest/gtest.h>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tween.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bulwark::testing {
namespace {

using engine::UiTween;
using engine::UiTweenProperty;
using engine::Vec3;

// Frames of a quarter second, so the timelines below fall on exact binary fractions.
class TweenTest : public UiTest {
protected:
    void quarter(int n = 1) { step_by(0.25f, n); }
    float y() const { return target.transform().local_position().y; }

    engine::SceneObject& target = world.create_object("target", &root_object);
};

// Ease in-out is 3u^2 - 2u^3: 0.15625 at u = 0.25, 0.5 at 0.5, 0.84375 at 0.75.
TEST_F(TweenTest, StartValueAtOnceThenDelayThenEasedRun) {
    target.transform().set_local_position({10.0f, 20.0f, 0.0f});
    auto& tween = UiTween::begin(target, UiTweenProperty::position, Vec3(10.0f, -80.0f, 0.0f),
                                 Vec3(10.0f, 20.0f, 0.0f), 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(y(), -80.0f);  // before any frame, delay or not
    quarter(2);
    EXPECT_FLOAT_EQ(y(), -80.0f);  // still within the delay
    const float expected[] = {-80.0f + 100.0f * 0.15625f, -30.0f, -80.0f + 100.0f * 0.84375f,
                              20.0f};
    for (float e : expected) {
        quarter();
        EXPECT_FLOAT_EQ(y(), e);
    }
    EXPECT_TRUE(tween.finished());
    EXPECT_FALSE(tween.enabled());
    target.transform().set_local_position({0.0f, 0.0f, 0.0f});
    quarter();
    EXPECT_FLOAT_EQ(y(), 0.0f);  // a finished tween leaves the object alone
}

TEST_F(TweenTest, NewTweenOfTheSamePropertyReplacesTheRunningOne) {
    auto& sprite = target.add_component<engine::UiSprite>();
    UiTween::begin(target, UiTweenProperty::alpha, 1.0f, 0.0f, 1.0f);
    UiTween::begin(target, UiTweenProperty::scale, 1.0f, 2.0f, 1.0f)
        .set_ease(engine::UiEase::linear);
    quarter();
    auto& again = UiTween::begin(target, UiTweenProperty::alpha, 0.5f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(sprite.alpha(), 0.5f);
    quarter(2);
    EXPECT_FLOAT_EQ(sprite.alpha(), 0.75f);  // 0.5 + 0.5 x ease(0.5)
    EXPECT_EQ(target.get_components<UiTween>().size(), 2u);
    EXPECT_EQ(UiTween::find(target, UiTweenProperty::alpha), &again);
    // The scale tween, another property, ran on: 0.75 of the way, linear.
    EXPECT_FLOAT_EQ(target.transform().local_scale().x, 1.75f);
}

TEST_F(TweenTest, PingPongRunsThereAndBackForEver) {
    auto& tween = UiTween::begin(target, UiTweenProperty::scale, 1.0f, 2.0f, 0.5f);
    tween.set_ease(engine::UiEase::linear);
    tween.set_style(engine::UiTweenStyle::ping_pong);
    const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f};
    for (float e : expected) {
        quarter();
        EXPECT_FLOAT_EQ(target.transform().local_scale().x, e);
        EXPECT_FLOAT_EQ(target.transform().local_scale().z, e);
    }
    EXPECT_FALSE(tween.finished());
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeTweensHold) {
    engine::SceneObject& other = world.create_object("other", &root_object);
    target.add_component<engine::UiWidget>();
    other.add_component<engine::UiWidget>();
    UiTween::begin(target, UiTweenProperty::width, 0.0f, 100.0f, 1.0f);
    UiTween::begin(other, UiTweenProperty::width, 0.0f, 100.0f, 1.0f)
        .set_time_base(engine::UiTimeBase::game);
    world.clock().set_time_scale(0.0f);
    quarter(2);
    EXPECT_FLOAT_EQ(target.get_component<engine::UiWidget>()->width(), 50.0f);
    EXPECT_FLOAT_EQ(other.get_component<engine::UiWidget>()->width(), 0.0f);
}

TEST_F(TweenTest, CurveMapsLinearProgressThroughFlatTangentKeys) {
    // Keys (0, 0), (0.5, 1), (1, 1): at 0.25 the value is halfway between the first two keys.
    auto& tween = UiTween::begin(target, UiTweenProperty::position, Vec3(0.0f, 59.0f, 0.0f),
                                 Vec3::zero(), 1.0f);
    tween.set_curve(engine::UiCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}});
    quarter();
    EXPECT_FLOAT_EQ(y(), 29.5f);
    quarter();
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST(UiCurve, FlatTangentsEaseBetweenKeysAndHoldOutside) {
    // The overshoot keys of a fly-in: (0, 0), (0.7, 1.1), (0.8, 0.95), (1, 1).
    const engine::UiCurve curve{{0.8f, 0.95f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.7f, 1.1f}};
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f},                          // before the first key
        {0.35f, 0.55f},                         // halfway 0..0.7: halfway 0..1.1
        {0.7f, 1.1f},                           // on a key
        {0.75f, 1.1f + (0.95f - 1.1f) * 0.5f},  // halfway between keys 2 and 3
        {0.9f, 0.975f},                         // halfway 0.95..1
        {2.0f, 1.0f},                           // after the last key
    };
    for (const auto& [t, v] : cases) {
        EXPECT_NEAR(curve.evaluate(t), v, 1e-6f) << t;
    }
    // Flat at a key: a small step either side changes the value by far less than the step.
    EXPECT_NEAR(curve.evaluate(0.699f), 1.1f, 1e-4f);
    EXPECT_NEAR(curve.evaluate(0.701f), 1.1f, 1e-4f);
}

TEST_F(TweenTest, AlphaGoesToTheSpriteBeforeThePanelAndFinishNotifies) {
    auto& panel = target.add_component<engine::UiPanel>();
    auto& sprite = target.add_component<engine::UiSprite>();
    engine::SceneObject& handler = world.create_object("handler");
    handler.add_component<CallReceiver>(&journal);
    auto& tween = UiTween::begin(target, UiTweenProperty::alpha, 0.3f, 1.0f, 0.5f);
    tween.on_finished().push_back({&handler, "changed"});
    EXPECT_FLOAT_EQ(sprite.alpha(), 0.3f);
    EXPECT_FLOAT_EQ(panel.alpha(), 1.0f);
    quarter(4);
    EXPECT_FLOAT_EQ(sprite.alpha(), 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"changed(target)"}));
}

}  // namespace
}  // namespace bulwark::testing
