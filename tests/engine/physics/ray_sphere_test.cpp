#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

using bulwark::testing::PhysicsTest;
using engine::Vec3;

namespace {

// A ray along +x from (x, y, 0) over the length, against a unit sphere trigger at the origin:
// hits where it enters (distance), or none.
struct SphereRay {
    const char* name;
    float x, y, length;
    bool hits;
    float distance;
};

class RaySphereTest : public PhysicsTest, public ::testing::WithParamInterface<SphereRay> {};

TEST_P(RaySphereTest, EveryHitListsWhereTheRayEntersTheSphere) {
    const SphereRay& c = GetParam();
    sphere("ball", {0, 0, 0}, 1.0f, true);
    step_by(fixed_dt);
    const auto hits = physics.raycast_all({c.x, c.y, 0}, {1, 0, 0}, c.length);
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
    if (!c.hits) {
        return;
    }
    const float entry_x = -std::sqrt(1.0f - c.y * c.y);
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, entry_x, 1e-4f);
    EXPECT_NEAR(hits[0].point.y, c.y, 1e-5f);
    // The normal points out of the centre through the point.
    EXPECT_NEAR(hits[0].normal.x, entry_x, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, c.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaySphereTest,
    ::testing::Values(SphereRay{"through the centre", -3, 0, 10, true, 2.0f},
                      SphereRay{"off the centre", -3, 0.3f, 2.5f, true, 3.0f - 0.953939f},
                      SphereRay{"near the edge", -3, 0.999f, 10, true, 3.0f - 0.044710f},
                      SphereRay{"too short to reach", -3, 0.3f, 2.0f, false, 0},
                      SphereRay{"passing above", -3, 1.01f, 10, false, 0},
                      SphereRay{"starting inside", 0.5f, 0, 10, false, 0},
                      SphereRay{"sphere behind", 2, 0, 10, false, 0}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

// The sphere's hit sorts among the other colliders' by distance, and a nearest-hit ray sees the
// same point.
TEST_F(PhysicsTest, SphereHitSortsWithTheOthersAndMatchesTheNearestRay) {
    sphere("ball", {0, 0, 0}, 1.0f, true);
    box("near", {-2, 0, 0}, {0.5f, 2, 2});
    box("far", {3, 0, 0});
    step_by(fixed_dt);
    const auto hits = physics.raycast_all({-5, 0, 0}, {1, 0, 0}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name(), "near");
    EXPECT_EQ(hits[1].object->name(), "ball");
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-4f);
    EXPECT_EQ(hits[2].object->name(), "far");
    const auto nearest = physics.raycast({-1.5f, 0.3f, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->object->name(), "ball");
    EXPECT_NEAR(nearest->distance, 1.5f - 0.953939f, 1e-2f);
}

}  // namespace
