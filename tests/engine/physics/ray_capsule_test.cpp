#include <gtest/gtest.h>

#include <string>

#include "engine/physics/character_controller.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/ray_case.h"
#include "tests/support/case_name.h"

using bulwark::testing::PhysicsTest;
using engine::Quat;
using engine::Vec3;

namespace {

// A ray from start along dir over the length, against an upright capsule at the origin of
// radius 0.5 and height 3 (its core from y = -1 to 1): where it is met, or not at all.
using CapsuleRay = bulwark::testing::RayCase;

class RayCapsuleTest : public PhysicsTest, public ::testing::WithParamInterface<CapsuleRay> {};

TEST_P(RayCapsuleTest, EveryHitListsWhereTheRayMeetsTheCapsule) {
    const CapsuleRay& c = GetParam();
    place("pillar", Vec3::zero()).add_component<engine::CapsuleCollider>(0.5f, 3.0f);
    step_by(fixed_dt);
    bulwark::testing::expect_ray_case(physics, c);
}

// Grazing: Bullet's cast counts a ray that passes within a millimetre of the surface as
// touching it, so 0.5005 across is met (where it enters 0.501) and 0.502 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCapsuleTest,
    ::testing::Values(
        CapsuleRay{"through the side", {-3, 0.5f, 0}, {1, 0, 0}, 10, true, 2.5f, {-1, 0, 0}},
        CapsuleRay{"into the top cap", {-3, 1.3f, 0}, {1, 0, 0}, 10, true, 2.6f, {-0.8f, 0.6f, 0}},
        CapsuleRay{"along the axis from below", {0, -4, 0}, {0, 1, 0}, 10, true, 2.5f, {0, -1, 0}},
        CapsuleRay{"grazing within the touch",
                   {-3, 0, 0.5005f},
                   {1, 0, 0},
                   10,
                   true,
                   3.0f - 0.0223774f,
                   {-0.0223774f / 0.501f, 0, 0.5005f / 0.501f}},
        CapsuleRay{"passing beyond the touch", {-3, 0, 0.502f}, {1, 0, 0}, 10, false, 0, {}},
        CapsuleRay{"passing over the top", {-3, 1.6f, 0}, {1, 0, 0}, 10, false, 0, {}},
        CapsuleRay{"too short to reach", {-3, 0.5f, 0}, {1, 0, 0}, 2.4f, false, 0, {}},
        CapsuleRay{"capsule behind", {2, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        CapsuleRay{"starting inside, heading for the core",
                   {-0.3f, 0, 0},
                   {1, 0, 0},
                   10,
                   true,
                   0,
                   {-1, 0, 0}},
        CapsuleRay{"starting inside, heading away", {-0.3f, 0, 0}, {-1, 0, 0}, 10, false, 0, {}},
        CapsuleRay{"starting on the core", {0, 0.5f, 0}, {1, 0, 0}, 10, false, 0, {}}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

// A ray listing every hit meets a capsule as the nearest-hit ray does through Bullet's own
// cast, to within the cast's tolerance: on its side and caps, from every side, tilted with its
// object or kept upright as a controller's is.
TEST_F(PhysicsTest, CapsuleHitsAgreeWithBulletsCast) {
    auto& tilted = place("tilted", {0, 0, 0});
    tilted.transform().set_rotation(Quat::euler({0, 20, 30}));
    tilted.add_component<engine::CapsuleCollider>(0.4f, 2.0f, engine::Axis::x);
    auto& walker = place("walker", {0, 0, 6});
    walker.transform().set_rotation(Quat::euler({0, 0, 90}));
    walker.add_component<engine::CharacterController>(0.4f, 1.9f, Vec3(0, 0.5f, 0));
    step_by(fixed_dt);
    int hits = 0;
    for (const Vec3 target : {Vec3(0, 0, 0), Vec3(0, 0, 6), Vec3(0, 1.2f, 6)}) {
        for (float across : {-0.9f, -0.35f, -0.1f, 0.0f, 0.25f, 0.6f}) {
            for (float up : {-1.3f, -0.5f, 0.0f, 0.7f, 1.25f}) {
                for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(1, -0.3f, 0.2f), Vec3(-0.4f, 0.1f, 1)}) {
                    const Vec3 side = Vec3::cross(dir, Vec3(0, 1, 0)).normalized();
                    const Vec3 aim = target + side * across + Vec3(0, up, 0);
                    const Vec3 start = aim - dir.normalized() * 4.0f;
                    const std::string at = "across " + std::to_string(across) + ", up " +
                                           std::to_string(up) + " at z " + std::to_string(target.z);
                    hits +=
                        bulwark::testing::agrees_with_bullets_cast(physics, start, dir, 2e-2f, at);
                }
            }
        }
    }
    // Most rays are met, some miss: both sides of the surface were asked.
    EXPECT_GT(hits, 60);
    EXPECT_LT(hits, 3 * 6 * 5 * 3);
}

}  // namespace
