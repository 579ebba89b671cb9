#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/vec.h"
#include "engine/physics/physics_world.h"

namespace bulwark::testing {

// A ray from start along dir over the length, against one shape at the origin: where it is
// met (distance and normal), or not at all.
struct RayCase {
    const char* name;
    engine::Vec3 start, dir;
    float length;
    bool hits;
    float distance;
    engine::Vec3 normal;
};

// The ray that lists every hit meets the shape once, where the case says, or not at all.
inline void expect_ray_case(engine::PhysicsWorld& physics, const RayCase& c) {
    const auto hits = physics.raycast_all(c.start, c.dir, c.length);
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
    if (!c.hits) {
        return;
    }
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    const engine::Vec3 point = c.start + c.dir.normalized() * c.distance;
    EXPECT_NEAR((hits[0].point - point).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((hits[0].normal - c.normal).magnitude(), 0.0f, 1e-3f);
}

// The ray that lists every hit against the nearest-hit ray through Bullet's own cast, from
// start along dir over 8 m: both miss, or both meet the same collider, within a few millimetres
// (the cast stops within one of the surface, more along a slanting ray) and with normals within
// normal_tolerance. True when they meet it.
inline bool agrees_with_bullets_cast(engine::PhysicsWorld& physics, engine::Vec3 start,
                                     engine::Vec3 dir, float normal_tolerance,
                                     const std::string& at) {
    const auto all = physics.raycast_all(start, dir, 8.0f);
    const auto nearest = physics.raycast(start, dir, 8.0f);
    EXPECT_EQ(all.empty(), !nearest.has_value()) << at;
    if (all.empty() || !nearest) {
        return false;
    }
    EXPECT_EQ(all.front().collider, nearest->collider) << at;
    EXPECT_NEAR(all.front().distance, nearest->distance, 5e-3f) << at;
    EXPECT_NEAR((all.front().normal - nearest->normal).magnitude(), 0.0f, normal_tolerance) << at;
    return true;
}

}  // namespace bulwark::testing
