#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/math/math_expect.h"

namespace {

using bulwark::testing::expect_same_rotation;
using bulwark::testing::expect_vec_near;
using bulwark::testing::quat_about;
using engine::Quat;
using engine::Vec3;

const Vec3 right = Vec3::right();
const Vec3 left = Vec3::left();
const Vec3 up = Vec3::up();
const Vec3 down = Vec3::down();
const Vec3 forward = Vec3::forward();
const Vec3 back = Vec3::back();

struct EulerCase {
    Vec3 angles;
    Vec3 input;
    Vec3 expected;
};

// Rotation matrices about each axis, with c = cos, s = sin:
//   about y: (x, y, z) -> ( c x + s z, y, -s x + c z)
//   about x: (x, y, z) -> ( x, c y - s z, s y + c z)
//   about z: (x, y, z) -> ( c x - s y, s x + c y, z)
// Combined cases apply z, then x, then y; each would land elsewhere in another order.
TEST(QuatEuler, TurnsAboutZThenXThenY) {
    const std::vector<EulerCase> cases = {
        {{0, 90, 0}, forward, right},   // y: (0,0,1) -> (s, 0, c)
        {{0, 90, 0}, right, back},      // y: (1,0,0) -> (c, 0, -s)
        {{0, 180, 0}, forward, back},   //
        {{90, 0, 0}, up, forward},      // x: (0,1,0) -> (0, c, s)
        {{90, 0, 0}, forward, down},    // x: (0,0,1) -> (0, -s, c)
        {{0, 0, 90}, right, up},        // z: (1,0,0) -> (c, s, 0)
        {{0, 0, 90}, up, left},         // z: (0,1,0) -> (-s, c, 0)
        {{-90, 0, 0}, forward, up},     // x by -90: (0, -s, c) = (0, 1, 0)
        {{90, 90, 0}, forward, down},   // x: forward -> down; y keeps down
        {{90, 90, 0}, up, right},       // x: up -> forward; y: forward -> right
        {{90, 90, 0}, right, back},     // x keeps right; y: right -> back
        {{90, 0, 90}, right, forward},  // z: right -> up; x: up -> forward
        {{0, 90, 90}, up, forward},     // z: up -> left; y: left -> (-c, 0, s) = forward
        {{0, 90, 90}, right, up},       // z: right -> up; y keeps up
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler(" << c.angles.x << ", " << c.angles.y << ", " << c.angles.z << ")");
        expect_vec_near(Quat::euler(c.angles) * c.input, c.expected);
    }
}

TEST(QuatEuler, SingleAxisMatchesTheQuaternionFormula) {
    // q = (axis sin(a/2), cos(a/2)); 90 about up rotates forward onto right.
    expect_same_rotation(Quat::euler(0, 90, 0), Quat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    expect_same_rotation(Quat::angle_axis(90, up), Quat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    expect_same_rotation(Quat::angle_axis(60, Vec3(0, 0, 5)), Quat(0, 0, 0.5f, std::sqrt(0.75f)));
    expect_same_rotation(Quat::angle_axis(60, Vec3::zero()), Quat::identity());
}

TEST(QuatCompose, ProductAppliesRightOperandFirst) {
    const Quat about_x = Quat::angle_axis(90, right);
    const Quat about_y = Quat::angle_axis(90, up);
    // Right operand first: up -> forward (x), then forward -> right (y).
    expect_vec_near((about_y * about_x) * up, right);
    // The other order: up stays up under y, then up -> forward under x.
    expect_vec_near((about_x * about_y) * up, forward);
    expect_vec_near(about_y.inverse() * right, forward);
}

struct EulerAnglesCase {
    Vec3 input;
    Vec3 expected;
};

float wrapped_difference(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
}

// Expected values: each input angle brought into 0..360 by adding or subtracting 360. At
// x = +90 only y - z is defined, at x = -90 only y + z (the y and z axes coincide), and the
// decomposition then reports z = 0 with the whole turn in y.
TEST(QuatEulerAngles, ComeBackInZeroTo360) {
    const std::vector<EulerAnglesCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -20}, {10, 10, 340}},
        {{0, 180, 0}, {0, 180, 0}},
        {{-89, 1, 359}, {271, 1, 359}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 200, 0}, {270, 200, 0}},
        {{90, 30, 40}, {90, 350, 0}},   // y - z = -10
        {{-90, 30, 40}, {270, 70, 0}},  // y + z = 70
        // -1e-5 + 360 rounds to 360 (float spacing there is 3e-5), which must read as 0.
        {{0, 0, -1e-5f}, {0, 0, 0}},
    };
    for (const EulerAnglesCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")");
        const Vec3 angles = Quat::euler(c.input).euler_angles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
            EXPECT_LT(wrapped_difference(angles[i], c.expected[i]), 2e-3f) << "axis " << i;
        }
    }
}

