/*
 * The vector and colour operations that are not inline. Equality is approximate: the squared
 * length of the difference is held against one shared tolerance, so it is not transitive and does
 * not suit exact keys. A vector too short to have a direction normalises to exactly zero, which
 * callers detect by comparing with zero(). Angles take their size from angle_from_dot and their
 * sign from a cross product.
 */
#include "engine/math/vec.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace engine {

namespace {

// Below this squared length a difference is no difference: the shared tolerance of every
// zero and equality test on vectors.
constexpr float equal_sqr_tolerance = 1e-10f;
// A vector this short or shorter has no direction.
constexpr float normalize_min_length = 1e-5f;
}  // namespace

using vec_detail::angle_from_dot;

Vec2& Vec2::operator+=(Vec2 o) {
    *this = *this + o;
    return *this;
}

Vec2& Vec2::operator-=(Vec2 o) {
    *this = *this - o;
    return *this;
}

Vec2& Vec2::operator*=(float s) {
    *this = *this * s;
    return *this;
}

bool Vec2::operator==(Vec2 o) const {
    // The tolerance is squared, so points closer than 1e-5 are equal: a gap of 0.000005 gives
    // 2.5e-11 and passes, a gap of 0.00002 gives 4e-10 and does not.
    return (*this - o).sqr_magnitude() < equal_sqr_tolerance;
}

float Vec2::magnitude() const {
    return std::sqrt(sqr_magnitude());
}

Vec2 Vec2::normalized() const {
    const float length = magnitude();
    // Also keeps the division below away from a zero length.
    if (length <= normalize_min_length) {
        return zero();
    }
    return *this / length;
}

float Vec2::distance(Vec2 a, Vec2 b) {
    return (a - b).magnitude();
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
    t = math::clamp01(t);
    return a + (b - a) * t;
}

float Vec2::angle(Vec2 a, Vec2 b) {
    return angle_from_dot(dot(a, b), a.sqr_magnitude() * b.sqr_magnitude());
}

float Vec2::signed_angle(Vec2 a, Vec2 b) {
    // The z component of the 3D cross product. From (1, 0) to (0, 1) it is 1, so the angle is +90;
    // for opposite vectors it can be 0, which sign() counts as positive, giving +180.
    const float cross = a.x * b.y - a.y * b.x;
    return angle(a, b) * math::sign(cross);
}

Vec2 Vec2::clamp_magnitude(Vec2 v, float max_length) {
    const float sqr = v.sqr_magnitude();
    // Comparing squares leaves the square root to vectors that are too long, and a zero vector
    // never reaches the division. (3, 4) limited to 2 has 25 > 4 and is scaled by 2 / 5 to (1.2,
    // 1.6).
    if (sqr > max_length * max_length) {
        return v * (max_length / std::sqrt(sqr));
    }
    return v;
}

Vec2 Vec2::move_towards(Vec2 current, Vec2 target, float max_delta) {
    const Vec2 delta = target - current;
    const float distance = delta.magnitude();
    // A negative max_delta moves away from the target; the second test then stops a division by
    // zero when both points coincide.
    if (distance <= max_delta || distance == 0.0f) {
        return target;
    }
    return current + delta * (max_delta / distance);
}

Vec3& Vec3::operator+=(Vec3 o) {
    *this = *this + o;
    return *this;
}

Vec3& Vec3::operator-=(Vec3 o) {
    *this = *this - o;
    return *this;
}

Vec3& Vec3::operator*=(float s) {
    *this = *this * s;
    return *this;
}

Vec3& Vec3::operator/=(float s) {
    *this = *this / s;
    return *this;
}

bool Vec3::operator==(Vec3 o) const {
    return (*this - o).sqr_magnitude() < equal_sqr_tolerance;
}

Vec3 Vec3::normalized() const {
    const float length = magnitude();
    if (length <= normalize_min_length) {
        return zero();
    }
    return *this / length;
}

Vec3 Vec3::min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) {
    return lerp_unclamped(a, b, math::clamp01(t));
}

Vec3 Vec3::lerp_unclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

float Vec3::signed_angle(Vec3 a, Vec3 b, Vec3 axis) {
    // When the cross product is perpendicular to axis, side is 0 and the angle stays positive.
    const float side = dot(cross(a, b), axis);
    return angle(a, b) * math::sign(side);
}

Vec3 Vec3::project(Vec3 v, Vec3 n) {
    const float sqr = n.sqr_magnitude();
    if (sqr < equal_sqr_tolerance) {
        return zero();
    }
    // Dividing by the squared length means n need not be a unit vector: (3, 4, 0) onto (2, 0, 0)
    // gives 2 * 6 / 4 = 3 along x.
    return n * (dot(v, n) / sqr);
}

Vec3 Vec3::project_on_plane(Vec3 v, Vec3 plane_normal) {
    // With a near-zero normal the projection is zero, so v comes back unchanged.
    return v - project(v, plane_normal);
}

Vec3 Vec3::reflect(Vec3 direction, Vec3 normal) {
    // The normal must have length one, as nothing here divides by its length. (1, -1, 0) against
    // up has dot -1 and becomes (1, 1, 0).
    return direction - normal * (2.0f * dot(normal, direction));
}

Vec3 Vec3::clamp_magnitude(Vec3 v, float max_length) {
    const float sqr = v.sqr_magnitude();
    if (sqr > max_length * max_length) {
        return v * (max_length / std::sqrt(sqr));
    }
    return v;
}

Vec3 Vec3::move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 delta = target - current;
    const float distance = delta.magnitude();
    if (distance <= max_delta || distance == 0.0f) {
        return target;
    }
    return current + delta * (max_delta / distance);
}

bool Vec4::operator==(Vec4 o) const {
    const float dx = x - o.x;
    const float dy = y - o.y;
    const float dz = z - o.z;
    const float dw = w - o.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < equal_sqr_tolerance;
}

// Alpha counts as much as the other components, so two invisible colours can still differ.
bool Color::operator==(Color o) const {
    const float dr = r - o.r;
    const float dg = g - o.g;
    const float db = b - o.b;
    const float da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < equal_sqr_tolerance;
}

Color Color::lerp(Color a, Color b, float t) {
    t = math::clamp01(t);
    // Weighting both ends returns exactly b at t = 1, which a + (b - a) * t can miss by rounding.
    return a * (1.0f - t) + b * t;
}

}  // namespace engine
