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

namespace {

engine::MeshCollider& quad(engine::SceneObject& o) {
    return o.add_component<engine::MeshCollider>(
        std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
        std::vector<int>{0, 2, 1, 0, 3, 2});
}

void hold_still(engine::SceneObject& o) {
    o.add_component<engine::Rigidbody>().set_kinematic(true);
}

// An overlap that leaves triggers out does not walk Bullet's broad phase: it looks among the
// solids, the bodies and the controllers, each kept apart from it.
class QuerySolidsTest : public bulwark::testing::PhysicsTest {
protected:
    std::vector<std::string> solids_at(Vec3 centre, float radius,
                                       engine::LayerMask mask = engine::all_layers) {
        std::vector<Collider*> found;
        physics.overlap_sphere(centre, radius, mask, found, engine::HitTriggers::no);
        std::vector<std::string> out;
        for (const Collider* c : found)
            out.push_back(c->object().name());
        return out;
    }
};

// Each kind of solid shares its spot with a trigger (a reach sphere), is found where it was
// moved to since the last step, on its layer only, and no longer once switched off.
TEST_F(QuerySolidsTest, EachKindOfSolidIsFoundBesideATriggerWhereverItNowStands) {
    struct Case {
        const char* name;
        Collider& (*make)(engine::SceneObject&);
    };
    const Case cases[] = {
        {"box",
         [](engine::SceneObject& o) -> Collider& {
             return o.add_component<engine::BoxCollider>();
         }},
        {"body part",
         [](engine::SceneObject& o) -> Collider& {
             auto& part = o.add_component<engine::BoxCollider>();
             hold_still(o);
             return part;
         }},
        {"controller",
         [](engine::SceneObject& o) -> Collider& {
             return o.add_component<engine::CharacterController>(0.5f, 2.0f);
         }},
        {"controller on a body",
         [](engine::SceneObject& o) -> Collider& {
             auto& controller = o.add_component<engine::CharacterController>(0.5f, 2.0f);
             hold_still(o);
             return controller;
         }},
        {"mesh", [](engine::SceneObject& o) -> Collider& { return quad(o); }},
        {"mesh on a body",
         [](engine::SceneObject& o) -> Collider& {
             auto& mesh = quad(o);
             hold_still(o);
             return mesh;
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        const Vec3 spot{x, 0, 0};
        const Vec3 moved{x, 0, 4};
        sphere("reach", spot, 1.0f, true);
        engine::SceneObject& o = place(c.name, spot);
        o.set_layer(5);
        Collider& solid = c.make(o);
        step_by(fixed_dt);
        EXPECT_EQ(solids_at(spot, 0.2f), (std::vector<std::string>{c.name}));
        EXPECT_EQ(solids_at(spot, 0.2f, engine::every_layer_except(5)),
                  (std::vector<std::string>{}));
        o.transform().set_position(moved);
        EXPECT_EQ(solids_at(spot, 0.2f), (std::vector<std::string>{}));
        EXPECT_EQ(solids_at(moved, 0.2f), (std::vector<std::string>{c.name}));
        solid.set_enabled(false);
        EXPECT_EQ(solids_at(moved, 0.2f), (std::vector<std::string>{}));
    }
}

// Right after a step, the bounds Bullet keeps of a body hold where it began the step and where
// its velocity was to take it; a body the step pushed out of a wall (half a unit deep) lies
// beyond them, as far as the margin of its leaf in Bullet's tree reaches and farther. A query
// finds its part as the walk of that tree would, neither more nor less.
TEST_F(QuerySolidsTest, ABodyPushedOutOfAWallIsFoundAsBulletsTreeStillHoldsIt) {
    box("wall", {1, 0, 0});
    engine::SceneObject& cart = place("cart", {0.5f, 0, 0});
    cart.add_component<engine::BoxCollider>();
    cart.add_component<engine::Rigidbody>().set_use_gravity(false);
    sphere("reach", {0, 0, 0}, 3.0f, true);
    int found = 0;
    for (int step = 0; step < 3; ++step) {
        step_by(fixed_dt);
        const float face = cart.transform().position().x - 0.5f;
        for (float at = face - 0.15f; at < face + 0.05f; at += 0.005f) {
            std::vector<Collider*> all;
            physics.overlap_sphere({at, 0, 0}, 0.01f, engine::all_layers, all);
            std::vector<std::string> walked;
            for (const Collider* c : all)
                if (!c->is_trigger())
                    walked.push_back(c->object().name());
            EXPECT_EQ(solids_at({at, 0, 0}, 0.01f), walked) << "step " << step << " at " << at;
            found += static_cast<int>(walked.size());
        }
    }
    EXPECT_GT(found, 0);
}

}  // namespace
