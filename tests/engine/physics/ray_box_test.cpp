#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/ray_case.h"
#include "tests/support/case_name.h"

using bulwark::testing::PhysicsTest;
using engine::Quat;
using engine::Vec3;

namespace {

// A ray from start along dir over the length, against a box 2 m across at the origin: where it
// is met, or not at all. Bullet keeps a margin of 4 cm inside the box and rounds its edges and
// corners by it, so the box it meets is the cube 1.92 m across grown by 4 cm.
using BoxRay = bulwark::testing::RayCase;

class RayBoxTest : public PhysicsTest, public ::testing::WithParamInterface<BoxRay> {};

TEST_P(RayBoxTest, EveryHitListsWhereTheRayMeetsTheBox) {
    const BoxRay& c = GetParam();
    place("crate", Vec3::zero()).add_component<engine::BoxCollider>(Vec3(2, 2, 2));
    step_by(fixed_dt);
    bulwark::testing::expect_ray_case(physics, c);
}

// Over the edge along z at (0.96, 0.96): 3 cm up and 2 cm out lies 3.6 cm from it, within the
// rounding, which it enters 1.732 cm before the edge; 3 cm and 3 cm lies 4.24 cm from it,
// outside the rounding, though inside the square box.
const float kEdgeIn = std::sqrt(0.04f * 0.04f - 0.03f * 0.03f - 0.02f * 0.02f);
const float kDiagonal = std::sqrt(3.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTest,
    ::testing::Values(
        BoxRay{"through a face", {-3, 0.5f, 0.2f}, {1, 0, 0}, 10, true, 2.0f, {-1, 0, 0}},
        BoxRay{"into the rounded edge",
               {0.99f, 0.98f, -3},
               {0, 0, 1},
               10,
               true,
               3.0f - 0.96f - kEdgeIn,
               {0.03f / 0.04f, 0.02f / 0.04f, -kEdgeIn / 0.04f}},
        BoxRay{"past the rounded edge", {0.99f, 0.99f, -3}, {0, 0, 1}, 10, false, 0, {}},
        BoxRay{"into a rounded corner",
               {-3, -3, -3},
               {1, 1, 1},
               10,
               true,
               2.04f * kDiagonal - 0.04f,
               Vec3(-1, -1, -1) / kDiagonal},
        BoxRay{"passing over the top", {-3, 1.002f, 0}, {1, 0, 0}, 10, false, 0, {}},
        BoxRay{"too short to reach", {-3, 0.5f, 0}, {1, 0, 0}, 1.9f, false, 0, {}},
        BoxRay{"box behind", {2, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        BoxRay{"starting in the margin, heading in",
               {-0.98f, 0, 0},
               {1, 0, 0},
               10,
               true,
               0,
               {-1, 0, 0}},
        BoxRay{"starting in the margin, heading out", {-0.98f, 0, 0}, {-1, 0, 0}, 10, false, 0, {}},
        BoxRay{"starting deep inside", {0.2f, 0.1f, 0}, {1, 0, 0}, 10, false, 0, {}}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

// A ray listing every hit meets a box as the nearest-hit ray does through Bullet's own cast,
// to within the cast's tolerance: on its faces, edges and corners, from every side, turned and
// offset with its object.
TEST_F(PhysicsTest, BoxHitsAgreeWithBulletsCast) {
    auto& turned = place("turned", {0, 0, 0});
    turned.transform().set_rotation(Quat::euler({10, 35, -20}));
    turned.add_component<engine::BoxCollider>(Vec3(1.5f, 0.8f, 2.4f), Vec3(0.1f, 0.2f, 0));
    step_by(fixed_dt);
    int hits = 0;
    for (float across : {-0.95f, -0.74f, -0.5f, 0.0f, 0.3f, 0.71f, 0.9f, 1.3f}) {
        for (float up : {-0.6f, -0.41f, -0.2f, 0.0f, 0.25f, 0.55f, 0.62f}) {
            for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(1, -0.3f, 0.2f), Vec3(-0.4f, 0.1f, 1),
                                   Vec3(0.3f, -1, 0.2f)}) {
                const Vec3 side = Vec3::cross(dir, Vec3(0, 1, 0)).normalized();
                const Vec3 lift = side == Vec3::zero() ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
                const Vec3 aim = (side == Vec3::zero() ? Vec3(1, 0, 0) : side) * across + lift * up;
                const Vec3 start = aim - dir.normalized() * 4.0f;
                const std::string at = "across " + std::to_string(across) + ", up " +
                                       std::to_string(up) + ", dir x " + std::to_string(dir.x);
                // On a rounded edge, whose radius is only the margin, the cast's millimetre
                // turns the normal by up to some 3 degrees.
                hits += bulwark::testing::agrees_with_bullets_cast(physics, start, dir, 5e-2f, at);
            }
        }
    }
    // Most rays are met, some miss: both sides of the surface were asked.
    EXPECT_GT(hits, 80);
    EXPECT_LT(hits, 8 * 7 * 4);
}

}  // namespace
