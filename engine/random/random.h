#pragma once

#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

// A seedable generator whose results depend only on the seed and the calls made, never on the
// standard library. Underneath is PCG32 (XSH RR output over a 64-bit LCG) on stream 54,
// seeded as its reference seeding does: state 0, one step, add the seed, one step.
//
// Draws per call are fixed: range() and value() take one 32-bit draw each (also when the
// range is empty), inside_unit_circle() two and inside_unit_sphere() three.
class Random {
public:
    explicit Random(std::uint32_t seed = 0);

    void seed(std::uint32_t seed);

    // Uniform in [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform between a and b, both ends included, in either order.
    float range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in the unit ball (length at most 1).
    Vec3 inside_unit_sphere();
    // Uniform in the unit disc (length at most 1).
    Vec2 inside_unit_circle();

private:
    std::uint32_t next();

    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};

}  // namespace engine
