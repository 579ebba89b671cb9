#pragma once

// Small value types for positions, directions and colours. Single precision throughout:
// every operation stays in float, with no promotion to double.

#include <cmath>

#include "engine/math/scalar.h"

namespace engine {

namespace vec_detail {

// Below this product of squared lengths an angle is meaningless and reads as 0.
inline constexpr float angle_min_sqr_product = 1e-15f;

// The angle in degrees from the dot product and the product of the squared lengths.
inline float angle_from_dot(float dot, float sqr_product) {
    if (sqr_product < angle_min_sqr_product) {
        return 0.0f;
    }
    const float cosine = math::clamp(dot / std::sqrt(sqr_product), -1.0f, 1.0f);
    return std::acos(cosine) * math::rad2deg;
}

}  // namespace vec_detail

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o);
    Vec2& operator-=(Vec2 o);
    Vec2& operator*=(float s);

    // Equal when the squared length of the difference is below 1e-10.
    bool operator==(Vec2 o) const;

    float magnitude() const;
    float sqr_magnitude() const { return x * x + y * y; }
    // The zero vector when the length is 1e-5 or less.
    Vec2 normalized() const;

    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b);
    // Factor clamped to 0..1.
    static Vec2 lerp(Vec2 a, Vec2 b, float t);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float angle(Vec2 a, Vec2 b);
    // Angle in degrees from a to b, positive counter-clockwise, -180..180.
    static float signed_angle(Vec2 a, Vec2 b);
    static Vec2 clamp_magnitude(Vec2 v, float max_length);
    static Vec2 move_towards(Vec2 current, Vec2 target, float max_delta);
};

inline Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // y is up, z is forward, x is right.
    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o);
    Vec3& operator-=(Vec3 o);
    Vec3& operator*=(float s);
    Vec3& operator/=(float s);

    // Equal when the squared length of the difference is below 1e-10.
    bool operator==(Vec3 o) const;

    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    float sqr_magnitude() const { return x * x + y * y + z * z; }
    // The zero vector when the length is 1e-5 or less.
    Vec3 normalized() const;
    void normalize() { *this = normalized(); }

    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // Component-wise product.
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 min(Vec3 a, Vec3 b);
    static Vec3 max(Vec3 a, Vec3 b);
    // Factor clamped to 0..1.
    static Vec3 lerp(Vec3 a, Vec3 b, float t);
    static Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero. Inline, as the
    // rest of the small operations: the joint chains' pass asks it for every joint.
    static float angle(Vec3 a, Vec3 b) {
        return vec_detail::angle_from_dot(dot(a, b), a.sqr_magnitude() * b.sqr_magnitude());
    }
    // The unsigned angle, negative when cross(a, b) points against axis.
    static float signed_angle(Vec3 a, Vec3 b, Vec3 axis);
    // Projection of v onto the line along n; zero when n is (near) zero.
    static Vec3 project(Vec3 v, Vec3 n);
    static Vec3 project_on_plane(Vec3 v, Vec3 plane_normal);
    static Vec3 reflect(Vec3 direction, Vec3 normal);
    static Vec3 clamp_magnitude(Vec3 v, float max_length);
    static Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
};

inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    bool operator==(Vec4 o) const;
};

// A colour with components in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(Color o) const;

    // Factor clamped to 0..1.
    static Color lerp(Color a, Color b, float t);
};

}  // namespace engine
