/*
 * Assembles the battle's drops from simple meshes and hangs the game components on them. Ground
 * pickups and the parachuted crate are registered as named builders in the world's templates, and
 * the item spawner then looks up the same names, so register_drop_content has to run before
 * build_item_spawner. Both walk the one kPickups table, which keeps their names in step. Coins,
 * diamonds and the drone take another path: their builders fill objects that already exist under
 * the pool owner.
 */
#include "content/battle/drop_content.h"

#include <memory>
#include <string>

#include "battle/drops/coin.h"
#include "battle/drops/create_item.h"
#include "battle/drops/drone.h"
#include "battle/drops/parachute.h"
#include "battle/drops/pickup_item.h"
#include "content/battle/model_parts.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_binding.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kDiamond{0.2f, 0.95f, 1.0f, 1.0f};
constexpr Color kDroneBody{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kDroneRotor{0.2f, 0.2f, 0.22f, 1.0f};
constexpr Color kDroneLight{1.0f, 0.3f, 0.2f, 1.0f};

// Drops float at knee height so that they read over the ground.
constexpr float kDropHeight = 0.5f;
// The drone sweeps 5 units either side of the middle of the view, reaching each edge in about
// two seconds of easing.
constexpr float kDroneBorder = 5.0f;
constexpr float kDroneSpeed = 0.5f;
constexpr float kTrailTime = 0.3f;
constexpr float kTrailWidth = 0.15f;

constexpr float kPickupLife = 60.0f;
constexpr float kPickupRadius = 0.8f;
constexpr int kShotgunId = 2;

// Gives a null clip when the world has no audio system; the drop is then built all the same, with
// an empty clip.
engine::ClipPtr sound(const engine::World& world, const char* name) {
    auto* audio = world.find_service<engine::AudioSystem>();
    return audio ? audio->load_clip(std::string("sound/") + name) : nullptr;
}

// A fading ribbon of the drop's colour behind it while it flies.
void add_trail(engine::SceneObject& drop, Color colour) {
    engine::SceneObject& holder = drop.create_child("GameObject");
    auto& trail = holder.create_child("coin").add_component<engine::TrailRenderer>();
    trail.time = kTrailTime;
    trail.start_width = kTrailWidth;
    trail.color = engine::Gradient({{colour, 0.0f}, {colour, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

void build_drop(engine::SceneObject& drop, bool is_diamond) {
    auto& item = drop.add_component<coin>();
    item.m_idDia = is_diamond;
    if (is_diamond) {
        // A cut stone: a low crown over a deep point.
        engine::SceneObject& gem = add_model(drop, "model", spike_mesh(), kDiamond,
                                             Vec3(0.0f, kDropHeight, 0.0f), Vec3(0.4f, 0.2f, 0.4f));
        // The pavilion is a child of the gem, so its scale multiplies the gem's: -2.0 times 0.2
        // gives -0.4, a spike mirrored downward and twice as tall as the crown, while x and z stay
        // at 0.4 so that the two halves meet at the same width.
        add_model(gem, "pavilion", spike_mesh(), Color(0.6f, 0.95f, 1.0f, 1.0f), Vec3::zero(),
                  Vec3(1.0f, -2.0f, 1.0f));
        item.obj = &gem;
    } else {
        // A coin on its edge, its face stamped with a darker disc.
        engine::SceneObject& disc =
            add_model(drop, "model", engine::MeshFactory::cylinder(), kGold,
                      Vec3(0.0f, kDropHeight, 0.0f), Vec3(0.45f, 0.04f, 0.45f));
        disc.transform().set_local_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
        // Scaled relative to the disc: 0.7 of 0.45 is 0.315 across and 1.3 of 0.04 is 0.052 thick,
        // so the stamp is narrower than the coin but stands out on both sides. At 1.0 or less in y
        // it would not rise above the coin's faces.
        add_model(disc, "face", engine::MeshFactory::cylinder(), Color(0.8f, 0.55f, 0.1f, 1.0f),
                  Vec3::zero(), Vec3(0.7f, 1.3f, 0.7f));
        item.obj = &disc;
    }
    add_trail(drop, is_diamond ? kDiamond : kGold);
    item.m_audio = sound(drop.world(), is_diamond ? "diamond" : "coin");
}

// A white quadcopter with a red light, tapped through the world picker.
void build_drone(engine::SceneObject& root) {
    auto& drone = root.add_component<Drone>();
    drone.m_border = kDroneBorder;
    drone.m_speed = kDroneSpeed;
    add_model(root, "body", engine::MeshFactory::cube(), kDroneBody, Vec3::zero(),
              Vec3(0.8f, 0.2f, 0.8f));
    add_model(root, "light", engine::MeshFactory::sphere(), kDroneLight, Vec3(0.0f, -0.15f, 0.0f),
              Vec3(0.15f, 0.15f, 0.15f));
    const float reach = 0.55f;
    const Vec3 arms[] = {
        {reach, 0.1f, reach}, {-reach, 0.1f, reach}, {reach, 0.1f, -reach}, {-reach, 0.1f, -reach}};
    for (const Vec3& arm : arms) {
        add_model(root, "rotor", engine::MeshFactory::cylinder(), kDroneRotor, arm,
                  Vec3(0.5f, 0.03f, 0.5f));
    }
    root.add_component<engine::BoxCollider>(Vec3(1.6f, 0.5f, 1.6f)).set_trigger(true);
    // The handler is named by a string, which the compiler does not check, so a rename of the
    // handler has to be repeated here by hand.
    root.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, nullptr,
                                                     "OnClick");
}

// One row per ground pickup. The meaning of value depends on type: a pickup_item resource constant
// for "res", a gun id for "gun".
struct PickupLook {
    const char* name;
    const char* type;
    int value;
    Color colour;
};

constexpr PickupLook kPickups[] = {
    {"item/pickup_refill", "res", pickup_item::res_refill, {0.95f, 0.75f, 0.2f, 1.0f}},
    {"item/pickup_heal", "res", pickup_item::res_heal, {0.3f, 0.9f, 0.35f, 1.0f}},
    {"item/pickup_grenade", "res", pickup_item::res_grenade, {0.35f, 0.5f, 0.25f, 1.0f}},
    {"item/pickup_landmine", "res", pickup_item::res_landmine, {0.5f, 0.45f, 0.4f, 1.0f}},
    {"item/pickup_shotgun", "gun", kShotgunId, {0.55f, 0.35f, 0.2f, 1.0f}},
};

void build_pickup(engine::SceneObject& root, const PickupLook& look) {
    auto& item = root.add_component<pickup_item>();
    item.m_type = look.type;
    item.m_value = look.value;
    item.m_life = kPickupLife;
    item.m_show_obj = &add_model(root, "model", engine::MeshFactory::cube(), look.colour,
                                 Vec3(0.0f, 1.3f, 0.0f), Vec3(0.5f, 0.5f, 0.5f));
    // Only the "res" rows get this clip; the shotgun row leaves m_audio as the component set it
    // up.
    if (item.m_type == "res") {
        item.m_audio = sound(root.world(), "Resource");
    }
    root.add_component<engine::SphereCollider>(kPickupRadius, Vec3(0.0f, 1.0f, 0.0f))
        .set_trigger(true);
}

// A supply crate under its canopy, which folds when the crate touches down.
void build_supply_crate(engine::SceneObject& root) {
    add_model(root, "crate", engine::MeshFactory::cube(), {0.55f, 0.42f, 0.25f, 1.0f},
              Vec3(0.0f, 0.4f, 0.0f), Vec3(0.8f, 0.8f, 0.8f));
    root.add_component<parachute>().m_parachute =
        &add_model(root, "canopy", engine::MeshFactory::sphere(), {0.9f, 0.9f, 0.85f, 1.0f},
                   Vec3(0.0f, 2.2f, 0.0f), Vec3(2.0f, 0.8f, 2.0f));
}

// The most pickups the level's spawner keeps on the field at once.
constexpr int kMostSpawnedItems = 3;

}  // namespace

void register_drop_content(engine::World& world) {
    for (const PickupLook& look : kPickups) {
        // The lambda keeps a reference to the row, not a copy. This works because kPickups has
        // static storage and is still there whenever a builder runs; rows of a local table would
        // dangle once this function returned.
        world.templates().add(look.name,
                              [&look](engine::SceneObject& root) { build_pickup(root, look); });
    }
    world.templates().add(kSupplyCrate, build_supply_crate);
}

void build_item_spawner(engine::World& world) {
    auto& spawner = world.create_object("create_item").add_component<create_item>();
    spawner.m_max_num = kMostSpawnedItems;
    // Entry 0 is never drawn; the crates come after the ground pickups.
    spawner.m_res.emplace_back(nullptr);
    // Entries 1 to 5 follow the table's order, refill first and shotgun last, and the crate
    // becomes entry 6, so reordering kPickups shifts these indices.
    for (const PickupLook& look : kPickups) {
        spawner.m_res.emplace_back(world.templates().get(look.name));
    }
    spawner.m_res.emplace_back(world.templates().get(kSupplyCrate));
}

// The builders add to whatever object they are given and clear nothing first, so a second call on
// the same pool owner would build the models twice over.
void build_drop_templates(engine::SceneObject& pools) {
    if (engine::SceneObject* gold = pools.find_child("coin")) {
        build_drop(*gold, false);
    }
    if (engine::SceneObject* diamond = pools.find_child("dia")) {
        build_drop(*diamond, true);
    }
    if (engine::SceneObject* drone = pools.find_child("Drone_white")) {
        build_drone(*drone);
    }
}

}  // namespace bulwark::content
