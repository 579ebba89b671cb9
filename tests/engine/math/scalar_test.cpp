/*
 * Checks the scalar float helpers in engine::math against results worked out by hand. Functions of
 * two floats run through one shared table helper, while those with other signatures are called
 * directly or loop over their own small tables. The cases cluster at the edges: negative input,
 * exact multiples of the length, the 360 degree seam, equal endpoints and factors outside 0..1.
 * The tests share no state and can run in any order.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

namespace math = engine::math;

struct BinaryCase {
    float a;
    float b;
    float expected;
};

// Takes a plain function pointer, so a row is just two arguments and a result. A mismatch is
// reported from this one line, so the message prints the arguments to identify the row; the
// remaining rows still run.
void expect_table(float (*function)(float, float), const std::vector<BinaryCase>& cases) {
    for (const BinaryCase& c : cases) {
        EXPECT_FLOAT_EQ(function(c.a, c.b), c.expected) << "(" << c.a << ", " << c.b << ")";
    }
}

// The quotient is cut towards zero: -7 = -2 * 3 - 1 leaves -1, and the sign of the divisor has no
// effect.
TEST(ScalarRemainder, KeepsTheSignOfTheDividend) {
    expect_table(math::remainder, {
                                      {7, 3, 1},
                                      {-7, 3, -1},
                                      {7, -3, 1},
                                      {-7, -3, -1},
                                      {5.5f, 2, 1.5f},
                                      {-5.5f, 2, -1.5f},
                                      {6, 3, 0},
                                  });
}

TEST(ScalarRepeat, WrapsIntoZeroToLength) {
    expect_table(math::repeat, {
                                   {7, 3, 1},
                                   {-1, 3, 2},
                                   {-7, 3, 2},
                                   {3, 3, 0},
                                   {-0.5f, 360, 359.5f},
                                   // 360 - 1e-6 rounds to 360 (spacing there is 3e-5): wraps to 0.
                                   {-1e-6f, 360, 0},
                               });
}

// The pattern repeats every 2 * length. With length 2, 3 folds back to 4 - 3 = 1, and -1 wraps to
// 3, which also folds to 1.
TEST(ScalarPingPong, BouncesBetweenZeroAndLength) {
    expect_table(math::ping_pong, {{1, 2, 1}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}});
}

// The result is second minus first, brought into -180..180 with a half turn reported as +180: 350
// - 10 = 340 becomes -20.
TEST(ScalarDeltaAngle, ShortestSignedDifference) {
    expect_table(math::delta_angle, {
                                        {10, 350, -20},
                                        {350, 10, 20},
                                        {0, 180, 180},
                                        {0, 190, -170},
                                        {-720, 45, 45},
                                    });
}

TEST(ScalarSign, ZeroCountsAsPositive) {
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 1}, {-0.0f, 1}, {2.5f, 1}, {-3, -1}, {-1e-30f, -1}};
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(math::sign(v), expected) << v;
    }
}

struct LerpCase {
    float t;
    float expected;
};

TEST(ScalarLerp, ClampsFactor) {
    const std::vector<LerpCase> cases = {{-1, 10}, {0, 10}, {0.25f, 12.5f}, {1, 20}, {3, 20}};
    for (const LerpCase& c : cases) {
        EXPECT_FLOAT_EQ(math::lerp(10, 20, c.t), c.expected) << c.t;
    }
    EXPECT_FLOAT_EQ(math::lerp_unclamped(10, 20, 3), 40);
    EXPECT_FLOAT_EQ(math::inverse_lerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(math::inverse_lerp(10, 20, 30), 1);
    // Equal endpoints would divide by zero, so the expected result is 0.
    EXPECT_FLOAT_EQ(math::inverse_lerp(5, 5, 7), 0);
    // The turn is +20, half of it is 10, and 350 + 10 stays 360 instead of wrapping to 0.
    EXPECT_FLOAT_EQ(math::lerp_angle(350, 10, 0.5f), 360);
}

TEST(ScalarMoveTowards, StopsAtTarget) {
    EXPECT_FLOAT_EQ(math::move_towards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(math::move_towards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(math::move_towards(0, 2, 3), 2);
    // 350 -> 10 is +20 through 360.
    EXPECT_FLOAT_EQ(math::move_towards_angle(350, 10, 5), 355);
    // A step of 30 exceeds the gap of 20, so the target comes back as given, 10 and not 370.
    EXPECT_FLOAT_EQ(math::move_towards_angle(350, 10, 30), 10);
}

TEST(ScalarClamp, BothOverloads) {
    EXPECT_FLOAT_EQ(math::clamp(-2.0f, 0.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(math::clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(math::clamp(7, 0, 5), 5);
    EXPECT_EQ(math::clamp(-7, 0, 5), 0);
    EXPECT_FLOAT_EQ(math::clamp01(1.5f), 1);
    // 3t^2 - 2t^3 at t = 0.25 is 0.15625.
    EXPECT_FLOAT_EQ(math::smooth_step(0, 10, 0.25f), 1.5625f);
}

TEST(ScalarApproximately, RelativeTolerance) {
    EXPECT_TRUE(math::approximately(1000000, 1000000.5f));
    EXPECT_FALSE(math::approximately(1, 1.001f));
    // A purely relative tolerance would be zero here.
    EXPECT_TRUE(math::approximately(0, 0));
}

}  // namespace
