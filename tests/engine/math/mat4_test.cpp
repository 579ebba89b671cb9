#include "engine/math/mat4.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_expect.h"

namespace {

using bulwark::testing::expect_vec_near;
using bulwark::testing::quat_about;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

void expect_matrix_near(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

struct PointCase {
    Vec3 input;
    Vec3 expected;
};

// Scale, then rotate 90 about up ((x, y, z) -> (z, y, -x)), then translate by (1, 2, 3).
TEST(Mat4Trs, ScalesThenRotatesThenTranslates) {
    const Mat4 m = Mat4::trs({1, 2, 3}, quat_about(Vec3::up(), 90), {2, 3, 4});
    const std::vector<PointCase> cases = {
        {{0, 0, 0}, {1, 2, 3}},
        {{1, 0, 0}, {1, 2, 1}},  // (2,0,0) -> (0,0,-2)
        {{0, 1, 0}, {1, 5, 3}},  // (0,3,0) stays
        {{0, 0, 1}, {5, 2, 3}},  // (0,0,4) -> (4,0,0)
    };
    for (const PointCase& c : cases) {
        expect_vec_near(m.multiply_point3x4(c.input), c.expected);
        expect_vec_near(m.multiply_point(c.input), c.expected);
    }
    expect_vec_near(m.multiply_vector({1, 0, 0}), {0, 0, -2});
    expect_vec_near(m.position(), {1, 2, 3});
    expect_vec_near(m.column(2), {4, 0, 0});
}

TEST(Mat4Multiply, RightOperandAppliesFirst) {
    const Mat4 move = Mat4::trs({1, 0, 0}, Quat::identity(), Vec3::one());
    const Mat4 grow = Mat4::trs(Vec3::zero(), Quat::identity(), {2, 2, 2});
    // (1,0,0): grow then move gives 3; move then grow gives 4.
    expect_vec_near((move * grow).multiply_point({1, 0, 0}), {3, 0, 0});
    expect_vec_near((grow * move).multiply_point({1, 0, 0}), {4, 0, 0});
}

TEST(Mat4Inverse, UndoesTheTransform) {
    // trs((1,2,3), identity, (2,4,8)) inverted: scale by the reciprocals, then move by
    // -(1/2, 2/4, 3/8).
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::identity(), {2, 4, 8});
    Mat4 expected;
    expected(0, 0) = 0.5f;
    expected(1, 1) = 0.25f;
    expected(2, 2) = 0.125f;
    expected(0, 3) = -0.5f;
    expected(1, 3) = -0.5f;
    expected(2, 3) = -0.375f;
    expect_matrix_near(m.inverse(), expected);

    const Mat4 general = Mat4::trs({1, -2, 3}, Quat::euler(10, 20, 30), {2, 3, 0.5f});
    expect_matrix_near(general * general.inverse(), Mat4::identity());
    expect_matrix_near(general.inverse() * general, Mat4::identity());
    const Vec3 p(4, -5, 6);
    expect_vec_near(general.inverse().multiply_point3x4(general.multiply_point3x4(p)), p, 1e-4f);

    const Mat4 projection = Mat4::perspective(60, 1.5f, 0.1f, 100);
    expect_matrix_near(projection * projection.inverse(), Mat4::identity());
}

TEST(Mat4Inverse, SingularGivesIdentity) {
    const Mat4 flat = Mat4::trs({1, 2, 3}, Quat::euler(0, 45, 0), {1, 0, 1});
    expect_matrix_near(flat.inverse(), Mat4::identity(), 0);
    Mat4 zero;
    zero.m[0] = zero.m[5] = zero.m[10] = zero.m[15] = 0;
    expect_matrix_near(zero.inverse(), Mat4::identity(), 0);
}

TEST(Mat4Transpose, SwapsRowsAndColumns) {
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::identity(), Vec3::one());
    const Mat4 t = m.transpose();
    EXPECT_FLOAT_EQ(t(3, 0), 1);
    EXPECT_FLOAT_EQ(t(3, 2), 3);
    EXPECT_FLOAT_EQ(t(0, 3), 0);
}

// fov 90 and aspect 2: tan(45) = 1, so at distance d the view spans y in -d..d and x in
// -2d..2d. Depth: z_ndc = (a d + b) / d with a = (f + n) / (f - n), b = -2 f n / (f - n);
// n = 1, f = 9 give a = 1.25, b = -2.25.
TEST(Mat4Perspective, LooksDownPlusZ) {
    const Mat4 p = Mat4::perspective(90, 2, 1, 9);
    const std::vector<PointCase> cases = {
        {{0, 0, 1}, {0, 0, -1}},    // centre, near plane
        {{0, 0, 9}, {0, 0, 1}},     // centre, far plane
        {{0, 0, 3}, {0, 0, 0.5f}},  // 1.25 - 2.25 / 3
        {{0, 3, 3}, {0, 1, 0.5f}},  // top edge: y up
        {{6, 0, 3}, {1, 0, 0.5f}},  // right edge: x right
        {{-3, -1.5f, 3}, {-0.5f, -0.5f, 0.5f}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        expect_vec_near(p.multiply_point(c.input), c.expected);
    }
    // Without the divide, clip z is a d + b = 1.5 at d = 3.
    expect_vec_near(p.multiply_point3x4({0, 0, 3}), {0, 0, 1.5f});
    const engine::Vec4 clip = p.multiply({0, 0, 3, 1});
    EXPECT_FLOAT_EQ(clip.w, 3);
}

TEST(Mat4Orthographic, MapsTheBoxToTheCube) {
    const Mat4 o = Mat4::orthographic(-4, 4, -2, 2, 1, 11);
    expect_vec_near(o.multiply_point({-4, -2, 1}), {-1, -1, -1});
    expect_vec_near(o.multiply_point({4, 2, 11}), {1, 1, 1});
    expect_vec_near(o.multiply_point({2, 1, 6}), {0.5f, 0.5f, 0});
}

}  // namespace
