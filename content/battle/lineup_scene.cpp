#include "content/battle/lineup_scene.h"

#include <string>
#include <utility>

#include "battle/defences/creage_fort.h"
#include "content/battle/battle_content.h"
#include "content/battle/model_parts.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr const char* kDefences[] = {"FortJiQiang",   "FortDiCi",      "FortYouTong",
                                     "FortTiaolei",   "FortYeDanGuan", "FortMuZhaLan",
                                     "FortTieZhaLan", "FortShiQiang"};
constexpr const char* kSurvivors[] = {
    "SurvuvingBow",     "SurvuvingGatlin",         "SurvivingFlamethrower", "SurvivingUnit",
    "SurvuvingShotGun", "SurvuvingStrikerShotgun", "SurvuvingRPG"};

// Holds a unit's animator in one state from its first frame (the animator starts in its
// default state, so the state is played once it runs).
class lineup_pose : public engine::Component {
    BULWARK_COMPONENT(lineup_pose)

public:
    explicit lineup_pose(std::string state = {}) : m_state(std::move(state)) {}

    std::string m_state;

protected:
    void update() override {
        if (auto* animator = get_component<engine::Animator>()) {
            animator->play(m_state);
            animator->set_float("Speed_f", 1.0f);
        }
    }
};

// A copy of the template with only its looks running: every component of its root but the
// animator is switched off, so that it neither walks, shoots nor joins the game.
SceneObject* place(engine::World& world, const std::string& name, Vec3 at, float yaw,
                   const char* state) {
    const SceneObject* original = world.templates().get(name);
    if (!original) {
        return nullptr;
    }
    SceneObject& copy = world.instantiate(*original, at, Quat::euler(0.0f, yaw, 0.0f));
    engine::Animator* animator = nullptr;
    for (const auto& component : copy.components()) {
        if (auto* states = dynamic_cast<engine::Animator*>(component.get())) {
            animator = states;
        } else {
            component->set_enabled(false);
        }
    }
    if (animator && state) {
        copy.add_component<lineup_pose>(state);
    }
    return &copy;
}

void build_lineup(engine::World& world) {
    SceneObject& ground = world.create_object("ground");
    ground.transform().set_position(Vec3(0.0f, 0.0f, 2.0f));
    ground.transform().set_local_scale(Vec3(3.0f, 1.0f, 2.0f));
    engine::add_plain_mesh(ground, engine::MeshFactory::plane(), Color(0.45f, 0.3f, 0.15f, 1.0f));

    SceneObject& sun = world.create_object("sun");
    sun.transform().set_euler_angles(Vec3(50.0f, -30.0f, 0.0f));
    sun.add_component<engine::Light>().type = engine::LightType::directional;

    SceneObject& eye = world.create_object("lineup_camera");
    eye.transform().set_position(Vec3(0.0f, 7.0f, -11.0f));
    eye.transform().look_at(Vec3(0.0f, 1.0f, 3.0f));
    eye.set_tag(engine::Camera::main_tag);
    eye.add_component<engine::Camera>();

    // Back row: the defences as the battle sets them (their fronts to the camera); middle row:
    // the survivors; front row: the character and every zombie kind, facing the camera, in the
    // states the battle plays.
    const float turn = 180.0f;
    for (std::size_t i = 0; i < std::size(kDefences); ++i) {
        const float x = -8.75f + 2.5f * static_cast<float>(i);
        place(world, std::string(CreageFort::kTemplateFolder) + kDefences[i], Vec3(x, 0.0f, 7.0f),
              0.0f, nullptr);
    }
    for (std::size_t i = 0; i < std::size(kSurvivors); ++i) {
        const float x = -7.5f + 2.5f * static_cast<float>(i);
        place(world, std::string(CreageFort::kTemplateFolder) + kSurvivors[i], Vec3(x, 0.0f, 3.5f),
              turn, "Shoot");
    }
    const char* zombie_states[] = {"Z_Run", "Z_Attack1", "Z_Run", "Z_Shoot0", "Z_Run", "Z_Run"};
    // The character once per head of the character dialog, each showing its own figure.
    for (int head = 0; head < 3; ++head) {
        const Vec3 at(-9.0f + 1.4f * static_cast<float>(head), 0.45f, -0.5f);
        SceneObject* player = place(world, "unit/player", at, turn, head == 0 ? "Shoot" : "Idle");
        for (int other = 0; player && other < 3; ++other) {
            if (SceneObject* model = player->find_child("model_" + std::to_string(other))) {
                model->set_active(other == head);
            }
        }
    }
    const std::vector<std::string> kinds = zombie_kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const float x = -4.5f + 2.3f * static_cast<float>(i);
        place(world, "unit/" + kinds[i], Vec3(x, 0.0f, 0.0f), turn,
              zombie_states[i % std::size(zombie_states)]);
    }
    place(world, "unit/zombie_walker", Vec3(9.0f, 0.0f, -1.0f), turn + 40.0f, "Death_01");
}

}  // namespace

void register_lineup_scene(engine::World& world) {
    world.scenes().add(kLineupScene, build_lineup);
}

}  // namespace bulwark::content
