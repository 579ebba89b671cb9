// Each joint-chain sample scene loads into a world with the services the player gives it,
// runs for a few seconds with its buttons pressed, and its chains move and stay finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/joint_chains/joint_chain_samples.h"
#include "engine/base/log.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"
#include "joint_chains/quiver.h"
#include "joint_chains/target_look_set.h"

namespace bulwark {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

// One row of the parameterised test below. The scene name also ends the generated test's name, so
// each row needs a different one made of letters, digits and underscores.
struct SceneCase {
    const char* scene;
    std::vector<std::string> buttons;  // clicked after the first frame
    bool travels;                      // the driven bones move, not only turn
};

// GoogleTest finds this by argument-dependent lookup and prints the scene name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.scene;
}

// A snapshot next to a pointer to the live transform, so that the same bone can be compared with
// its earlier state. It is usable only while the scene's objects exist.
struct Pose {
    const Transform* transform;
    Vec3 position;
    engine::Quat rotation;
};

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const engine::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Walks the tree depth first and calls f on a parent before its children.
void visit(const Transform& t, const std::function<void(const Transform&)>& f) {
    f(t);
    for (const Transform* child : t.children()) {
        visit(*child, f);
    }
}

// The TEST_F cases share this fixture but carry no parameter, so GetParam() may be called only
// from the TEST_P body.
class SampleSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    // Services and sample content are registered here, before a test body loads its scene by name.
    void SetUp() override {
        world.provide<engine::Input>(&input);
        world.provide<engine::Device>(&device);
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        content::register_joint_chain_samples(world);
    }

    // Each frame lasts 1/60 s, so frames(60) is one second. The step comes before begin_frame, so
    // input set ahead of the call is still current in the first step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(1.0f / 60.0f);
            input.begin_frame();
        }
    }

    // The transforms the scene's scripts write: chain joints and look-rig bones.
    std::vector<Pose> driven_poses() const {
        std::vector<Pose> poses;
        // Empty joint or centre references are skipped, so the result can be shorter than the
        // joint lists.
        const auto add = [&](const SceneObject* o) {
            if (o) {
                const Transform& t = o->transform();
                // The position is in world space but the rotation is local: a joint carried along
                // by its parent's turn counts as moved, not as turned.
                poses.push_back({&t, t.position(), t.local_rotation()});
            }
        };
        for (const Quiver* chain : world.find_components<Quiver>()) {
            for (const auto& joint : chain->JointObj) {
                add(joint.get());
            }
        }
        for (const TargetLookSet* rig : world.find_components<TargetLookSet>()) {
            add(rig->CenterObj.get());
        }
        return poses;
    }

    // Starts at the world's roots and so checks the whole hierarchy, not only the chains. The
    // object's name is added to a failure to show which transform broke.
    void expect_all_finite() const {
        for (const SceneObject* root : world.roots()) {
            visit(root->transform(), [](const Transform& t) {
                EXPECT_TRUE(finite(t.position())) << t.object().name();
                EXPECT_TRUE(finite(t.rotation())) << t.object().name();
                EXPECT_TRUE(finite(t.local_scale())) << t.object().name();
            });
        }
    }

    // Declared before the world so that they outlive it.
    engine::Input input;
    engine::Device device;
    engine::PhysicsWorld physics;
    engine::LogCapture log;
    engine::World world{5};
};

