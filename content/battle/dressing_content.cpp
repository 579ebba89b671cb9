#include "content/battle/dressing_content.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "battle/dressing/expression.h"
#include "battle/dressing/hair.h"
#include "battle/dressing/presentation.h"
#include "battle/dressing/sky.h"
#include "battle/dressing/terrain_manager.h"
#include "battle/dressing/water_waves.h"
#include "content/battle/model_parts.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/state_behaviour.h"
#include "engine/physics/cloth.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/streamed_mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "screens/widgets/texture_anim.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// Noon, late afternoon, dusk, night; the last stage is where the ramp aims and never shows.
// The night is a blue moonlight dark enough for the character's flash light to come on (the
// sun's mean channel under a half), with a sky light bright enough that the zombies' shirts
// and skins still tell the kinds apart on the dark ground.
constexpr Color kSunStages[] = {{1.0f, 0.97f, 0.9f, 1.0f},
                                {1.0f, 0.8f, 0.55f, 1.0f},
                                {0.8f, 0.55f, 0.5f, 1.0f},
                                {0.35f, 0.42f, 0.72f, 1.0f},
                                {0.3f, 0.36f, 0.66f, 1.0f}};
constexpr Color kAmbientStages[] = {{0.38f, 0.4f, 0.45f, 1.0f},
                                    {0.34f, 0.3f, 0.3f, 1.0f},
                                    {0.3f, 0.26f, 0.32f, 1.0f},
                                    {0.32f, 0.34f, 0.48f, 1.0f},
                                    {0.28f, 0.3f, 0.43f, 1.0f}};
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

// Hides the figure's solid tail, which hair takes the place of, and gives its colour; nothing
// when the figure has no tail.
std::optional<Color> take_off_tail(engine::SceneObject& head) {
    engine::SceneObject* tail = head.find_child("tail");
    if (!tail) {
        return std::nullopt;
    }
    const auto* wear = tail->get_component<engine::MeshRenderer>();
    tail->set_active(false);
    return wear ? wear->shared_material()->color() : Color(0.3f, 0.2f, 0.1f, 1.0f);
}

// The ponytail's three pieces, from the tie down: each hangs from the foot of the one above.
constexpr Vec3 kPonytailTie{0.0f, 0.02f, -0.2f};
constexpr Vec3 kPieceSizes[] = {{0.16f, 0.14f, 0.12f}, {0.13f, 0.14f, 0.1f}, {0.1f, 0.12f, 0.08f}};
// A chain of jointed bones from the back of the head, each drawn by a piece of the tail's
// colour that follows it. The bones carry no renderer of their own, so none gets a collider to
// catch on the character's body or on the battle's rays.
void add_ponytail(engine::SceneObject& head) {
    const std::optional<Color> colour = take_off_tail(head);
    if (!colour) {
        return;
    }
    engine::SceneObject& chain = head.create_child("ponytail");
    chain.transform().set_local_position(kPonytailTie);
    auto& skin = chain.add_component<hair_skin>();
    engine::SceneObject& pieces = head.create_child("ponytail_pieces");
    engine::SceneObject* above = &chain;
    float drop = 0.0f;
    for (const Vec3& size : kPieceSizes) {
        engine::SceneObject& bone = above->create_child("bone");
        bone.transform().set_local_position(Vec3(0.0f, -drop, -0.02f));
        engine::SceneObject& piece = pieces.create_child("piece");
        add_model(piece, "lock", engine::MeshFactory::cube(), *colour,
                  Vec3(0.0f, -size.y * 0.5f, 0.0f), size);
        skin.m_bones.emplace_back(&bone);
        skin.m_pieces.emplace_back(&piece);
        above = &bone;
        drop = size.y;
    }
    chain.add_component<hair>();
}

