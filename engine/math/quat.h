#pragma once

#include <cmath>

#include "engine/math/vec.h"

namespace engine {

// A rotation as a unit quaternion. Angles are in degrees.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Composition: (a * b) rotates by b first, then by a.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        // q v q^-1 for a unit quaternion, expanded: v + w t + u x t with t = 2 u x v.
        const Vec3 u(x, y, z);
        const Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // Same rotation: |dot| above 1 - 1e-6.
    bool operator==(const Quat& o) const;

    Quat inverse() const;
    // Inline: every transform's rotation passes through it, in long chains of dependent steps.
    Quat normalized() const {
        const float length = std::sqrt(dot(*this, *this));
        if (length == 0.0f) {
            return identity();
        }
        return {x / length, y / length, z / length, w / length};
    }
    // Euler angles (x, y, z), each in 0..360, of the rotation euler() builds.
    Vec3 euler_angles() const;
    void to_angle_axis(float& angle, Vec3& axis) const;

    static float dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Turns about z first, then about x, then about y, each about the fixed axes.
    static Quat euler(float x, float y, float z);
    static Quat euler(Vec3 angles) { return euler(angles.x, angles.y, angles.z); }
    static Quat angle_axis(float angle, Vec3 axis);
    // Shortest rotation taking from onto to. Identity for a zero input or parallel inputs;
    // for opposite inputs, a half turn about an axis perpendicular to from.
    static Quat from_to_rotation(Vec3 from, Vec3 to);
    // Rotation whose forward (z) axis points along forward, with its up (y) axis as close to
    // up as possible. Identity when forward is zero.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
    // Angle in degrees between two rotations, 0..180.
    static float angle(const Quat& a, const Quat& b);
    // Factor clamped to 0..1, result normalised; takes the shorter way round.
    static Quat lerp(const Quat& a, const Quat& b, float t);
    static Quat lerp_unclamped(const Quat& a, const Quat& b, float t);
    // Spherical interpolation, factor clamped to 0..1.
    static Quat slerp(const Quat& a, const Quat& b, float t);
    static Quat slerp_unclamped(const Quat& a, const Quat& b, float t);
    // Turns from towards to by at most max_degrees (negative turns away).
    static Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
};

}  // namespace engine
