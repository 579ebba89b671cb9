#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace engine {

namespace {

// Same rotation when |dot| exceeds this.
constexpr float same_rotation_dot = 0.999999f;
// Inputs this close to opposite have no well-defined shortest turn.
constexpr float opposite_dot = -0.999999f;
// Beyond this dot, slerp falls back to a normalised lerp: the sine weights lose precision.
constexpr float slerp_linear_dot = 0.9995f;
// When cos(x) of the decomposition is this small, x is ±90 and only y - z (or y + z) is
// defined.
constexpr float gimbal_cos_x = 1e-3f;

// Rotation matrix entries of a unit quaternion, row-major: r[row][column].
struct Rotation3 {
    float r[3][3];
};

Rotation3 to_matrix(const Quat& q) {
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xy = q.x * q.y;
    const float xz = q.x * q.z;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    return {{{1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy)},
             {2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx)},
             {2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * (xx + yy)}}};
}

// Quaternion of an orthonormal basis given as its columns; branches on the largest diagonal
// term so the square root never sees a tiny argument.
Quat from_basis(Vec3 x_axis, Vec3 y_axis, Vec3 z_axis) {
    const float m00 = x_axis.x, m01 = y_axis.x, m02 = z_axis.x;
    const float m10 = x_axis.y, m11 = y_axis.y, m12 = z_axis.y;
    const float m20 = x_axis.z, m21 = y_axis.z, m22 = z_axis.z;
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return Quat((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s).normalized();
    }
    if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        return Quat(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s).normalized();
    }
    if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        return Quat((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s).normalized();
    }
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    return Quat((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s).normalized();
}

float wrap_degrees(float radians) {
    float degrees = radians * math::rad2deg;
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // A tiny negative angle plus 360 rounds to 360 itself.
    return degrees >= 360.0f ? degrees - 360.0f : degrees;
}

Quat negated(const Quat& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// angle_axis about an axis of length one, which needs no normalising.
Quat about_unit_axis(float angle, Vec3 axis) {
    const float half = angle * math::deg2rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace

bool Quat::operator==(const Quat& o) const {
    return std::fabs(dot(*this, o)) > same_rotation_dot;
}

Quat Quat::inverse() const {
    const float sqr = dot(*this, *this);
    if (sqr == 0.0f) {
        return identity();
    }
    return {-x / sqr, -y / sqr, -z / sqr, w / sqr};
}

Vec3 Quat::euler_angles() const {
    // With c = cos and s = sin, R = Ry * Rx * Rz has
    //   r[1][0] = cx sz, r[1][1] = cx cz, r[1][2] = -sx,
    //   r[0][2] = sy cx, r[2][2] = cy cx,
    // and with z = 0, r[0][0] = cy, r[2][0] = -sy.
    const Rotation3 m = to_matrix(normalized());
    const float sin_x = -m.r[1][2];
    const float cos_x = std::sqrt(m.r[1][0] * m.r[1][0] + m.r[1][1] * m.r[1][1]);
    const float x_angle = std::atan2(sin_x, cos_x);
    if (cos_x < gimbal_cos_x) {
        // Looking straight up or down: the turns about y and z share one axis, so the whole
        // turn goes to y and z reads 0.
        return {wrap_degrees(x_angle), wrap_degrees(std::atan2(-m.r[2][0], m.r[0][0])), 0.0f};
    }
    return {wrap_degrees(x_angle), wrap_degrees(std::atan2(m.r[0][2], m.r[2][2])),
            wrap_degrees(std::atan2(m.r[1][0], m.r[1][1]))};
}

void Quat::to_angle_axis(float& angle, Vec3& axis) const {
    const Quat q = normalized();
    const float sin_half = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0f * std::atan2(sin_half, q.w) * math::rad2deg;
    axis = Vec3(q.x, q.y, q.z).normalized();
    if (axis == Vec3::zero()) {
        // No turn: any axis does; report x.
        angle = 0.0f;
        axis = Vec3::right();
    }
}

Quat Quat::euler(float x, float y, float z) {
    return about_unit_axis(y, Vec3::up()) * about_unit_axis(x, Vec3::right()) *
           about_unit_axis(z, Vec3::forward());
}

Quat Quat::angle_axis(float angle, Vec3 axis) {
    const Vec3 n = axis.normalized();
    if (n == Vec3::zero()) {
        return identity();
    }
    return about_unit_axis(angle, n);
}

Quat Quat::from_to_rotation(Vec3 from, Vec3 to) {
    const Vec3 f = from.normalized();
    const Vec3 t = to.normalized();
    if (f == Vec3::zero() || t == Vec3::zero()) {
        return identity();
    }
    const float d = Vec3::dot(f, t);
    if (d < opposite_dot) {
        // Every axis perpendicular to from is as short; take cross(from, right), or
        // cross(from, up) when from lies along x.
        Vec3 axis = Vec3::cross(f, Vec3::right()).normalized();
        if (axis == Vec3::zero()) {
            axis = Vec3::cross(f, Vec3::up()).normalized();
        }
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (f x t, 1 + f.t) normalised is the turn by the angle between them.
    const Vec3 c = Vec3::cross(f, t);
    return Quat(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) {
        return identity();
    }
    const Vec3 right = Vec3::cross(up, f).normalized();
    if (right == Vec3::zero()) {
        // Up gives no roll when it is zero or along forward: take the shortest turn from the
        // world's forward instead.
        return from_to_rotation(Vec3::forward(), f);
    }
    return from_basis(right, Vec3::cross(f, right), f);
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The relative turn a^-1 b, measured by atan2 so that small angles keep their precision.
    const Quat r = a.normalized().inverse() * b.normalized();
    const float sin_half = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sin_half, std::fabs(r.w)) * math::rad2deg;
}

Quat Quat::lerp(const Quat& a, const Quat& b, float t) {
    return lerp_unclamped(a, b, math::clamp01(t));
}

Quat Quat::lerp_unclamped(const Quat& a, const Quat& b, float t) {
    const Quat end = dot(a, b) < 0.0f ? negated(b) : b;
    const float s = 1.0f - t;
    return Quat(a.x * s + end.x * t, a.y * s + end.y * t, a.z * s + end.z * t, a.w * s + end.w * t)
        .normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) {
    return slerp_unclamped(a, b, math::clamp01(t));
}

Quat Quat::slerp_unclamped(const Quat& a, const Quat& b, float t) {
    float d = dot(a, b);
    Quat end = b;
    if (d < 0.0f) {
        end = negated(b);
        d = -d;
    }
    if (d > slerp_linear_dot) {
        return lerp_unclamped(a, end, t);
    }
    const float theta = std::acos(d);
    const float sin_theta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sin_theta;
    const float wb = std::sin(t * theta) / sin_theta;
    return Quat(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                a.w * wa + end.w * wb)
        .normalized();
}

Quat Quat::rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    const float total = angle(from, to);
    if (total == 0.0f) {
        return to;
    }
    return slerp_unclamped(from, to, std::min(1.0f, max_degrees / total));
}

}  // namespace engine
