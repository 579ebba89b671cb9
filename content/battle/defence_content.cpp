#include "content/battle/defence_content.h"

#include <memory>
#include <string>

#include "battle/defences/aircraft_bombing.h"
#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "battle/defences/fort_calls.h"
#include "battle/defences/game_bottom_line.h"
#include "content/battle/model_parts.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_binding.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

enum class Shape { cube, cylinder, sphere, capsule };

// How one kind of defence looks: the body's shape, colour, size and height of its centre,
// and whether the defenders' bullets go through it.
struct DefenceLook {
    std::string_view prefab;
    Shape shape;
    Color colour;
    Vec3 size;
    float height;
    bool penetrable;
};

constexpr DefenceLook kFortLooks[] = {
    {"FortJiQiang", Shape::cylinder, {0.3f, 0.32f, 0.35f, 1.0f}, {1.2f, 0.6f, 1.2f}, 0.6f, true},
    {"FortDiCi", Shape::cube, {0.55f, 0.5f, 0.45f, 1.0f}, {1.8f, 0.2f, 1.8f}, 0.1f, true},
    {"FortTiaolei", Shape::sphere, {0.85f, 0.15f, 0.1f, 1.0f}, {0.6f, 0.25f, 0.6f}, 0.12f, true},
    {"FortYouTong", Shape::cylinder, {0.95f, 0.5f, 0.05f, 1.0f}, {0.9f, 0.6f, 0.9f}, 0.6f, true},
    {"FortYeDanGuan", Shape::capsule, {0.55f, 0.85f, 1.0f, 1.0f}, {0.9f, 0.7f, 0.9f}, 0.7f, true},
    {"FortMuZhaLan", Shape::cube, {0.6f, 0.4f, 0.2f, 1.0f}, {1.9f, 1.2f, 0.3f}, 0.6f, false},
    {"FortTieZhaLan", Shape::cube, {0.6f, 0.65f, 0.7f, 1.0f}, {1.9f, 1.4f, 0.25f}, 0.7f, false},
    {"FortShiQiang", Shape::cube, {0.5f, 0.5f, 0.48f, 1.0f}, {1.9f, 1.8f, 0.8f}, 0.9f, false},
};

constexpr DefenceLook kSurvivorLooks[] = {
    {"SurvuvingBow", Shape::capsule, {0.3f, 0.6f, 0.3f, 1.0f}, {0.8f, 0.9f, 0.8f}, 0.9f, false},
    {"SurvivingRifle", Shape::capsule, {0.35f, 0.4f, 0.6f, 1.0f}, {0.8f, 0.9f, 0.8f}, 0.9f, false},
    {"SurvivingFire", Shape::capsule, {0.85f, 0.45f, 0.2f, 1.0f}, {0.8f, 0.9f, 0.8f}, 0.9f, false},
    {"SurvivingMelee", Shape::capsule, {0.5f, 0.3f, 0.5f, 1.0f}, {0.8f, 0.9f, 0.8f}, 0.9f, false},
};

// A defence fills most of its 2 x 2 cell; placement centres the box at half its height.
constexpr Vec3 kCellBox{1.8f, 3.0f, 1.8f};
constexpr Vec3 kCellBoxCentre{0.0f, 1.5f, 0.0f};
constexpr float kHudHeight = 2.6f;
// Big enough to press on a phone from the battle camera's distance.
constexpr Vec3 kButtonSize{0.9f, 0.9f, 0.1f};
constexpr float kDamagedShade = 0.45f;

// The defence line across the near end of the field, its segments in the order they blow up.
constexpr float kLineZ = -18.0f;
constexpr float kLineWidth = 24.0f;
constexpr float kLineHeight = 3.0f;
constexpr int kLineSegments = 6;
constexpr float kFlightSeconds = 3.0f;

engine::MeshPtr mesh_of(Shape shape) {
    switch (shape) {
        case Shape::cylinder:
            return engine::MeshFactory::cylinder();
        case Shape::sphere:
            return engine::MeshFactory::sphere();
        case Shape::capsule:
            return engine::MeshFactory::capsule();
        case Shape::cube:
            break;
    }
    return engine::MeshFactory::cube();
}

