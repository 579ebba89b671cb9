#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using bulwark::testing::PhysicsTest;
using engine::Collider;
using engine::RaycastHit;
using engine::Vec3;

namespace {

class QueryTest : public PhysicsTest {
protected:
    // Three unit boxes on the z axis, created far to near, on layers 0, 3 and 8.
    void SetUp() override {
        far_box = &box("far", {0, 0, 15});
        near_box = &box("near", {0, 0, 5});
        mid_box = &box("mid", {0, 0, 10});
        near_box->object().set_layer(0);
        mid_box->object().set_layer(3);
        far_box->object().set_layer(8);
    }
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) const {
        std::vector<std::string> out;
        for (const auto& h : hits)
            out.push_back(h.object->name());
        return out;
    }
    std::vector<std::string> names(const std::vector<Collider*>& found) const {
        std::vector<std::string> out;
        for (const Collider* c : found)
            out.push_back(c->object().name());
        return out;
    }
    std::vector<std::string> ray_all(engine::LayerMask mask = engine::all_layers,
                                     engine::HitTriggers triggers = engine::HitTriggers::yes) {
        return names(physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100.0f, mask, triggers));
    }

    engine::BoxCollider* far_box = nullptr;
    engine::BoxCollider* near_box = nullptr;
    engine::BoxCollider* mid_box = nullptr;
};

TEST_F(QueryTest, RaycastGivesTheNearestHitWithPointNormalAndDistance) {
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_EQ(hit->object, &near_box->object());
    // The near box spans z 4.5..5.5: the ray enters its face at 4.5, facing back along -z.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

TEST_F(QueryTest, RaycastAllSortsNearestFirstWhateverTheCreationOrder) {
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"near", "mid", "far"}));
    auto hits = physics.raycast_all({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);
}

TEST_F(QueryTest, MaxDistanceEndsTheRay) {
    EXPECT_EQ(names(physics.raycast_all({0, 0, 0}, {0, 0, 1}, 10.0f)),
              (std::vector<std::string>{"near", "mid"}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, Vec3::zero()));
}

TEST_F(QueryTest, MaskSelectsLayers) {
    struct Case {
        engine::LayerMask mask;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {engine::all_layers, {"near", "mid", "far"}},
        {engine::layer_bit(0), {"near"}},
        {engine::layer_bit(3) | engine::layer_bit(8), {"mid", "far"}},
        {engine::every_layer_except(3), {"near", "far"}},
        {engine::layer_bit(-1), {}},
        {0u, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ray_all(c.mask), c.hits) << std::hex << c.mask;
    }
}

TEST_F(QueryTest, TriggersAreHitUnlessExcluded) {
    sphere("gate", {0, 0, 2}, 0.5f, true);
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"gate", "near", "mid", "far"}));
    EXPECT_EQ(ray_all(engine::all_layers, engine::HitTriggers::no),
              (std::vector<std::string>{"near", "mid", "far"}));
    EXPECT_EQ(
        physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::all_layers, engine::HitTriggers::no)
            ->object,
        &near_box->object());
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    step_by(fixed_dt);
    near_box->transform().set_position({5, 0, 5});
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"mid", "far"}));
    mid_box->transform().set_position({0, 0, 1});
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"mid", "far"}));
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 0.5f, 1e-3f);
}

TEST_F(QueryTest, ScaleAndCentreShapeTheCollider) {
    near_box->transform().set_local_scale({1, 1, 4});
    near_box->set_centre({0, 0, -0.5f});
    // Scaled to 4 units deep around z 5 - 2 (the centre scaled by 4): it spans z 1..5.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 1.0f, 1e-3f);
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    near_box->set_enabled(false);
    mid_box->object().set_active(false);
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"far"}));
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 7.5f}, 3.0f)), (std::vector<std::string>{}));
    near_box->set_enabled(true);
    mid_box->object().set_active(true);
    EXPECT_EQ(ray_all(), (std::vector<std::string>{"near", "mid", "far"}));
}

TEST_F(QueryTest, OverlapListsCollidersInCreationOrderTriggersIncluded) {
    auto& gate = sphere("gate", {0, 0, 7}, 0.5f, true);
    // Centre (0, 0, 7.5), radius 3: reaches z 4.5..10.5, touching the near box's far face
    // (5.5), the gate, and the mid box's near face (9.5); the far box (14.5) is out of reach.
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 7.5f}, 3.0f)),
              (std::vector<std::string>{"near", "mid", "gate"}));
    std::vector<Collider*> solids;
    physics.overlap_sphere({0, 0, 7.5f}, 3.0f, engine::all_layers, solids, engine::HitTriggers::no);
    EXPECT_EQ(names(solids), (std::vector<std::string>{"near", "mid"}));
    gate.object().set_layer(4);
    EXPECT_EQ(names(physics.overlap_sphere({0, 0, 7.5f}, 3.0f, engine::every_layer_except(4))),
              (std::vector<std::string>{"near", "mid"}));
}

