/*
 * Holds the out-of-line angle helpers of the joint chains. Limits work on Euler degrees, measured
 * as the shortest way round from the rest angle, so a range that straddles 0 or 360 still holds.
 */
#include "joint_chains/chain_math.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace bulwark::chain_math {

using engine::Quat;
using engine::Vec3;

namespace {

float limit_axis(float e, float b, float lo, float hi) {
    // With e = 350, b = 10 and lo = -15, the difference of 340 becomes -20, is clamped to -15, and
    // b + delta = -5 is lifted to 355.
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

Vec3 turn_angles(Vec3 od, Vec3 md, Vec3 td, const engine::Transform& frame) {
    return turn_rotation(od, md, td, frame).euler_angles();
}

Quat limit_angles(const Quat& q, const Quat& rest, const AngleLimits& limits) {
    // With no axis limited, q skips the round trip through Euler angles and comes back unchanged.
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
