#pragma once

// Scalar helpers in single precision.

namespace engine::math {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
inline constexpr float epsilon = 1.401298e-45f;

// Inline: per-joint and per-vertex passes clamp in their inner loops.
inline float clamp(float v, float lo, float hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}
inline int clamp(int v, int lo, int hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}
float clamp01(float v);
// Factor clamped to 0..1.
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float inverse_lerp(float a, float b, float v);
float move_towards(float current, float target, float max_delta);
// t wrapped into 0..length (never negative).
float repeat(float t, float length);
float ping_pong(float t, float length);
// Shortest difference between two angles in degrees, -180..180.
float delta_angle(float current, float target);
float lerp_angle(float a, float b, float t);
float move_towards_angle(float current, float target, float max_delta);
// Remainder with the sign of the dividend (as the C operator % does for integers).
float remainder(float dividend, float divisor);
// 1 for zero and positive values, -1 for negative ones.
float sign(float v);
bool approximately(float a, float b);
float smooth_step(float from, float to, float t);

}  // namespace engine::math
