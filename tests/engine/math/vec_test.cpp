#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_expect.h"

namespace {

using bulwark::testing::expect_vec_near;
using engine::Vec2;
using engine::Vec3;

struct NormalizeCase {
    Vec3 input;
    Vec3 expected;
};

// Length 1e-5 or less has no direction. Lengths here lie on one axis, except (3, 4, 0) of
// length 5.
TEST(VecNormalize, ZeroAtOrBelowThreshold) {
    const std::vector<NormalizeCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},       {{1e-5f, 0, 0}, {0, 0, 0}}, {{0, -1e-5f, 0}, {0, 0, 0}},
        {{0, 0, 9e-6f}, {0, 0, 0}},   {{2e-5f, 0, 0}, {1, 0, 0}}, {{0, -1.1e-5f, 0}, {0, -1, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        const Vec3 n = c.input.normalized();
        EXPECT_FLOAT_EQ(n.x, c.expected.x);
        EXPECT_FLOAT_EQ(n.y, c.expected.y);
        EXPECT_FLOAT_EQ(n.z, c.expected.z);
    }
    EXPECT_FLOAT_EQ(Vec2(1e-5f, 0).normalized().x, 0);
    EXPECT_FLOAT_EQ(Vec2(0, 2e-5f).normalized().y, 1);
}

struct EqualCase {
    Vec3 a;
    Vec3 b;
    bool equal;
};

// Equal when the squared length of the difference is below 1e-10.
TEST(VecEquality, SquaredDifferenceBelowThreshold) {
    const std::vector<EqualCase> cases = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, 0}, {9e-6f, 0, 0}, true},       // 8.1e-11
        {{0, 0, 0}, {1.1e-5f, 0, 0}, false},    // 1.21e-10
        {{0, 0, 0}, {7e-6f, 7e-6f, 0}, true},   // 9.8e-11
        {{0, 0, 0}, {8e-6f, 8e-6f, 0}, false},  // 1.28e-10: each axis alone would pass
        {{5, 5, 5}, {5, 5, 5.000009f}, true},   // 5 + 9e-6 rounds within 5e-7
        {{1000, 0, 0},
         {1000.0001f, 0, 0},
         false},  // rounds to 1000 + 6.1e-5: absolute, not relative
    };
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b.x << ", " << c.b.y << ", " << c.b.z);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    EXPECT_TRUE(Vec2(0, 0) == Vec2(9e-6f, 0));
    EXPECT_FALSE(Vec2(0, 0) == Vec2(8e-6f, 8e-6f));
}

struct AngleCase {
    Vec3 a;
    Vec3 b;
    float expected;
};

TEST(VecAngle, UnsignedZeroTo180) {
    const std::vector<AngleCase> cases = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-2, 0, 0}, 180},
        {{1, 0, 0}, {3, 0, 0}, 0},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},
        // Squared lengths 1e-16 * 1 fall below 1e-15: no angle.
        {{1e-8f, 0, 0}, {0, 1, 0}, 0},
        // 1e-14 is above it: a real right angle.
        {{1e-7f, 0, 0}, {0, 1, 0}, 90},
        // In float the cosine here rounds to 1.0000001 (dot 10.95 over sqrt(2.19 * 54.75));
        // without the clamp acos gives NaN.
        {{0.3f, 0.7f, 1.1f}, {1.5f, 3.5f, 5.5f}, 0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << ", " << c.a.y << ", " << c.a.z);
        EXPECT_NEAR(Vec3::angle(c.a, c.b), c.expected, 1e-3f);
    }
    EXPECT_NEAR(Vec2::angle({1, 0}, {-1, 1}), 135, 1e-3f);
    EXPECT_NEAR(Vec2::angle({1e-8f, 0}, {0, 1}), 0, 1e-3f);
}

TEST(VecAngle, SignedFollowsTheAxis) {
    // cross(forward, right) = up: +90 about up, the way angle_axis(90, up) turns forward.
    EXPECT_NEAR(Vec3::signed_angle(Vec3::forward(), Vec3::right(), Vec3::up()), 90, 1e-3f);
    EXPECT_NEAR(Vec3::signed_angle(Vec3::right(), Vec3::forward(), Vec3::up()), -90, 1e-3f);
    EXPECT_NEAR(Vec2::signed_angle({1, 0}, {0, 1}), 90, 1e-3f);
    EXPECT_NEAR(Vec2::signed_angle({0, 1}, {1, 0}), -90, 1e-3f);
}

TEST(VecCross, FollowsTheAxisConvention) {
    // x right, y up, z forward: cross(right, up) = forward, cross(up, forward) = right.
    expect_vec_near(Vec3::cross(Vec3::right(), Vec3::up()), Vec3::forward());
    expect_vec_near(Vec3::cross(Vec3::up(), Vec3::forward()), Vec3::right());
    expect_vec_near(Vec3::cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3});
}

struct LerpCase {
    float t;
    Vec3 expected;
};

TEST(VecLerp, ClampsFactor) {
    const Vec3 a(0, 2, 0);
    const Vec3 b(10, 2, -4);
    const std::vector<LerpCase> cases = {
        {-0.5f, a}, {0, a}, {0.25f, {2.5f, 2, -1}}, {1, b}, {1.5f, b},
    };
    for (const LerpCase& c : cases) {
        SCOPED_TRACE(c.t);
        expect_vec_near(Vec3::lerp(a, b, c.t), c.expected);
    }
    expect_vec_near(Vec3::lerp_unclamped(a, b, 1.5f), {15, 2, -6});
    const Vec2 v = Vec2::lerp({0, 0}, {4, 8}, 2);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_FLOAT_EQ(v.y, 8);
}

TEST(VecProjection, OntoLinesAndPlanes) {
    expect_vec_near(Vec3::project({3, 4, 0}, {2, 0, 0}), {3, 0, 0});
    expect_vec_near(Vec3::project({3, 4, 0}, {0, 0, 0}), {0, 0, 0});
    expect_vec_near(Vec3::project_on_plane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    expect_vec_near(Vec3::reflect({1, -1, 0}, Vec3::up()), {1, 1, 0});
}

TEST(VecMagnitude, ClampAndMoveTowards) {
    expect_vec_near(Vec3::clamp_magnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0});
    expect_vec_near(Vec3::clamp_magnitude({3, 4, 0}, 6), {3, 4, 0});
    expect_vec_near(Vec3::move_towards({0, 0, 0}, {0, 6, 8}, 5), {0, 3, 4});
    expect_vec_near(Vec3::move_towards({0, 0, 0}, {0, 6, 8}, 11), {0, 6, 8});
    EXPECT_FLOAT_EQ(Vec3::distance({1, 1, 1}, {3, 4, 7}), 7);
    const Vec2 moved = Vec2::move_towards({0, 0}, {3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(moved.x, 1.5f);
    EXPECT_FLOAT_EQ(moved.y, 2);
}

}  // namespace
