#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using engine::Random;

// A raw 32-bit draw as value() maps it: its top 24 bits over 2^24 - 1.
float unit_of(std::uint32_t raw) {
    return static_cast<float>(raw >> 8) / 16777215.0f;
}

// Reference outputs of PCG32 seeded with state 42 on stream 54, as its authors publish them.
TEST(RandomGolden, MatchesThePublishedGeneratorOutputs) {
    const std::vector<std::uint32_t> raw = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    Random random(42);
    for (std::uint32_t r : raw) {
        EXPECT_FLOAT_EQ(random.value(), unit_of(r));
    }
}

// Seed 1, worked out from the generator's definition with an independent big-integer
// calculation: raw draws 0x9b6bdda9, 0x0c31fc48, 0xce97f8ef, 0x822c03d4.
// value(): 0x9b6bdd = 10185693, / 16777215 = 0.607115.
// range(0, 100): high word of raw * 100, i.e. floor(raw / 2^32 * 100):
//   0x0c31fc48 / 2^32 = 0.0476 -> 4, 0xce97f8ef / 2^32 = 0.8070 -> 80.
// range(-1, 1) as a float: -1 + 2 * 0x822c03 / 16777215 = -1 + 2 * 0.508484 = 0.016968.
TEST(RandomGolden, SeedOne) {
    Random random(1);
    EXPECT_NEAR(random.value(), 0.607115f, 1e-6f);
    EXPECT_EQ(random.range(0, 100), 4);
    EXPECT_EQ(random.range(0, 100), 80);
    EXPECT_NEAR(random.range(-1.0f, 1.0f), 0.016968f, 1e-6f);
}

std::vector<float> values(Random& random, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.value());
    }
    return out;
}

TEST(RandomSeed, SameSeedSameSequence) {
    Random a(7);
    Random b(7);
    EXPECT_EQ(values(a, 50), values(b, 50));
    Random c(8);
    Random d(7);
    EXPECT_NE(values(c, 50), values(d, 50));
    // Reseeding restarts the sequence.
    Random e(7);
    values(e, 13);
    e.seed(7);
    Random f(7);
    EXPECT_EQ(values(e, 50), values(f, 50));
    Random zero;
    Random explicit_zero(0);
    EXPECT_EQ(values(zero, 10), values(explicit_zero, 10));
}

TEST(RandomDraws, EveryCallTakesAFixedNumberOfDraws) {
    // One draw for each range and value call, even an empty range; two for a circle point,
    // three for a sphere point. Skipping that many values lines two generators up.
    struct Case {
        const char* name;
        void (*call)(Random&);
        int draws;
    };
    const std::vector<Case> cases = {
        {"empty int range", [](Random& r) { r.range(5, 5); }, 1},
        {"reversed int range", [](Random& r) { r.range(5, 2); }, 1},
        {"int range", [](Random& r) { r.range(0, 1000); }, 1},
        {"empty float range", [](Random& r) { r.range(2.0f, 2.0f); }, 1},
        {"circle", [](Random& r) { r.inside_unit_circle(); }, 2},
        {"sphere", [](Random& r) { r.inside_unit_sphere(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random called(99);
        Random skipped(99);
        c.call(called);
        values(skipped, c.draws);
        EXPECT_EQ(values(called, 5), values(skipped, 5));
    }
}

TEST(RandomRange, IntegersInHalfOpenRange) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 1), 4);
    for (int i = 0; i < 100; ++i) {
        const int wide = random.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(wide, 2147483647);
    }
}

// Seeds whose first draw has its top 24 bits all clear (0x00000089) or all set (0xffffff25),
// found by running the generator's definition over the seeds in an independent big-integer
// calculation. range(0, 3) of 0xffffff25 is floor(3 * 0.99999998) = 2.
constexpr std::uint32_t seed_lowest_draw = 7926344u;
constexpr std::uint32_t seed_highest_draw = 72881006u;

TEST(RandomRange, BothEndsAreReachable) {
    struct Case {
        std::uint32_t seed;
        float value;
        float forward_range;   // range(-1, 2)
        float reversed_range;  // range(2, -1)
        int last_int;          // range(0, 3)
    };
    const std::vector<Case> cases = {
        {seed_lowest_draw, 0.0f, -1.0f, 2.0f, 0},
        {seed_highest_draw, 1.0f, 2.0f, -1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(Random(c.seed).value(), c.value);
        EXPECT_EQ(Random(c.seed).range(-1.0f, 2.0f), c.forward_range);
        EXPECT_EQ(Random(c.seed).range(2.0f, -1.0f), c.reversed_range);
        EXPECT_EQ(Random(c.seed).range(0, 3), c.last_int);
    }
}

TEST(RandomRange, FloatsStayInsideEitherOrder) {
    Random random(5);
    for (int i = 0; i < 20000; ++i) {
        const float forward = random.range(0.1f, 0.7f);
        ASSERT_GE(forward, 0.1f);
        ASSERT_LE(forward, 0.7f);
        const float reversed = random.range(2.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
}

TEST(RandomValue, StaysInZeroToOne) {
    Random random(11);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomBall, PointsFillTheUnitBall) {
    Random random(13);
    const int count = 20000;
    int inner = 0;
    float sum[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 p = random.inside_unit_sphere();
        ASSERT_LE(p.sqr_magnitude(), 1.0f);
        inner += p.sqr_magnitude() <= 0.25f ? 1 : 0;
        sum[0] += p.x;
        sum[1] += p.y;
        sum[2] += p.z;
    }
    // Uniform by volume: radius 1/2 holds 1/8 of the points (2500, sd about 47).
    EXPECT_NEAR(inner, count / 8, 250);
    for (float s : sum) {
        EXPECT_NEAR(s / count, 0.0f, 0.02f);
    }
}

TEST(RandomDisc, PointsFillTheUnitDisc) {
    Random random(17);
    const int count = 20000;
    int inner = 0;
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 p = random.inside_unit_circle();
        ASSERT_LE(p.sqr_magnitude(), 1.0f);
        inner += p.sqr_magnitude() <= 0.25f ? 1 : 0;
    }
    // Uniform by area: radius 1/2 holds 1/4 of the points (5000, sd about 61).
    EXPECT_NEAR(inner, count / 4, 400);
}

}  // namespace