// The buffer forms answer as the returning forms do, drop what the buffer held before and
// reuse its storage.
TEST_F(QueryTest, BufferQueriesReplaceTheBufferContents) {
    std::vector<Collider*> found{far_box, far_box, far_box, far_box};
    const Collider* const* storage = found.data();
    physics.overlap_sphere({0, 0, 7.5f}, 3.0f, engine::all_layers, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"near", "mid"}));
    EXPECT_EQ(found.data(), storage);
    physics.overlap_sphere({0, 0, 30.0f}, 1.0f, engine::all_layers, found);
    EXPECT_TRUE(found.empty());

    std::vector<RaycastHit> hits(5);
    physics.raycast_all({0, 0, 0}, {0, 0, 1}, 12.0f, engine::every_layer_except(0),
                        engine::HitTriggers::yes, hits);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"mid"}));
    physics.raycast_all({0, 0, 0}, {0, 0, -1}, 100.0f, engine::all_layers, engine::HitTriggers::yes,
                        hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(QueryTest, OverlapTestsTheExactShapeNotItsBounds) {
    // A sphere of radius 0.5 centred 0.8 past a corner of the near box along the diagonal
    // (0.46 on each axis): its bounds overlap the box's, but the shapes are 0.8 - 0.5 apart.
    Vec3 corner{0.5f, 0.5f, 5.5f};
    Vec3 off = Vec3{1, 1, 1}.normalized();
    EXPECT_TRUE(physics.overlap_sphere(corner + off * 0.8f, 0.5f).empty());
    EXPECT_EQ(physics.overlap_sphere(corner + off * 0.4f, 0.5f).size(), 1u);
}

TEST_F(QueryTest, MeshAndCapsuleCollidersAnswerQueries) {
    auto& ground = place("ground", {0, -1, 0});
    ground.add_component<engine::MeshCollider>(
        std::vector<Vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
        std::vector<int>{0, 2, 1, 0, 3, 2});
    place("zombie", {3, 0, 0}).add_component<engine::CapsuleCollider>(0.5f, 2.0f);
    auto down = physics.raycast({2, 5, 2}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object->name(), "ground");
    EXPECT_NEAR(down->distance, 6.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(down->normal.y), 1.0f, 1e-3f);
    // The capsule's core runs y -0.5..0.5 at x 3: a sphere at (1.8, 0, 0) of radius 0.75
    // lies 1.2 from the core, within the sum of the radii, 0.5 + 0.75.
    EXPECT_EQ(names(physics.overlap_sphere({1.8f, 0, 0}, 0.75f)),
              (std::vector<std::string>{"zombie"}));
    EXPECT_EQ(names(physics.overlap_sphere({0, -1.2f, 0}, 0.3f)),
              (std::vector<std::string>{"ground"}));
}

}  // namespace

namespace {

class QueryMovedTest : public bulwark::testing::PhysicsTest {};

// Queries sync the colliders whose transforms moved since the last query, whatever moved them:
// their own transform, an ancestor's, or being made and moved in one frame.
TEST_F(QueryMovedTest, QueriesSeeCollidersWhereverTheirTransformsWereMoved) {
    engine::SceneObject& rig = place("rig", {0, 0, 0});
    engine::SceneObject& part = rig.create_child("part");
    part.add_component<engine::BoxCollider>();
    auto& lone = box("lone", {0, 0, 5});
    step_by(fixed_dt);
    auto hit_at = [&](engine::Vec3 origin) {
        auto hit = physics.raycast(origin, {0, -1, 0}, 10);
        return hit ? hit->object->name() : std::string("none");
    };
    EXPECT_EQ(hit_at({0, 5, 0}), "part");
    rig.transform().set_position({3, 0, 0});  // the ancestor moves
    EXPECT_EQ(hit_at({0, 5, 0}), "none");
    EXPECT_EQ(hit_at({3, 5, 0}), "part");
    lone.transform().set_position({0, 0, -5});  // its own transform moves
    EXPECT_EQ(hit_at({0, 5, 5}), "none");
    EXPECT_EQ(hit_at({0, 5, -5}), "lone");
    auto& late = box("late", {7, 0, 0});  // made and moved before any step
    late.transform().set_position({9, 0, 0});
    EXPECT_EQ(hit_at({7, 5, 0}), "none");
    EXPECT_EQ(hit_at({9, 5, 0}), "late");
}

}  // namespace
