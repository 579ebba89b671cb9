#include "content/battle/dressing_content.h"

#include <algorithm>
#include <memory>

#include "battle/dressing/expression.h"
#include "battle/dressing/presentation.h"
#include "battle/dressing/sky.h"
#include "battle/dressing/terrain_manager.h"
#include "content/battle/model_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/state_behaviour.h"
#include "engine/physics/cloth.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// Noon, late afternoon, dusk, night; the last stage is where the ramp aims and never shows.
// The night is a blue moonlight bright enough that the zombies' shirts and skins still tell
// the kinds apart on the dark ground.
constexpr Color kSunStages[] = {{1.0f, 0.97f, 0.9f, 1.0f},
                                {1.0f, 0.8f, 0.55f, 1.0f},
                                {0.8f, 0.55f, 0.5f, 1.0f},
                                {0.6f, 0.65f, 0.9f, 1.0f},
                                {0.5f, 0.55f, 0.8f, 1.0f}};
constexpr Color kAmbientStages[] = {{0.38f, 0.4f, 0.45f, 1.0f},
                                    {0.34f, 0.3f, 0.3f, 1.0f},
                                    {0.3f, 0.26f, 0.32f, 1.0f},
                                    {0.24f, 0.26f, 0.38f, 1.0f},
                                    {0.2f, 0.22f, 0.33f, 1.0f}};
// A stage every 6.7 s: half a minute into a wave it is night.
constexpr float kStagesPerSecond = 0.15f;
constexpr float kTreeSpacing = 6.0f;

engine::MaterialPtr plain(Color colour) {
    auto material = std::make_shared<engine::Material>();
    material->set_color(colour);
    return material;
}

// How far each head of the character grins; the long-haired one is the cheerful one.
constexpr float kGrins[] = {0.35f, 0.8f, 0.15f};
constexpr float kHeadScale = 1.08f;

// Face states ease the morph towards their amount, two whole morphs a second.
constexpr float kFaceSpeed = 2.0f;

class face_toward : public engine::StateBehaviour {
public:
    explicit face_toward(float amount) : m_amount(amount) {}

    void on_state_update(engine::Animator& animator, const engine::AnimatorStateInfo&) override {
        auto* face = animator.get_component<expression>();
        if (!face) {
            return;
        }
        const float step = kFaceSpeed * animator.world().clock().delta_time();
        face->m_lerp += std::clamp(m_amount - face->m_lerp, -step, step);
    }

private:
    float m_amount;
};

// The head's own look at rest, and the two faces a "face_ex_name" message can ask for.
engine::AnimatorControllerPtr face_states() {
    return engine::AnimatorControllerBuilder("face")
        .clip("face_rest", 1.0f, engine::ClipWrap::loop)
        .clip("face_smile", 1.0f, engine::ClipWrap::loop)
        .clip("face_calm", 1.0f, engine::ClipWrap::loop)
        .state("face_rest", "face_rest")
        .state("face_smile", "face_smile")
        .state("face_calm", "face_calm")
        .behaviour("face_smile", [] { return std::make_unique<face_toward>(1.0f); })
        .behaviour("face_calm", [] { return std::make_unique<face_toward>(0.0f); })
        .default_state("face_rest")
        .build();
}

// The face cube with the lower front corners pulled out and up: the grin the face morphs to.
engine::MeshPtr grin_mesh() {
    auto grin = std::make_shared<engine::Mesh>(*engine::MeshFactory::cube());
    std::vector<Vec3> vertices = grin->vertices();
    for (Vec3& v : vertices) {
        if (v.z > 0.0f && v.y < 0.0f) {
            v = Vec3(v.x * 1.2f, v.y + 0.12f, v.z + 0.06f);
        }
    }
    grin->set_vertices(std::move(vertices));
    grin->recalculate_bounds();
    return grin;
}

void add_braid(engine::SceneObject& head) {
    engine::SceneObject* tail = head.find_child("tail");
    if (!tail) {
        return;
    }
    const auto* wear = tail->get_component<engine::MeshRenderer>();
    const Color colour = wear ? wear->shared_material()->color() : Color(0.3f, 0.2f, 0.1f, 1.0f);
    tail->set_active(false);
    engine::SceneObject& braid = add_model(head, "braid", engine::MeshFactory::quad(), colour,
                                           Vec3(0.0f, 0.13f, -0.2f), Vec3::one());
    auto& cloth = braid.add_component<engine::Cloth>();
    cloth.width = 0.34f;
    cloth.height = 0.45f;
    cloth.columns = 4;
    cloth.rows = 5;
    cloth.mass = 0.05f;
    braid.add_component<hair_ex>();
}

