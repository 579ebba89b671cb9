#pragma once

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "engine/math/vec.h"
#include "engine/scene/transform.h"

namespace bulwark::chain_math {

// Per-axis Euler limits around a rest rotation, shared by the chains and the look-at rig.
struct AngleLimits {
    bool fix_x = false;
    bool fix_y = false;
    bool fix_z = false;
    engine::Vec3 max_range;
    engine::Vec3 mini_range;
};

namespace detail {

inline constexpr float snap_part = 0.001f;
// As for Vec3::normalized: a direction this short or shorter has none.
inline constexpr float min_direction_length = 1e-5f;
// Directions this close to opposite have no single shortest turn: the engine picks one.
inline constexpr float opposite_dot = -0.999999f;
inline constexpr float deg_to_rad = 0.017453292f;

}  // namespace detail

// The turn, in the axes of `frame`, that takes the direction od->td onto od->md, as a unit
// quaternion; the identity when either direction is zero. Always inline: the late pass turns
// every joint by it, and the call the compiler kept for its size packed the three points into
// registers and out again, a fortieth of the pass.
[[gnu::always_inline]] inline engine::Quat turn_rotation(engine::Vec3 od, engine::Vec3 md,
                                                         engine::Vec3 td,
                                                         const engine::Transform& frame) {
    using engine::Quat;
    using engine::Vec3;
    // Both directions into the frame's axes; the inverse of a unit rotation is its conjugate.
    const Quat r = frame.rotation();
    const Quat to_local(-r.x, -r.y, -r.z, r.w);
    const Vec3 from = to_local * (td - od);
    const Vec3 to = to_local * (md - od);
    const float from_length = std::sqrt(from.sqr_magnitude());
    const float to_length = std::sqrt(to.sqr_magnitude());
    if (from_length <= detail::min_direction_length || to_length <= detail::min_direction_length) {
        return Quat::identity();
    }
    // (from x to, |from| |to| + from.to) is the turn between them scaled by |from| |to|: made
    // unit once, it needs neither direction made unit first.
    const float lengths = from_length * to_length;
    const float d = Vec3::dot(from, to);
    Quat q;
    if (d < detail::opposite_dot * lengths) {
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
        if (part != 0.0f && std::fabs(part) < detail::snap_part) {
            part = 0.0f;
            snapped = true;
        }
    };
    snap(q.x);
    snap(q.y);
    snap(q.z);
    return snapped ? q.normalized() : q;
}

// The same turn as Euler angles (degrees).
engine::Vec3 turn_angles(engine::Vec3 od, engine::Vec3 md, engine::Vec3 td,
                         const engine::Transform& frame);

// q with each limited Euler angle held within its range around the rest rotation's angle.
engine::Quat limit_angles(const engine::Quat& q, const engine::Quat& rest,
                          const AngleLimits& limits);

// The square of the unsigned angle between a and b, in radians, from the cosine Vec3::angle
// works out (0 when either is near zero). The centrifugal term squares the angle between a
// joint's position now and a frame ago as seen from the world origin, which is small: there
// it comes from the series of the arc cosine about 1, acos(c)^2 = 4y (1 + y/3 + 8y^2/45 + ...)
// with y = (1 - c) / 2, rather than from the arc cosine itself, whose long wait each joint of
// a pass waits out in turn (each joint moves the next). Past y = 0.005 the next term would
// count, and the arc cosine answers.
inline float sqr_angle(engine::Vec3 a, engine::Vec3 b) {
    using engine::Vec3;
    constexpr float series_below = 0.005f;
    const float sqr_product = a.sqr_magnitude() * b.sqr_magnitude();
    if (sqr_product < engine::vec_detail::angle_min_sqr_product) {
        return 0.0f;
    }
    const float c = engine::math::clamp(Vec3::dot(a, b) / std::sqrt(sqr_product), -1.0f, 1.0f);
    const float y = (1.0f - c) * 0.5f;
    if (y < series_below) {
        return 4.0f * y * (1.0f + y * (1.0f / 3.0f + y * (8.0f / 45.0f)));
    }
    const float theta = Vec3::angle(a, b) * detail::deg_to_rad;
    return theta * theta;
}

// True when the vector is zero under the engine's approximate equality (v == zero: a squared
// length below 1e-10), without the call: the late pass asks it several times per joint.
inline bool is_zero(engine::Vec3 v) {
    return v.sqr_magnitude() < 1e-10f;
}

// v.normalized() with the same sums, inline: the late pass makes several directions unit per
// joint. Zero when v is 1e-5 long or shorter.
inline engine::Vec3 unit(engine::Vec3 v) {
    const float length = std::sqrt(v.sqr_magnitude());
    return length <= 1e-5f ? engine::Vec3::zero() : v / length;
}

// A component that is not a number becomes 0.
engine::Vec3 without_nan(engine::Vec3 v);

engine::Vec3 abs(engine::Vec3 v);

}  // namespace bulwark::chain_math