TEST(QuatEulerAngles, RebuildTheSameRotation) {
    // Pitches beyond 90 come back as a different triple, but the same rotation.
    const std::vector<Vec3> inputs = {
        {120, 10, 20}, {-150, 80, -170}, {45, -135, 270}, {89.9f, 10, 20}, {0, 0, -0.001f}};
    for (const Vec3& input : inputs) {
        const Quat q = Quat::euler(input);
        expect_same_rotation(Quat::euler(q.euler_angles()), q);
    }
}

struct FromToCase {
    const char* name;
    Vec3 from;
    Vec3 to;
    Quat expected;
};

TEST(QuatFromTo, ShortestRotation) {
    const std::vector<FromToCase> cases = {
        {"parallel", right, {2, 0, 0}, Quat::identity()},
        {"zero from", Vec3::zero(), right, Quat::identity()},
        {"zero to", right, Vec3::zero(), Quat::identity()},
        // cross(forward, right) = up, 90 degrees.
        {"90 degrees", forward, right, quat_about(up, 90)},
        // cross((1,1,0), (0,1,0)) = (0,0,1), 45 degrees apart; lengths do not matter.
        {"45 degrees", {3, 3, 0}, {0, 0.5f, 0}, quat_about(forward, 45)},
        // Opposite: a half turn about cross(from, right)...
        {"opposite forward", forward, back, Quat(0, 1, 0, 0)},
        {"opposite up", up, {0, -4, 0}, Quat(0, 0, -1, 0)},
        // ...or about cross(from, up) when from lies along x.
        {"opposite right", right, left, Quat(0, 0, 1, 0)},
    };
    for (const FromToCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = Quat::from_to_rotation(c.from, c.to);
        expect_same_rotation(q, c.expected);
        if (c.from.sqr_magnitude() > 0 && c.to.sqr_magnitude() > 0) {
            expect_vec_near(q * (c.from * (1.0f / c.from.magnitude())),
                            c.to * (1.0f / c.to.magnitude()));
        }
    }
}

struct LookCase {
    const char* name;
    Vec3 forward;
    Vec3 up;
    Quat expected;
};

