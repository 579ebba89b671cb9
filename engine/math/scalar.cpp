/*
 * Interpolation, wrapping and stepping of single floats. The angle functions work in degrees and
 * rest on repeat: delta_angle wraps a difference into one turn and takes the shorter way round,
 * and lerp_angle and move_towards_angle add that difference to the starting angle. Their results
 * are therefore not wrapped into 0..360.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverse_lerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) {
        return target;
    }
    return current + sign(target - current) * max_delta;
}

float repeat(float t, float length) {
    // Written as a negated test so that a NaN length also returns 0, along with zero and negative
    // ones.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // fmod is exact, so only the shift of a negative remainder can round, and it can only
    // round up to length itself.
    float r = std::fmod(t, length);
    if (r < 0.0f) {
        r += length;
    }
    return r >= length ? 0.0f : r;
}

float ping_pong(float t, float length) {
    // A triangle wave with period 2 * length: for length 3, t = 4 stays 4 in 0..6 and gives 3 - |4
    // - 3| = 2.
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float delta_angle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which the test
    // below turns into -20.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float move_towards_angle(float current, float target, float max_delta) {
    const float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) {
        return target;
    }
    return move_towards(current, current + d, max_delta);
}

float remainder(float dividend, float divisor) {
    return std::fmod(dividend, divisor);
}

float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The comparison is strict, so the absolute floor is what lets 0 equal 0, where the relative
    // part is 0.
    return std::fabs(b - a) < std::max(1e-6f * scale, epsilon * 8.0f);
}

float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace engine::math
