#pragma once

#include <functional>
#include <vector>

#include "engine/scene/world.h"
#include "joint_chains/quiver.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// A world with helpers that build chains: each joint a child of the one before, placed at
// the given world positions.
class ChainTest : public WorldTest {
protected:
    std::vector<engine::SceneObject*> make_joints(const std::vector<engine::Vec3>& positions) {
        std::vector<engine::SceneObject*> joints;
        engine::SceneObject* parent = nullptr;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            auto& o = world.create_object("joint" + std::to_string(i), parent);
            o.transform().set_position(positions[i]);
            joints.push_back(&o);
            parent = &o;
        }
        return joints;
    }

    // A chain component on the first joint; settings are applied before its creation runs,
    // as a scene build does.
    template <class Chain = Quiver_j>
    Chain& make_chain(const std::vector<engine::SceneObject*>& joints,
                      const std::function<void(Quiver&)>& settings = {}) {
        engine::World::Batch batch(world);
        auto& holder = world.create_object("chain");
        auto& chain = holder.add_component<Chain>();
        for (engine::SceneObject* j : joints) {
            chain.JointObj.push_back(j);
        }
        if (settings) {
            settings(chain);
        }
        return chain;
    }

    // Only the term under test: no lag, gravity, inertia, centrifugal push or frame scaling.
    static void bare(Quiver& q) {
        q.FixRoot = false;
        q.MovingResistance = 0.0f;
        q.GravityOn = false;
        q.InertiaOn = false;
        q.CentrifugalForceOn = false;
        q.DelayCorrection = false;
    }
};

inline void expect_near(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace bulwark::testing
