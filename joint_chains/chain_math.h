#pragma once

#include <cmath>

#include "engine/math/quat.h"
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

// The turn, in the axes of `frame`, that takes the direction od->td onto od->md, as a unit
// quaternion; the identity when either direction is zero.
engine::Quat turn_rotation(engine::Vec3 od, engine::Vec3 md, engine::Vec3 td,
                           const engine::Transform& frame);

// The same turn as Euler angles (degrees).
engine::Vec3 turn_angles(engine::Vec3 od, engine::Vec3 md, engine::Vec3 td,
                         const engine::Transform& frame);

// q with each limited Euler angle held within its range around the rest rotation's angle.
engine::Quat limit_angles(const engine::Quat& q, const engine::Quat& rest,
                          const AngleLimits& limits);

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