TEST_P(SampleSceneTest, LoadsRunsAndMovesItsChains) {
    const SceneCase& c = GetParam();
    ASSERT_TRUE(world.load_scene(c.scene));
    frames(1);
    for (const std::string& name : c.buttons) {
        SceneObject* button = world.find(name);
        // These must be ASSERTs, because the lines after them dereference the button and its
        // component.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->get_component<engine::CanvasButton>(), nullptr) << name;
        button->get_component<engine::CanvasButton>()->click();
    }
    // Taken after the clicks, so a jump made inside a click handler does not count as movement of
    // the chains.
    const std::vector<Pose> before = driven_poses();
    ASSERT_FALSE(before.empty());
    float largest_move = 0.0f;
    float largest_turn = 0.0f;
    for (int second = 0; second < 4; ++second) {
        frames(60);
        // Checked before the maxima are updated, because std::max(largest, NaN) keeps the old
        // value and would hide a broken pose.
        expect_all_finite();
        for (const Pose& p : before) {
            // The largest difference over the four samples, at 1, 2, 3 and 4 s, is kept, so a
            // chain that has swung back to its start by the end still counts as moving.
            largest_move =
                std::max(largest_move, Vec3::distance(p.position, p.transform->position()));
            largest_turn = std::max(largest_turn,
                                    engine::Quat::angle(p.rotation, p.transform->local_rotation()));
        }
    }
    if (c.travels) {
        EXPECT_GT(largest_move, 0.01f);
    }
    EXPECT_GT(largest_turn, 1.0f);
    EXPECT_FALSE(device.quit_requested());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("exception"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
}

// The largest change of a local scale from one, over the joints of the scene's chains.
float largest_squash(const engine::World& world) {
    // Measured as the distance from (1, 1, 1), so stretching and squashing both raise it: a scale
    // of (1, 0.9, 1) gives 0.1. A world without chains gives 0. Every joint reference must be set.
    float largest = 0.0f;
    for (const Quiver* chain : world.find_components<Quiver>()) {
        for (const auto& joint : chain->JointObj) {
            largest =
                std::max(largest, Vec3::distance(joint->transform().local_scale(), Vec3::one()));
        }
    }
    return largest;
}

TEST_F(SampleSceneTest, TheSpheresSquashTheBraidAndItPushesTheTetheredBalloonAway) {
    ASSERT_TRUE(world.load_scene("jc_spheres"));
    frames(1);
    const Transform& balloon = world.find("Balloon")->transform();
    const Vec3 home = balloon.position();
    float pushed = 0.0f;
    float squashed = 0.0f;
    // Six seconds, measured on every frame, since a hit may last too briefly for sampling once a
    // second. The last check needs the balloon to end nearer home than its farthest point.
    for (int frame = 0; frame < 360; ++frame) {
        frames(1);
        pushed = std::max(pushed, Vec3::distance(balloon.position(), home));
        squashed = std::max(squashed, largest_squash(world));
    }
    EXPECT_GT(pushed, 0.02f);
    EXPECT_GT(squashed, 0.01f);
    // The tether draws it back between the hits.
    EXPECT_LT(Vec3::distance(balloon.position(), home), pushed);
}

TEST_F(SampleSceneTest, TheDollsBraidsStretchAndSquashWithinTheirLimitsWhileItRuns) {
    ASSERT_TRUE(world.load_scene("jc_swing"));
    frames(1);
    world.find("Run")->get_component<engine::CanvasButton>()->click();
    float squashed = 0.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        frames(1);
        squashed = std::max(squashed, largest_squash(world));
        for (const Quiver* chain : world.find_components<Quiver>()) {
            for (std::size_t k = 0; k < chain->JointObj.size(); ++k) {
                const engine::Quat turn = chain->JointObj[k]->transform().local_rotation();
                // x and z held within 70 degrees of rest (which is no turn).
                const Vec3 e = turn.euler_angles();
                // Assumes angles from 0 to 360, where a small negative turn reads as a large one:
                // 350 becomes min(350, 10) = 10 degrees from rest.
                for (float a : {e.x, e.z}) {
                    widest = std::max(widest, std::min(a, 360.0f - a));
                }
            }
        }
    }
    EXPECT_GT(squashed, 0.001f);
    // The lower bound keeps a chain that never turns from passing the limit check. The upper one
    // leaves half a degree of tolerance above 70.
    EXPECT_GT(widest, 1.0f);
    EXPECT_LE(widest, 70.5f);
}

// The lambda names each case after its scene, as in
// Scenes/SampleSceneTest.LoadsRunsAndMovesItsChains/jc_ik. Only jc_lookat skips the movement
// check; it still has to turn.
INSTANTIATE_TEST_SUITE_P(Scenes, SampleSceneTest,
                         ::testing::Values(SceneCase{"jc_swing", {"WindButton"}, true},
                                           SceneCase{"jc_spheres", {}, true},
                                           SceneCase{"jc_ik", {"ExtendA", "ExtendB"}, true},
                                           SceneCase{"jc_lookat", {}, false}),
                         [](const auto& case_info) { return std::string(case_info.param.scene); });

}  // namespace
}  // namespace bulwark
