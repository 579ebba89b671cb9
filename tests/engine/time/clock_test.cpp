/*
 * Checks the limits the clock puts on its time scale, frame length and fixed step, with NaN,
 * infinity and negative values among the inputs. The table tests build a new clock for each case,
 * so no case inherits the time or scale of another. The fixed step test keeps one clock and
 * changes its step in turn.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Clock, TimeScaleIsKeptBetweenZeroAndItsCap) {
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f},
        {-2.0f, 0.0f},
        {kNaN, 0.0f},
        {1e30f, Clock::maximum_time_scale},
        {kInf, Clock::maximum_time_scale},
        {100.0f, 100.0f},
    };
    for (auto [given, kept] : cases) {
        Clock clock;
        clock.set_time_scale(given);
        EXPECT_EQ(clock.time_scale(), kept) << given;
    }
}

TEST(Clock, AFrameNeverCountsForMoreGameTimeThanTheCapWhateverTheScale) {
    struct Case {
        float real;
        float scale;
        float scaled;
        float unscaled;
    };
    // In the second row 1/60 s at scale 100 would be about 1.67 s of game time, so the scaled
    // delta stops at its cap while the unscaled one stays 1/60.
    const Case cases[] = {
        {0.1f, 2.0f, 0.2f, 0.1f},
        {1.0f / 60.0f, 100.0f, Clock::maximum_delta_time, 1.0f / 60.0f},
        {10.0f, 1.0f, Clock::maximum_delta_time, 10.0f},
        {kInf, 1.0f, Clock::maximum_delta_time, Clock::maximum_real_delta_time},
        {kNaN, 1.0f, 0.0f, 0.0f},
        {-1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.set_time_scale(c.scale);
        // Starting from zero makes the later reading equal to the time this one frame added.
        clock.local_clock().set_now_ms(0);
        clock.begin_frame(c.real);
        EXPECT_FLOAT_EQ(clock.delta_time(), c.scaled) << c.real << " x" << c.scale;
        EXPECT_FLOAT_EQ(clock.unscaled_delta_time(), c.unscaled) << c.real;
        EXPECT_TRUE(std::isfinite(clock.real_time_precise()));
        // The local clock follows unscaled time in whole milliseconds, rounded down: 1/60 s gives
        // 16.
        EXPECT_EQ(clock.local_clock().now_ms(),
                  static_cast<std::int64_t>(std::floor(static_cast<double>(c.unscaled) * 1000.0)));
    }
}

TEST(Clock, TheFixedStepHasAFloor) {
    Clock clock;
    clock.set_fixed_delta_time(1e-30f);
    EXPECT_EQ(clock.fixed_delta_time(), Clock::minimum_fixed_delta_time);
    clock.set_fixed_delta_time(kNaN);
    clock.set_fixed_delta_time(0.0f);
    EXPECT_EQ(clock.fixed_delta_time(), Clock::minimum_fixed_delta_time);
    clock.set_fixed_delta_time(0.05f);
    EXPECT_EQ(clock.fixed_delta_time(), 0.05f);
}

}  // namespace
}  // namespace engine
