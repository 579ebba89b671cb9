/*
 * Steps a small battle world frame by frame and reads back what its scenery and cosmetic
 * components leave behind: light and ambient colours, materials, morphed vertices, hair bones,
 * cloth nodes, the gyro view and the water rings. A fixture builds the objects, a test posts a
 * message or sets public fields, and the checks come after the frame that acts on them; a posted
 * message needs a step before its effect can show. Several builders keep an object inactive until
 * its component is configured, because activation is what starts the setup. The timed tests count
 * frames, mostly of 0.25 s, which a float holds exactly, so the sums of frame times do not drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/dressing/expression.h"
#include "battle/dressing/hair.h"
#include "battle/dressing/presentation.h"
#include "battle/dressing/sky.h"
#include "battle/dressing/terrain_manager.h"
#include "battle/dressing/water_waves.h"
#include "core/message_center.h"
#include "engine/physics/cloth.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Color;
using engine::Vec3;

// Lends the world a RenderSettings owned by the fixture, so that a test can read the ambient
// colour a component has written. The world belongs to a base class and therefore outlives this
// class's members.
class DressingTest : public BattleTest {
protected:
    DressingTest() { world.provide<engine::RenderSettings>(&settings); }
    ~DressingTest() override {
        // The world is emptied first, while the settings still exist, and only then is the pointer
        // withdrawn. Left to the base destructor, components would be torn down after the settings
        // member had already gone.
        world.clear();
        world.provide<engine::RenderSettings>(nullptr);
    }
    // Posted now, delivered at the start of the next frame.
    static void post(const char* type) { cmessage_center::post(make_message(type)); }

    engine::RenderSettings settings;
};

// ---- sky -----------------------------------------------------------------------------------

class SkyTest : public DressingTest {
protected:
    // Four stages: the light's red and the ambient's green are the stage number / 10.
    sky& make_sky() {
        // The game state's own start-up messages come first.
        step(3);
        engine::SceneObject& object = world.create_object("sky");
        sun = &world.create_object("sun").add_component<engine::Light>();
        auto& s = object.add_component<sky>();
        s.m_light = sun;
        for (int i = 0; i < 4; ++i) {
            // Stage 2, for example, gives a light red of 0.2 and an ambient green of 0.2; stage()
            // and ambient_stage() multiply by 10 and read 2 again, and a half-way blend of stages
            // 0 and 1 reads 0.5. Using a different channel for each list shows up a mix-up of the
            // two.
            const float v = static_cast<float>(i) / 10.0f;
            s.m_light_colors.emplace_back(v, 0.0f, 0.0f, 1.0f);
            s.m_amb_colors.emplace_back(0.0f, v, 0.0f, 1.0f);
        }
        // The tests below rely on this value giving two seconds a stage, which is eight frames of
        // 0.25 s; changing it shifts every frame count in them.
        s.m_times = 0.5f;
        step();
        return s;
    }
    // The stage shown, in tenths, as light/ambient.
    float stage() const { return sun->color.r * 10.0f; }
    float ambient_stage() const { return settings.ambient_sky_color.g * 10.0f; }

    engine::Light* sun = nullptr;
};

// Counted in frames of 0.25 s: 8 for the blend of stage 0 with itself, then for each later stage
// one frame to change and 8 to blend. After 8 + 5 frames the blend stands at 4/8 = 0.5, and 9
// frames later at 1.5.
TEST_F(SkyTest, NightWalksUpOneStageEveryTwoSecondsAndStopsBeforeTheLast) {
    sky& s = make_sky();
    EXPECT_TRUE(s.isPause);
    EXPECT_FLOAT_EQ(stage(), 0.0f);
    post("start_game");
    step_by(0.25f);
    EXPECT_TRUE(s.isNight);
    // Stage 0 blended with itself for two seconds.
    step_by(0.25f, 7);
    EXPECT_FLOAT_EQ(stage(), 0.0f);
    // Then 0 to 1: half way one second later.
    step_by(0.25f, 5);
    EXPECT_NEAR(stage(), 0.5f, 1e-3f);
    EXPECT_NEAR(ambient_stage(), 0.5f, 1e-3f);
    // Each stage lasts its two seconds and the frame in which it changes.
    step_by(0.25f, 9);
    EXPECT_NEAR(stage(), 1.5f, 1e-3f);
    // Four more frames finish the blend to stage 2 without pausing; the pause comes in the
    // following frame, where the next change would be.
    step_by(0.25f, 4);
    EXPECT_FALSE(s.isPause);
    step_by(0.25f);
    EXPECT_TRUE(s.isPause);
    EXPECT_NEAR(stage(), 2.0f, 0.2f);
    // Five more seconds must not move it: with four stages the walk ends at index 2, so stage 3 is
    // not shown.
    step_by(0.25f, 20);
    EXPECT_NEAR(stage(), 2.0f, 0.2f);
    EXPECT_EQ(s.m_end_pos, 2);
}

// The way back is checked by ranges rather than exact values: 5 frames in, the blend lies between
// stages 2 and 1, and after 13 frames between 1 and 0. By frame 25 it has stopped at stage 0.
TEST_F(SkyTest, IntermissionWalksBackToTheFirstStage) {
    sky& s = make_sky();
    post("continue_game");
    // Ten seconds, more than the 27 frames the walk up takes, so that the way back starts from a
    // paused sky at stage 2.
    step_by(0.25f, 40);
    ASSERT_TRUE(s.isPause);
    post("game_intermission");
    step_by(0.25f, 5);
    EXPECT_FALSE(s.isNight);
    EXPECT_GT(stage(), 1.0f);
    EXPECT_LT(stage(), 2.0f);
    step_by(0.25f, 8);
    EXPECT_GT(stage(), 0.0f);
    EXPECT_LT(stage(), 1.0f);
    step_by(0.25f, 12);
    EXPECT_TRUE(s.isPause);
    EXPECT_FLOAT_EQ(stage(), 0.0f);
    EXPECT_FLOAT_EQ(ambient_stage(), 0.0f);
    // "login" starts the same walk: at the first stage it blends it with itself and stops.
    post("login");
    step_by(0.25f, 2);
    EXPECT_FALSE(s.isPause);
    EXPECT_FLOAT_EQ(stage(), 0.0f);
    // Ten frames since the message, 2.5 s in all, cover the two-second blend of stage 0 with
    // itself and the frame that pauses.
    step_by(0.25f, 8);
    EXPECT_TRUE(s.isPause);
    EXPECT_EQ(s.m_end_pos, 0);
}

// ---- terrain -------------------------------------------------------------------------------

TEST_F(DressingTest, BothRestartsPutBothTreeListsBackAndTheGridLineFollowsEditMode) {
    // Three distinct materials, compared by pointer: burnt belongs to neither list, so a tree
    // still holding it was not put back, and one holding the other list's material was put back
    // wrongly.
    auto bark = std::make_shared<engine::Material>();
    auto leaves = std::make_shared<engine::Material>();
    auto burnt = std::make_shared<engine::Material>();
    engine::SceneObject& line = world.create_object("grid_line");
    line.set_active(false);
    auto& terrain = world.create_object("terrain").add_component<TerrainManager>();
    terrain.m_mat = bark;
    terrain.m_mat2 = leaves;
    terrain.m_editor_line = &line;
    std::vector<engine::MeshRenderer*> trees;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& tree = world.create_object("tree");
        trees.push_back(&tree.add_component<engine::MeshRenderer>());
        (i < 2 ? terrain.m_treeains : terrain.m_treeains2).emplace_back(&tree);
    }
    step();
    for (const char* restart : {"restart_game", "restart_treeains"}) {
        // Burnt again before each message; otherwise the second restart would pass on what the
        // first had already restored.
        for (auto* tree : trees) {
            tree->set_shared_material(burnt);
        }
        post(restart);
        step();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(trees[static_cast<std::size_t>(i)]->shared_material(), i < 2 ? bark : leaves)
                << restart;
        }
    }
    post("start_edit_model");
    step();
    EXPECT_TRUE(line.active_self());
    post("end_edit_model");
    step();
    EXPECT_FALSE(line.active_self());
}

// ---- face ----------------------------------------------------------------------------------

engine::MeshPtr mesh_of(std::vector<Vec3> vertices) {
    auto mesh = std::make_shared<engine::Mesh>("face");
    mesh->set_vertices(std::move(vertices));
    return mesh;
}

class FaceTest : public DressingTest {
protected:
    // Builds the head inactive, with the face object as its child, and switches it on once the
    // base and the meshes are set. The component's setup runs on that activation, which is why the
    // tests can ask ready() without stepping first.
    expression& face(std::vector<engine::MeshPtr> meshes) {
        engine::SceneObject& root = world.create_object("head");
        root.set_active(false);
        engine::SceneObject& base = world.create_object("face", &root);
        base.add_component<engine::MeshFilter>();
        auto& e = root.add_component<expression>();
        e.m_base = &base;
        e.m_Meshes = std::move(meshes);
        root.set_active(true);
        return e;
    }
};

// One broken list of source meshes and the text the log must then contain. The text has to match
// to the letter, including the double space in the second case.
struct SetupCase {
    const char* name;
    std::vector<std::vector<Vec3>> meshes;  // an empty list stands for a missing mesh
    const char* logged;
};

void PrintTo(const SetupCase& c, std::ostream* out) {
    *out << c.name;
}

const SetupCase kSetups[] = {
    {"one_mesh", {{Vec3::zero()}}, "The mesh morpher needs at least 2 source meshes"},
    {"missing_mesh", {{Vec3::zero()}, {}}, "MeshMorpher mesh  1 has not been setup correctly"},
    {"vertex_counts_differ",
     {{Vec3::zero()}, {Vec3::zero(), Vec3::one()}},
     "Mesh 1 doesn't have the same number of vertices as the first mesh"},
};

class FaceSetupTest : public FaceTest, public ::testing::WithParamInterface<SetupCase> {};

// Target and weight ask for a full morph to the last mesh, so an empty first buffer after three
// frames means that the morph was refused, not merely that nothing had been requested.
TEST_P(FaceSetupTest, ABadSetupIsLoggedAndTheFaceIsNeverMorphed) {
    std::vector<engine::MeshPtr> meshes;
    for (const auto& vertices : GetParam().meshes) {
        meshes.push_back(vertices.empty() ? nullptr : mesh_of(vertices));
    }
    expression& e = face(meshes);
    e.m_dst_id = static_cast<int>(meshes.size()) - 1;
    e.m_lerp = 1.0f;
    step(3);
    EXPECT_TRUE(log.contains(GetParam().logged));
    EXPECT_FALSE(e.ready());
    EXPECT_TRUE(e.m_vest1.empty());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FaceSetupTest, ::testing::ValuesIn(kSetups),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Half way from mesh 0 to mesh 1, (0, 0, 0) and (0, 2, 0) give (0, 1, 0), and (1, 0, 0) and (1, 0,
// 4) give (1, 0, 2). The first morph fills m_vest1 and the next one m_vest2, so a buffer that
// stays empty proves that no second morph ran.
TEST_F(FaceTest, MorphsIntoAlternatingBuffersOnlyWhenSomethingChanged) {
    expression& e = face({mesh_of({Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f)}),
                          mesh_of({Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f, 0.0f, 4.0f)})});
    ASSERT_TRUE(e.ready());
    e.set_target(1);
    e.m_lerp = 0.5f;
    step();
    EXPECT_EQ(e.m_Mesh->vertices(), (std::vector<Vec3>{{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 2.0f}}));
    EXPECT_EQ(e.m_vest1, e.m_Mesh->vertices());
    EXPECT_TRUE(e.m_vest2.empty());
    // The bounds must follow the morphed vertices: the largest y is now 1 and the largest z is 2,
    // where the first mesh has 0 for both.
    EXPECT_EQ(e.m_Mesh->bounds().max(), Vec3(1.0f, 1.0f, 2.0f));
    // Target and weight are unchanged for three frames, so the second buffer must remain unused.
    step(3);
    EXPECT_TRUE(e.m_vest2.empty());
    e.m_lerp = 1.0f;
    step();
    EXPECT_EQ(e.m_vest2, (std::vector<Vec3>{{0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 4.0f}}));
    EXPECT_EQ(e.m_Mesh->vertices(), e.m_vest2);
    // The source meshes stay as they were.
    EXPECT_EQ(e.m_Meshes[0]->vertices()[0], Vec3::zero());
}

// ---- small pieces --------------------------------------------------------------------------

TEST_F(DressingTest, ShadowFollowsItsRootAtItsOwnHeightAndTheHeadKeepsItsScale) {
    // The unit is raised to y = 2 as well as moved, so that a shadow copying the whole position
    // would fail; only x and z may follow.
    engine::SceneObject& unit = world.create_object("unit");
    engine::SceneObject& blob = world.create_object("shadow");
    blob.transform().set_position(Vec3(0.0f, 0.05f, 0.0f));
    blob.add_component<shadow>().m_root = &unit;
    engine::SceneObject& head = world.create_object("head");
    head.add_component<head_scale>().m_scale = Vec3(1.5f, 1.5f, 1.5f);
    unit.transform().set_position(Vec3(3.0f, 2.0f, -4.0f));
    head.transform().set_local_scale(Vec3::one());
    step();
    EXPECT_EQ(blob.transform().position(), Vec3(3.0f, 0.05f, -4.0f));
    EXPECT_EQ(head.transform().local_scale(), Vec3(1.5f, 1.5f, 1.5f));
}

TEST_F(DressingTest, ClothHairRunsWhileItsObjectIsEnabled) {
    engine::SceneObject& hair = world.create_object("hair");
    auto& cloth = hair.add_component<engine::Cloth>();
    hair.add_component<hair_ex>();
    // The cloth is switched off by hand and the object toggled, so the cloth can only be running
    // afterwards if hair_ex enabled it.
    cloth.set_enabled(false);
    hair.set_active(false);
    hair.set_active(true);
    EXPECT_TRUE(cloth.enabled());
    step(10);
    ASSERT_TRUE(cloth.simulating());
    EXPECT_LT(cloth.node_positions().back().y, -cloth.height);
    hair.get_component<hair_ex>()->set_enabled(false);
    EXPECT_FALSE(cloth.enabled());
    // enabled() changes at once, but the simulation is checked only after frames have run.
    step(2);
    EXPECT_FALSE(cloth.simulating());
}

TEST_F(DressingTest, GyroViewRecentresOnItsHeadingAfterASecondAndOnItsButton) {
    engine::SceneObject& view = world.create_object("view");
    auto& gyro = view.add_component<Androjyro>();
    // The device attitude that turns the view to pitch 10 and heading 30 (and 75 later).
    auto attitude = [](float heading) {
        // The outer turns of -90 about x and -180 about z are part of the device attitude; the
        // view's own angles come out as the middle factor, pitch 10 and the given heading.
        return engine::Quat::euler(-90.0f, 0.0f, 0.0f) * engine::Quat::euler(10.0f, heading, 0.0f) *
               engine::Quat::euler(0.0f, 0.0f, -180.0f);
    };
    auto angles = [&] { return view.transform().local_rotation().euler_angles(); };
    input.set_gyro_attitude(attitude(30.0f));
    step_by(0.25f, 2);
    EXPECT_TRUE(input.gyro_enabled());
    EXPECT_NEAR(angles().x, 10.0f, 0.01f);
    EXPECT_NEAR(angles().y, 30.0f, 0.01f);
    // At 0.75 s the heading must still be the device's 30; the frame after it completes the
    // second.
    step_by(0.25f);
    EXPECT_NEAR(angles().y, 30.0f, 0.01f);
    // A second after start only the heading is taken back; the pitch stays.
    step_by(0.25f);
    EXPECT_NEAR(angles().x, 10.0f, 0.01f);
    // Maps the angle to -180..180 before comparing with 0: a heading of 359.995 becomes -0.005 and
    // passes, where the raw value would be nearly 360 off.
    EXPECT_NEAR(std::fmod(angles().y + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    input.set_gyro_attitude(attitude(75.0f));
    step();
    // The heading taken back at the recentring stays subtracted: 75 - 30 = 45. The click then
    // takes the whole 75 as the new zero.
    EXPECT_NEAR(angles().y, 45.0f, 0.01f);
    gyro.OnClick();
    step();
    EXPECT_NEAR(std::fmod(angles().y + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    EXPECT_NEAR(angles().x, 10.0f, 0.01f);
}

// ---- hair ----------------------------------------------------------------------------------

TEST_F(DressingTest, HairChainsBecomeJointedBonesUnderTheirOwnRoot) {
    engine::SceneObject& head = world.create_object("head");
    head.set_active(false);
    // Each new bone becomes the parent of the next, giving the chain head, a, b, c. It is complete
    // before the hair component is added and the head switched on.
    engine::SceneObject* bone = &head;
    const char* names[] = {"a", "b", "c"};
    for (const char* name : names) {
        bone = &world.create_object(name, bone);
        bone->add_component<engine::MeshFilter>(engine::MeshFactory::cube());
        bone->add_component<engine::MeshRenderer>();
    }
    auto& locks = head.add_component<hair>();
    head.set_active(true);
    step();
    ASSERT_TRUE(locks.m_hair_root);
    // The joints' names joined in list order, so one comparison checks both their number and their
    // sequence.
    std::string order;
    for (const auto& joint : locks.m_joint) {
        order += joint->name();
        EXPECT_EQ(joint->transform().parent(), &locks.m_hair_root->transform());
        EXPECT_TRUE(joint->get_component<engine::ConfigurableJoint>());
        EXPECT_FALSE(joint->get_component<engine::MeshRenderer>()->enabled());
    }
    // Each bone is added after the bones below it.
    EXPECT_EQ(order, "cba");
    // Depth 1.5 for the first bone, 2.5 and 3.5 below it: only those get colliders.
    EXPECT_FALSE(world.find("a")->get_component<engine::BoxCollider>());
    EXPECT_TRUE(world.find("b")->get_component<engine::BoxCollider>());
    EXPECT_TRUE(world.find("c")->get_component<engine::BoxCollider>());
    const auto* joint = world.find("a")->get_component<engine::ConfigurableJoint>();
    EXPECT_EQ(joint->angular_y_motion(), engine::JointMotion::locked);
    EXPECT_FLOAT_EQ(joint->high_angular_x_limit(), 10.0f);
    // The root is not among the head's children, so destroying the head does not remove it by
    // itself. The reference is copied out because the hair component goes with the head, and it
    // tests false once its object is destroyed.
    engine::Ref<engine::SceneObject> root = locks.m_hair_root;
    world.destroy(head);
    step();
    EXPECT_FALSE(root);
}

// Bones under the hair's own root leave its object's hierarchy: the root follows the hair's
// running, so that the bones of a switched-off head stay where they hung (hanging from nothing,
// they fell for as long as the level lasted) and hang from the head again when it comes back.
TEST_F(DressingTest, HairBonesRestWhileTheirHeadIsOffAndHangFromItAgainAfter) {
    engine::SceneObject& head = world.create_object("head");
    head.set_active(false);
    engine::SceneObject& bone = world.create_object("bone", &head);
    bone.transform().set_local_position(Vec3(0.0f, -0.1f, 0.0f));
    auto& locks = head.add_component<hair>();
    head.set_active(true);
    step(30);
    ASSERT_TRUE(locks.m_hair_root);
    // Distance from bone to head: 0.1 when hanging at its starting offset, with 0.02 allowed for
    // the joint's give. A bone that had come loose would soon be further away.
    const auto hanging = [&] {
        return (bone.transform().position() - head.transform().position()).magnitude();
    };
    EXPECT_LT(hanging(), 0.12f);

    head.set_active(false);
    EXPECT_FALSE(locks.m_hair_root->active_self());
    // Read straight after the switch-off and compared exactly after 60 frames, so even a slight
    // fall would show.
    const Vec3 rested = bone.transform().position();
    step(60);
    EXPECT_EQ(bone.transform().position(), rested);

    head.set_active(true);
    EXPECT_TRUE(locks.m_hair_root->active_self());
    step(30);
    EXPECT_LT(hanging(), 0.12f);
}

// ---- water rings ---------------------------------------------------------------------------

class WaterTest : public DressingTest {
protected:
    static constexpr int kWater = 4;
    // The rings component is given just its RayStart; the sprays are not handed to it, so it has
    // to reach them through the world, where they are created first. The wader starts at y = 0.5,
    // above the pond's surface.
    WaterTest() {
        physics.layers().set_name(kWater, "Water");
        stand = &spray("scene_StandSpray");
        walk = &spray("scene_MoveSpray");
        wader = &world.create_object("wader");
        wader->transform().set_position(Vec3(0.0f, 0.5f, 0.0f));
        rings = &wader->add_component<WaterWaveSystem>();
        rings->RayStart = wader;
    }
    // With no emission of its own and a lifetime of 100 s, longer than a test runs, the system's
    // particle count equals the rings laid so far. Zero speed and world space keep each ring where
    // it was put, so its position can be checked later.
    engine::ParticleSystem& spray(const char* name) {
        auto& system = world.create_object(name).add_component<engine::ParticleSystem>();
        system.play_on_awake = false;
        system.emission_rate = 0.0f;
        system.start_lifetime = 100.0f;
        system.start_speed = 0.0f;
        system.simulation_space = engine::SimulationSpace::world;
        return system;
    }
    void pond(int layer) {
        engine::SceneObject& water = world.create_object("pond");
        water.set_layer(layer);
        // Centred on the origin and 0.2 high, the pond has its surface at y = 0.1. Its half-width
        // of 50 is well beyond the 9 units a wader covers in 3 s at 0.05 a frame.
        water.add_component<engine::BoxCollider>(Vec3(100.0f, 0.2f, 100.0f));
    }
    // Runs seconds of 60 frames a second, moving the wader by step along x each frame.
    void wade(float seconds, float step) {
        // Adding 0.5 before the cast rounds to the nearest frame, so that a product just under a
        // whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            wader->transform().set_position(wader->transform().position() + Vec3(step, 0.0f, 0.0f));
            // Qualified because the parameter step hides the inherited method of that name.
            WorldTest::step();
        }
    }
    engine::ParticleSystem* stand = nullptr;
    engine::ParticleSystem* walk = nullptr;
    engine::SceneObject* wader = nullptr;
    WaterWaveSystem* rings = nullptr;
};

TEST_F(WaterTest, MovingLeavesARingEveryThreeTenthsAndStandingEveryOneAndAHalfSeconds) {
    pond(kWater);
    // The first frame stands: its cool-down starts spent, so a standing ring comes at once.
    step();
    EXPECT_EQ(stand->particle_count(), 1);
    // 19 frames a ring while moving (0.083 of the cool-down a frame).
    wade(3.0f, 0.05f);
    // 3 s are 180 frames, and 180 / 19 is about 9.5, hence 9 rings give or take one.
    EXPECT_NEAR(walk->particle_count(), 9, 1);
    EXPECT_EQ(stand->particle_count(), 1);
    ASSERT_GT(walk->particle_count(), 0);
    const engine::Particle& last = walk->particles().back();
    EXPECT_NEAR(last.position.y, 0.1f + rings->yUp, 1e-3f);
    const int walked = walk->particle_count();
    wade(3.0f, 0.0f);
    EXPECT_EQ(walk->particle_count(), walked);
    // The ring from the first frame plus two more in 3 s of standing, one every 1.5 s.
    EXPECT_NEAR(stand->particle_count(), 3, 1);
}

TEST_F(WaterTest, NoRingsOverGroundThatIsNotWaterAndNoneWithoutTheSprays) {
    pond(0);
    step();
    wade(3.0f, 0.05f);
    EXPECT_EQ(walk->particle_count() + stand->particle_count(), 0);
    // Destroys the walking spray before the second system is added, so that this one starts with a
    // spray missing. The walk pointer must not be used after this.
    world.destroy(walk->object());
    engine::SceneObject& other = world.create_object("other");
    auto& lone = other.add_component<WaterWaveSystem>();
    lone.RayStart = wader;
    step();
    // A system that lacks a spray gives up its RayStart, which is how the test sees that it has
    // taken itself out of work.
    EXPECT_FALSE(lone.RayStart);
}

}  // namespace
}  // namespace bulwark::testing