// A part of a defence: its material carries the brightness of the hit flash.
engine::SceneObject& add_part(engine::SceneObject& parent, const std::string& name, Shape shape,
                              Color colour, Vec3 position, Vec3 scale) {
    engine::SceneObject& model = add_model(parent, name, mesh_of(shape), colour, position, scale);
    model.get_component<engine::MeshRenderer>()->material().set_float(FortBase::kBright, 0.0f);
    return model;
}

int fort_layer(engine::World& world) {
    auto* physics = world.find_service<engine::PhysicsWorld>();
    const int layer = physics ? physics->layers().name_to_layer("fort") : -1;
    return layer < 0 ? 0 : layer;
}

// A pressable button of the edit HUD calling the defence's handler with itself.
void add_button(engine::SceneObject& parent, const char* name, Color colour, Vec3 position,
                engine::SceneObject& defence, const char* handler, int layer) {
    engine::SceneObject& button =
        add_part(parent, name, Shape::cube, colour, position, kButtonSize);
    button.set_layer(layer);
    button.add_component<engine::BoxCollider>();
    button.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &defence,
                                                       handler);
}

// The edit HUD over the defence: confirm and cancel while it is placed, demolish once fixed.
// Its buttons sit on the defences' own layer, which no bullet's ray takes.
void add_edit_hud(engine::SceneObject& root, engine::World& world) {
    const int layer = fort_layer(world);
    engine::SceneObject& hud = root.create_child("fort_hud");
    hud.transform().set_local_position(Vec3(0.0f, kHudHeight, 0.0f));
    engine::SceneObject& edit = hud.create_child("edit");
    add_button(edit, "define", {0.3f, 0.8f, 0.3f, 1.0f}, {-0.55f, 0.0f, 0.0f}, root, "DefineFort",
               layer);
    add_button(edit, "cancel", {0.9f, 0.6f, 0.2f, 1.0f}, {0.55f, 0.0f, 0.0f}, root, "CancelFort",
               layer);
    engine::SceneObject& demolish = hud.create_child("destroy");
    add_button(demolish, "button", {0.9f, 0.25f, 0.2f, 1.0f}, Vec3::zero(), root, "DestroyFort",
               layer);
    demolish.set_active(false);
    hud.set_active(false);
}

// The placement marker on the ground, shown while the object is being placed.
void add_plane(engine::SceneObject& root) {
    engine::SceneObject& plane = add_part(root, "Plane", Shape::cube, {0.2f, 0.9f, 0.3f, 0.5f},
                                          {0.0f, 0.01f, 0.0f}, {1.9f, 0.02f, 1.9f});
    plane.set_active(false);
}

// Tagged "fort" on the default layer, so that zombies attack it and bullets meet it.
FortBase& build_defence(engine::SceneObject& root, const DefenceLook& look, engine::World& world) {
    root.set_tag("fort");
    root.add_component<engine::BoxCollider>(kCellBox, kCellBoxCentre);
    auto& base = root.add_component<FortBase>();
    base.fort_IsPenetrate = look.penetrable;
    base.fort_complete_mesh =
        &add_part(root, "model", look.shape, look.colour, {0.0f, look.height, 0.0f}, look.size);
    add_plane(root);
    add_edit_hud(root, world);
    return base;
}

// Forts also have a damaged model, a darker, lower copy of the intact one.
void build_fort(engine::SceneObject& root, const DefenceLook& look, engine::World& world) {
    FortBase& base = build_defence(root, look, world);
    const Color dark(look.colour.r * kDamagedShade, look.colour.g * kDamagedShade,
                     look.colour.b * kDamagedShade, 1.0f);
    const Vec3 worn(look.size.x, look.size.y * 0.6f, look.size.z);
    engine::SceneObject& damaged =
        add_part(root, "model_broken", look.shape, dark, {0.0f, look.height * 0.6f, 0.0f}, worn);
    damaged.set_active(false);
    base.fort_incomplete_mesh = &damaged;
}

