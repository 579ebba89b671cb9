#include "engine/random/random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace engine {

namespace {

constexpr std::uint64_t lcg_multiplier = 6364136223846793005ull;
constexpr std::uint64_t stream = 54u;
// The largest value of a 24-bit draw; dividing by it makes both 0 and 1 reachable.
constexpr float max_24_bit = 16777215.0f;
// The float just below 1, used to pull a point that rounding left outside the unit ball.
constexpr float just_below_one = 0.99999994f;

}  // namespace

Random::Random(std::uint32_t seed) {
    this->seed(seed);
}

void Random::seed(std::uint32_t seed) {
    m_state = 0u;
    m_increment = (stream << 1u) | 1u;
    next();
    m_state += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = m_state;
    m_state = old * lcg_multiplier + m_increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int Random::range(int a, int b) {
    const std::uint32_t draw = next();
    if (b <= a) {
        return a;
    }
    // The high word of draw * span is uniform over the span to within 2^-32.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const auto offset = static_cast<std::int64_t>((draw * span) >> 32u);
    return static_cast<int>(a + offset);
}

float Random::range(float a, float b) {
    const float t = value();
    // Weighted sum rather than a + (b - a) t: t = 1 then gives b exactly.
    const float v = a * (1.0f - t) + b * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Random::value() {
    return static_cast<float>(next() >> 8u) / max_24_bit;
}

Vec3 Random::inside_unit_sphere() {
    // Height uniform in [-1, 1] gives a uniform direction; the cube root of a uniform value
    // gives a radius uniform by volume.
    const float z = range(-1.0f, 1.0f);
    const float phi = value() * 2.0f * math::pi;
    const float radius = std::cbrt(value());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 p = Vec3(ring * std::cos(phi), ring * std::sin(phi), z) * radius;
    while (p.sqr_magnitude() > 1.0f) {
        p *= just_below_one;
    }
    return p;
}

Vec2 Random::inside_unit_circle() {
    const float phi = value() * 2.0f * math::pi;
    const float radius = std::sqrt(value());
    Vec2 p(radius * std::cos(phi), radius * std::sin(phi));
    while (p.sqr_magnitude() > 1.0f) {
        p *= just_below_one;
    }
    return p;
}

}  // namespace engine