TEST(QuatLookRotation, ForwardAlongZUpAlongY) {
    const std::vector<LookCase> cases = {
        {"identity", forward, up, Quat::identity()},
        {"zero forward", Vec3::zero(), up, Quat::identity()},
        {"turned right", {5, 0, 0}, up, quat_about(up, 90)},
        {"diagonal", {1, 0, 1}, up, quat_about(up, 45)},
        // up leans forward; the nearest up perpendicular to forward is still y.
        {"leaning up", forward, {0, 1, 1}, Quat::identity()},
        // Rolled: about z by -90, up (0,1,0) -> (-s, c, 0) = (1, 0, 0).
        {"rolled", forward, right, quat_about(forward, -90)},
        // Half turns, one about each axis (each maps the basis to itself up to signs).
        {"behind", back, up, Quat(0, 1, 0, 0)},
        {"behind upside down", back, down, Quat(1, 0, 0, 0)},
        {"upside down", forward, down, Quat(0, 0, 1, 0)},
        // Parallel to up: the shortest turn from forward, about cross(forward, dir).
        {"straight up", up, up, quat_about(left, 90)},
        {"straight down", down, up, quat_about(right, 90)},
        {"zero up", right, Vec3::zero(), quat_about(up, 90)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same_rotation(Quat::look_rotation(c.forward, c.up), c.expected);
    }
}

struct TowardsCase {
    float max_degrees;
    float expected_degrees;
};

TEST(QuatRotateTowards, TurnsAtMostMaxDegrees) {
    const Quat target = quat_about(up, 90);
    const std::vector<TowardsCase> cases = {
        {0, 0}, {30, 30}, {89, 89}, {90, 90}, {200, 90}, {-30, -30},
    };
    for (const TowardsCase& c : cases) {
        SCOPED_TRACE(c.max_degrees);
        const Quat q = Quat::rotate_towards(Quat::identity(), target, c.max_degrees);
        expect_same_rotation(q, quat_about(up, c.expected_degrees));
    }
    expect_same_rotation(Quat::rotate_towards(target, target, 10), target);
}

struct LerpCase {
    float t;
    float expected_degrees;
};

TEST(QuatLerp, ClampsAndNormalises) {
    const Quat target = quat_about(up, 90);
    // Halfway with equal weights is exactly the half turn; t clamps to 0..1.
    const std::vector<LerpCase> cases = {{-1, 0}, {0, 0}, {0.5f, 45}, {1, 90}, {2, 90}};
    for (const LerpCase& c : cases) {
        SCOPED_TRACE(c.t);
        const Quat q = Quat::lerp(Quat::identity(), target, c.t);
        expect_same_rotation(q, quat_about(up, c.expected_degrees));
        EXPECT_NEAR(Quat::dot(q, q), 1.0f, 1e-6f);
    }
}

TEST(QuatLerp, TakesTheShorterWay) {
    const Quat target = quat_about(up, 90);
    const Quat negated(-target.x, -target.y, -target.z, -target.w);
    // Without negating, the sum (0, -s45, 0, 1 - c45) would be the 135 degree turn the other
    // way.
    expect_same_rotation(Quat::lerp(Quat::identity(), negated, 0.5f), quat_about(up, 45));
    expect_same_rotation(Quat::slerp(Quat::identity(), negated, 0.5f), quat_about(up, 45));
}

TEST(QuatSlerp, ConstantAngularSpeedAndClamps) {
    const Quat target = quat_about(up, 90);
    // A third of the way is 30 degrees; a normalised lerp would give about 29.3.
    expect_same_rotation(Quat::slerp(Quat::identity(), target, 1.0f / 3.0f), quat_about(up, 30),
                         1e-6f);
    expect_same_rotation(Quat::slerp(Quat::identity(), target, 3), target);
    expect_same_rotation(Quat::slerp(Quat::identity(), target, -3), Quat::identity());
    expect_same_rotation(Quat::slerp_unclamped(Quat::identity(), target, 2), quat_about(up, 180));
}

struct AngleCase {
    Quat a;
    Quat b;
    float expected;
};

TEST(QuatAngle, ZeroTo180) {
    const Quat id = Quat::identity();
    const std::vector<AngleCase> cases = {
        {id, id, 0},
        {id, Quat(0, 0, 0, -1), 0},
        {id, quat_about(up, 90), 90},
        {quat_about(right, 10), quat_about(right, 70), 60},
        {id, quat_about(up, 270), 90},  // 270 one way is 90 the other
        {id, quat_about(forward, 180), 180},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(Quat::angle(c.a, c.b), c.expected, 1e-3f);
    }
}

struct QuatEqualCase {
    Quat a;
    Quat b;
    bool equal;
};

// Equal when |dot| > 0.999999. For a turn by a against the identity, dot = cos(a/2):
// a = 0.1 degree gives 1 - 3.8e-7 (equal), a = 0.2 degree gives 1 - 1.5e-6 (not).
TEST(QuatEquality, DotThreshold) {
    const Quat id = Quat::identity();
    const std::vector<QuatEqualCase> cases = {
        {id, id, true},
        {id, Quat(0, 0, 0, -1), true},
        {id, quat_about(up, 0.1f), true},
        {id, quat_about(up, 0.2f), false},
        {quat_about(right, 30), quat_about(right, 30.1f), true},
        {quat_about(right, 30), quat_about(right, 30.2f), false},
    };
    for (const QuatEqualCase& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << ", " << c.b.y << ", " << c.b.w;
    }
}

TEST(QuatAngleAxis, RoundTrip) {
    float angle = 0;
    Vec3 axis;
    quat_about(Vec3(0, 0.6f, 0.8f), 120).to_angle_axis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-4f);
    expect_vec_near(axis, {0, 0.6f, 0.8f});
    Quat::identity().to_angle_axis(angle, axis);
    EXPECT_EQ(angle, 0);
    expect_vec_near(axis, right);
}

}  // namespace