engine::AnimatorControllerPtr flight_states() {
    return engine::AnimatorControllerBuilder("air_strike")
        .clip(AircraftBombing::kFlight, kFlightSeconds, false)
        .state(AircraftBombing::kFlight, AircraftBombing::kFlight)
        .default_state(AircraftBombing::kFlight)
        .build();
}

void build_line(engine::World& world, sys* game) {
    engine::SceneObject& line = world.create_object("bottom_line");
    line.set_tag("fort");
    line.transform().set_position(Vec3(0.0f, 0.0f, kLineZ));
    line.add_component<engine::BoxCollider>(Vec3(kLineWidth, kLineHeight, 1.0f),
                                            Vec3(0.0f, kLineHeight * 0.5f, 0.0f));
    auto& bottom = line.add_component<GameBottomLine>();
    const float width = kLineWidth / static_cast<float>(kLineSegments);
    for (int i = 0; i < kLineSegments; ++i) {
        const float x = -kLineWidth * 0.5f + width * (static_cast<float>(i) + 0.5f);
        engine::SceneObject& segment =
            add_part(line, "segment_" + std::to_string(i), Shape::cube, {0.55f, 0.55f, 0.6f, 1.0f},
                     {x, 0.75f, 0.0f}, {width - 0.2f, 1.5f, 0.8f});
        bottom.materials.emplace_back(segment.get_component<engine::MeshRenderer>());
    }
    engine::SceneObject& ruin = add_part(line, "ruin", Shape::cube, {0.25f, 0.22f, 0.2f, 1.0f},
                                         {0.0f, 0.15f, 0.0f}, {kLineWidth, 0.3f, 1.2f});
    ruin.set_active(false);
    bottom.end_obj = &ruin;
    if (game) {
        game->m_enemyTaget = &line;
    }
}

// The plane runs on real time: its flight is what sets the game running again.
void build_air_strike(engine::World& world, sys* game) {
    engine::SceneObject& strike = world.create_object("air_strike");
    auto& bombing = strike.add_component<AircraftBombing>();
    engine::SceneObject& plane = add_part(strike, "plane", Shape::cube, {0.3f, 0.35f, 0.3f, 1.0f},
                                          {0.0f, 12.0f, 0.0f}, {1.2f, 0.6f, 4.0f});
    add_part(plane, "wings", Shape::cube, {0.3f, 0.35f, 0.3f, 1.0f}, Vec3::zero(),
             {6.0f, 0.1f, 0.25f});
    auto& animator = plane.add_component<engine::Animator>(flight_states());
    animator.update_mode = engine::Animator::UpdateMode::unscaled_time;
    plane.add_component<AircraftBombingAnimatron>();
    auto& trail = plane.add_component<engine::ParticleSystem>();
    trail.start_lifetime = 1.0f;
    trail.start_speed = 2.0f;
    trail.start_size = 0.4f;
    trail.emission_rate = 30.0f;
    bombing.particle = &trail;
    bombing.m_animator = &animator;
    plane.set_active(false);
    if (game) {
        game->m_aircraftBombing = &bombing;
    }
}

// The pools last the run (the survivors' across restarts), so the first level makes them.
void build_fort_pools(engine::World& world, sys* game) {
    CreageFort* pools = world.find_component<CreageFort>(true);
    if (!pools) {
        engine::SceneObject& holder = world.create_object("CreageFort");
        world.keep_across_loads(holder);
        pools = &holder.add_component<CreageFort>();
    }
    if (game) {
        game->m_CreageFort = pools;
    }
}

}  // namespace

void register_defence_content(engine::World& world) {
    install_battle_fort_calls(world);
    for (const DefenceLook& look : kFortLooks) {
        world.templates().add(
            CreageFort::kTemplateFolder + std::string(look.prefab),
            [&look, &world](engine::SceneObject& root) { build_fort(root, look, world); });
    }
    for (const DefenceLook& look : kSurvivorLooks) {
        world.templates().add(
            CreageFort::kTemplateFolder + std::string(look.prefab),
            [&look, &world](engine::SceneObject& root) { build_defence(root, look, world); });
    }
}

void build_defences(engine::World& world) {
    sys* game = sys::instance();
    build_line(world, game);
    build_air_strike(world, game);
    build_fort_pools(world, game);
}

}  // namespace bulwark::content
