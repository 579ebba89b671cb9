/*
 * Starts an interface item's flight on enable: resets its scale, draws gravity and flight time,
 * aims the arc, then requests the fade and shrink.
 */
#include "battle/drops/fly_to_the_target.h"

#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Gravity is drawn in tenths.
constexpr int kGravityMin = -8;
constexpr int kGravityEnd = 8;
constexpr float kGravityUnit = 10.0f;
constexpr float kFlightMin = 1.1f;
constexpr float kFlightMax = 1.4f;
constexpr float kFadeTime = 0.7f;
constexpr float kFadeDelay = 0.6f;
constexpr float kShrinkTime = 0.7f;
constexpr float kShrinkDelay = 0.3f;
constexpr float kShrunkScale = 0.5f;

}  // namespace

void FlyToTheTarget::on_enable() {
    transform().set_local_scale(engine::Vec3::one());
    engine::Random& random = world().random();
    // Must be set before aim, which works the starting velocity out from g; a draw of -8 gives
    // -0.8.
    g = static_cast<float>(random.range(kGravityMin, kGravityEnd)) / kGravityUnit;
    time = random.range(kFlightMin, kFlightMax);
    aim(time);
    if (sys* game = sys::instance()) {
        game->add_alpha_anim(object(), kFadeTime, 1.0f, 0.0f, kFadeDelay);
        // Delay and duration add up to 1.0 second, so the shrink ends before the shortest flight
        // of 1.1 seconds.
        game->add_scale_anim(object(), kShrinkTime, 1.0f, kShrunkScale, kShrinkDelay);
    }
}

}  // namespace bulwark
