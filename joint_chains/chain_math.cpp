#include "joint_chains/chain_math.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace bulwark::chain_math {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float snap_part = 0.001f;
// As for Vec3::normalized: a direction this short or shorter has none.
constexpr float min_direction_length = 1e-5f;
// Directions this close to opposite have no single shortest turn: the engine picks one.
constexpr float opposite_dot = -0.999999f;

float limit_axis(float e, float b, float lo, float hi) {
    float delta = engine::math::remainder(e - b, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    if (delta < -180.0f) {
        delta += 360.0f;
    }
    delta = engine::math::clamp(delta, lo, hi);
    float v = b + delta;
    if (v < 0.0f) {
        v += 360.0f;
    }
    return engine::math::remainder(v, 360.0f);
}

}  // namespace

Quat turn_rotation(Vec3 od, Vec3 md, Vec3 td, const engine::Transform& frame) {
    // Both directions into the frame's axes; the inverse of a unit rotation is its conjugate.
    const Quat r = frame.rotation();
    const Quat to_local(-r.x, -r.y, -r.z, r.w);
    const Vec3 from = to_local * (td - od);
    const Vec3 to = to_local * (md - od);
    const float from_length = std::sqrt(from.sqr_magnitude());
    const float to_length = std::sqrt(to.sqr_magnitude());
    if (from_length <= min_direction_length || to_length <= min_direction_length) {
        return Quat::identity();
    }
    // (from x to, |from| |to| + from.to) is the turn between them scaled by |from| |to|: made
    // unit once, it needs neither direction made unit first.
    const float lengths = from_length * to_length;
    const float d = Vec3::dot(from, to);
    Quat q;
    if (d < opposite_dot * lengths) {
        q = Quat::from_to_rotation(from, to);
    } else {
        const Vec3 c = Vec3::cross(from, to);
        const float w = lengths + d;
        const float scale = 1.0f / std::sqrt(Vec3::dot(c, c) + w * w);
        q = Quat(c.x * scale, c.y * scale, c.z * scale, w * scale);
    }
    // Tiny imaginary parts are noise of a near-zero turn; a snapped turn keeps its w and is
    // made unit again.
    bool snapped = false;
    const auto snap = [&snapped](float& part) {
        if (part != 0.0f && std::fabs(part) < snap_part) {
            part = 0.0f;
            snapped = true;
        }
    };
    snap(q.x);
    snap(q.y);
    snap(q.z);
    return snapped ? q.normalized() : q;
}

Vec3 turn_angles(Vec3 od, Vec3 md, Vec3 td, const engine::Transform& frame) {
    return turn_rotation(od, md, td, frame).euler_angles();
}

Quat limit_angles(const Quat& q, const Quat& rest, const AngleLimits& limits) {
    if (!limits.fix_x && !limits.fix_y && !limits.fix_z) {
        return q;
    }
    const Vec3 b = rest.euler_angles();
    Vec3 e = q.euler_angles();
    for (int k = 0; k < 3; ++k) {
        e[k] = engine::math::remainder(e[k], 360.0f);
    }
    Vec3 v;
    for (int k = 0; k < 3; ++k) {
        v[k] = limit_axis(e[k], b[k], limits.mini_range[k], limits.max_range[k]);
    }
    return Quat::euler(limits.fix_x ? v.x : e.x, limits.fix_y ? v.y : e.y,
                       limits.fix_z ? v.z : e.z);
}

Vec3 without_nan(Vec3 v) {
    for (int k = 0; k < 3; ++k) {
        if (std::isnan(v[k])) {
            v[k] = 0.0f;
        }
    }
    return v;
}

Vec3 abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace bulwark::chain_math
