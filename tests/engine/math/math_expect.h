#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace bulwark::testing {

inline void expect_vec_near(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation up to the sign of the quaternion, checked without the code under test.
inline void expect_same_rotation(const engine::Quat& actual, const engine::Quat& expected,
                                 float tolerance = 1e-5f) {
    const float d = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                    actual.w * expected.w;
    EXPECT_GT(std::fabs(d), 1.0f - tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
        << ") expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
        << expected.w << ")";
}

// A unit quaternion built straight from its definition, (axis sin(a/2), cos(a/2)), with a
// unit axis.
inline engine::Quat quat_about(engine::Vec3 unit_axis, float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    const float s = std::sin(half);
    return {unit_axis.x * s, unit_axis.y * s, unit_axis.z * s, std::cos(half)};
}

}  // namespace bulwark::testing