// The figure's flash restores each part's material in walking order; parts were added, so the
// list is taken again in that order.
void collect_materials(engine::SceneObject& object, std::vector<engine::MaterialPtr>& out) {
    if (auto* part = object.get_component<engine::MeshRenderer>()) {
        out.push_back(part->shared_material());
    }
    for (engine::Transform* child : object.transform().children()) {
        collect_materials(child->object(), out);
    }
}

void add_sky(engine::World& world) {
    engine::SceneObject* sun = world.find("sun");
    auto& stages = world.create_object("sky").add_component<sky>();
    stages.m_light = sun ? sun->get_component<engine::Light>() : nullptr;
    stages.m_light_colors.assign(std::begin(kSunStages), std::end(kSunStages));
    stages.m_amb_colors.assign(std::begin(kAmbientStages), std::end(kAmbientStages));
    stages.m_times = kStagesPerSecond;
}

void add_terrain(engine::World& world, float half_width, float near_z, float far_z) {
    engine::SceneObject& root = world.create_object("terrain");
    auto& terrain = root.add_component<TerrainManager>();
    terrain.m_mat = plain(Color(0.4f, 0.27f, 0.15f, 1.0f));
    terrain.m_mat2 = plain(Color(0.2f, 0.45f, 0.2f, 1.0f));
    const float side = half_width + 2.5f;
    for (float z = near_z + 4.0f; z < far_z; z += kTreeSpacing) {
        for (float x : {-side, side}) {
            engine::SceneObject& trunk =
                add_model(root, "trunk", engine::MeshFactory::cylinder(), Color::white(),
                          Vec3(x, 1.0f, z), Vec3(0.4f, 1.0f, 0.4f));
            engine::SceneObject& crown =
                add_model(root, "crown", engine::MeshFactory::sphere(), Color::white(),
                          Vec3(x, 2.8f, z), Vec3(2.2f, 2.6f, 2.2f));
            trunk.get_component<engine::MeshRenderer>()->set_shared_material(terrain.m_mat);
            crown.get_component<engine::MeshRenderer>()->set_shared_material(terrain.m_mat2);
            terrain.m_treeains.emplace_back(&trunk);
            terrain.m_treeains2.emplace_back(&crown);
        }
    }
    engine::SceneObject& line =
        add_model(root, "editor_line", engine::MeshFactory::cube(), Color(1.0f, 1.0f, 1.0f, 0.6f),
                  Vec3(0.0f, 0.03f, 0.0f), Vec3(2.0f * half_width, 0.02f, 0.12f));
    line.set_active(false);
    terrain.m_editor_line = &line;
}

}  // namespace

void add_blob_shadow(engine::SceneObject& root, float height, float radius) {
    engine::SceneObject& blob =
        add_model(root, "shadow", engine::MeshFactory::cylinder(), Color(0.0f, 0.0f, 0.0f, 0.45f),
                  Vec3(0.0f, height, 0.0f), Vec3(radius * 2.0f, 0.01f, radius * 2.0f));
    blob.add_component<shadow>().m_root = &root;
}

void present_character(engine::SceneObject& figure, int look) {
    engine::SceneObject* head = figure.find_child("body/head");
    engine::SceneObject* face = head ? head->find_child("face") : nullptr;
    if (!face) {
        return;
    }
    head->add_component<head_scale>().m_scale = Vec3(kHeadScale, kHeadScale, kHeadScale);
    engine::AnimatorControllerPtr states = face_states();
    head->add_component<engine::Animator>(states);
    auto& morph = head->add_component<expression>();
    morph.m_anims = states->clips;
    morph.m_base = face;
    morph.m_Meshes = {engine::MeshFactory::cube(), grin_mesh()};
    morph.set_target(1);
    morph.m_lerp = kGrins[static_cast<std::size_t>(look) % std::size(kGrins)];
    if (look == 1) {
        add_braid(*head);
    }
    if (auto* pose = figure.get_component<figure_pose>()) {
        pose->m_materials.clear();
        collect_materials(figure, pose->m_materials);
    }
}

void dress_level(engine::World& world, float half_width, float near_z, float far_z) {
    add_sky(world);
    add_terrain(world, half_width, near_z, far_z);
}

}  // namespace bulwark::content