void add_braid(engine::SceneObject& head) {
    const std::optional<Color> colour = take_off_tail(head);
    if (!colour) {
        return;
    }
    engine::SceneObject& braid = add_model(head, "braid", engine::MeshFactory::quad(), *colour,
                                           Vec3(0.0f, 0.13f, -0.2f), Vec3::one());
    auto& cloth = braid.add_component<engine::Cloth>();
    cloth.width = 0.34f;
    cloth.height = 0.45f;
    cloth.columns = 4;
    cloth.rows = 5;
    cloth.mass = 0.05f;
    braid.add_component<engine::StreamedMesh>();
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

// The stream crosses the field where the zombies are well on their way, in front of the
// defences; its ripples move on a frame every 0.15 s.
constexpr const char* kStreamLevels[] = {"level2", "level5", "level8", "level11"};
constexpr float kStreamZ = 12.0f;
constexpr float kStreamDepth = 3.0f;
constexpr int kRippleFrames = 4;
constexpr float kRippleSeconds = 0.15f;
constexpr Color kSpray{0.85f, 0.95f, 1.0f, 0.55f};

void add_stream(engine::World& world, float half_width) {
    engine::SceneObject& stream =
        add_model(*world.find("terrain"), "stream", engine::MeshFactory::plane(),
                  Color(1.0f, 1.0f, 1.0f, 0.85f), Vec3(0.0f, 0.04f, kStreamZ),
                  Vec3(half_width * 0.2f, 1.0f, kStreamDepth * 0.1f));
    engine::Material& surface = stream.get_component<engine::MeshRenderer>()->material();
    surface.set_render_queue(3001);
    surface.set_main_texture_scale(engine::Vec2(half_width * 0.5f, kStreamDepth * 0.5f));
    auto& ripples = stream.add_component<texture_anim>();
    ripples.m_dur = kRippleSeconds;
    for (int k = 0; k < kRippleFrames; ++k) {
        auto frame = std::make_shared<engine::Texture>();
        frame->name = "texture/water_" + std::to_string(k);
        ripples.m_textures.push_back(std::move(frame));
    }
    surface.set_main_texture(ripples.m_textures[0]);
    // Wading units find it by its layer; they walk through it.
    if (auto* physics = world.find_service<engine::PhysicsWorld>()) {
        stream.set_layer(physics->layers().name_to_layer("Water"));
    }
    stream.add_component<engine::BoxCollider>(Vec3(10.0f, 0.1f, 10.0f)).set_trigger(true);
}

// A spray: the wide ring a step leaves and the small splash inside it, both placed by the
// wading units' rings and fading as they grow old.
void add_spray(engine::World& world, const char* name, float size) {
    engine::SceneObject& spray = world.create_object(name);
    for (const float part : {1.0f, 0.45f}) {
        auto& rings = spray.create_child("rings").add_component<engine::ParticleSystem>();
        rings.loop = false;
        rings.play_on_awake = false;
        rings.duration = 0.1f;
        rings.emission_rate = 0.0f;
        rings.start_speed = 0.0f;
        rings.start_lifetime = 0.8f;
        rings.start_size = size * part;
        rings.start_color = kSpray;
        rings.simulation_space = engine::SimulationSpace::world;
    }
}

}  // namespace

bool level_has_stream(const std::string& script) {
    const std::string level = script.substr(0, script.find(','));
    return std::find(std::begin(kStreamLevels), std::end(kStreamLevels), level) !=
           std::end(kStreamLevels);
}

void add_water_rings(engine::SceneObject& unit) {
    auto& rings = unit.add_component<WaterWaveSystem>();
    rings.RayStart = &unit;
    rings.yUp = 0.05f;
}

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
    morph.m_anims = states->clips();
    morph.m_base = face;
    morph.m_Meshes = {engine::MeshFactory::cube(), grin_mesh()};
    morph.set_target(1);
    morph.m_lerp = kGrins[static_cast<std::size_t>(look) % std::size(kGrins)];
    if (look == 1) {
        add_ponytail(*head);
    }
    if (auto* pose = figure.get_component<figure_pose>()) {
        pose->m_materials.clear();
        collect_materials(figure, pose->m_materials);
    }
}

void hair_skin::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_bones);
    v(m_pieces);
}

void hair_skin::late_update() {
    for (std::size_t i = 0; i < m_bones.size() && i < m_pieces.size(); ++i) {
        if (m_bones[i] && m_pieces[i]) {
            engine::Transform& piece = m_pieces[i]->transform();
            piece.set_position(m_bones[i]->transform().position());
            piece.set_rotation(m_bones[i]->transform().rotation());
        }
    }
}

void add_cloth_braid(engine::SceneObject& figure) {
    if (engine::SceneObject* head = figure.find_child("body/head")) {
        add_braid(*head);
    }
}

void dress_level(engine::World& world, float half_width, float near_z, float far_z) {
    add_sky(world);
    add_terrain(world, half_width, near_z, far_z);
    const sys* game = sys::instance();
    if (game && level_has_stream(game->m_now_level_director)) {
        add_stream(world, half_width);
        add_spray(world, "scene_StandSpray", 0.9f);
        add_spray(world, "scene_MoveSpray", 1.3f);
    }
}

}  // namespace bulwark::content
