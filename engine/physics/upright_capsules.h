#pragma once

// Two upright capsules, one swept past the other, told apart in closed form; nothing outside
// engine/physics and its tests includes this.

#include <LinearMath/btVector3.h>

namespace engine {

// An upright capsule: its centre, its radius, and half the length of its core.
struct UprightCapsule {
    btVector3 centre;
    float radius = 0.0f;
    float half_segment = 0.0f;
};

// The least distance between the two capsules' surfaces (below zero where they overlap) with
// the mover anywhere along the motion: the least distance between the path of its centre and
// the core the two make together (the other's, lengthened by the mover's at both ends), less
// both radii.
float least_separation(const UprightCapsule& mover, const btVector3& motion,
                       const UprightCapsule& other);

// Whether Bullet's convex cast of the mover along the motion can be told to meet nothing of
// the other without asking it: the path keeps clear of it by more than the cast's touch, or at
// the start the mover stands beside it (not inside it) and leaves it, so that the cast gives up
// at once. Each with room beyond its bound that Bullet's own sums, which agree with these to
// about a micron, cannot cross: where the answer is near a bound, the cast is asked. A crowd's
// sweeps pass most of their neighbours so.
bool surely_misses(const UprightCapsule& mover, const btVector3& motion,
                   const UprightCapsule& other);

}  // namespace engine
