#include "battle/drops/item_drop.h"

#include "battle/drops/fly_to_the_target.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// The landing spot, in the start marker's parent's units: a little below and to either side.
constexpr int kLandingYMin = -75;
constexpr int kLandingYEnd = -65;
constexpr int kLandingXMin = -100;
constexpr int kLandingXEnd = 100;
// Gravity is drawn in fifths.
constexpr int kGravityMin = -25;
constexpr int kGravityEnd = -15;
constexpr float kGravityUnit = 5.0f;
constexpr float kHopDelay = 0.6f;
constexpr float kSettleMin = 1.45f;
constexpr float kSettleMax = 1.55f;
constexpr float kFlyDelay = 0.3f;
// Each hop is shorter and half as high as the one before.
constexpr float kHopTimeShrink = 0.7f;
constexpr float kHopHeightShrink = 0.5f;

}  // namespace

void ItemDrop::on_enable() {
    transform().set_local_position(engine::Vec3::zero());
    transform().set_local_scale(engine::Vec3::one());
    engine::Random& random = world().random();
    const int a = random.range(kLandingYMin, kLandingYEnd);
    const int b = random.range(kLandingXMin, kLandingXEnd);
    if (pointB) {
        pointB->transform().set_local_position(
            engine::Vec3(static_cast<float>(b), static_cast<float>(a), 0.0f));
    }
    g = static_cast<float>(random.range(kGravityMin, kGravityEnd)) / kGravityUnit;
    aim(time);
    IsJump = false;
    start_routine(sys::DelayFunc(kHopDelay, [self = engine::Ref<ItemDrop>(this)] {
        if (self) {
            self->start_hops();
        }
    }));
    start_routine(settle(random.range(kSettleMin, kSettleMax)));
}

void ItemDrop::fixed_update() {
    thrown_arc::fixed_update();
    if (!IsJump) {
        return;
    }
    if (_curTime < jumpDuration) {
        _curTime += world().clock().fixed_delta_time();
        _tempPos = transform().local_position();
        _tempPos.y = _homePos.y + _a * _curTime * _curTime + _b * _curTime;
        transform().set_local_position(_tempPos);
    } else if (count > 0) {
        _curTime = 0.0f;
        --count;
        jumpDuration *= kHopTimeShrink;
        height *= kHopHeightShrink;
        hop_curve();
    }
}

void ItemDrop::start_hops() {
    _homePos = transform().local_position();
    IsJump = true;
    hop_curve();
}

// y(t) = a t^2 + b t is 0 at 0 and at the duration and peaks at height half way.
void ItemDrop::hop_curve() {
    _a = -4.0f * height / (jumpDuration * jumpDuration);
    _b = -_a * jumpDuration;
}

engine::Routine ItemDrop::settle(float after) {
    co_await engine::wait_seconds(after);
    IsJump = false;
    set_enabled(false);
    co_await engine::wait_seconds(kFlyDelay);
    if (auto* fly = get_component<FlyToTheTarget>()) {
        fly->set_enabled(true);
    }
}

}  // namespace bulwark
