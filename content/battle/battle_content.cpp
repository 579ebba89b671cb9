#include "content/battle/battle_content.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "battle/create_zombie.h"
#include "battle/defences/fort_effects.h"
#include "battle/drops/drop_pools.h"
#include "battle/enemy_init.h"
#include "battle/joystick.h"
#include "battle/placement/cam_control.h"
#include "battle/units/unit_ex.h"
#include "battle/units/zombie.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/grenade.h"
#include "battle/weapons/grenade_show.h"
#include "battle/weapons/hand_gun.h"
#include "battle/weapons/handgun_shoot.h"
#include "battle/weapons/landmine.h"
#include "battle/weapons/mini_gun.h"
#include "battle/weapons/shot_gun.h"
#include "battle/weapons/sniper_gun.h"
#include "battle/weapons/submachine_gun.h"
#include "battle/weapons/throw_pools.h"
#include "content/battle/battle_feedback.h"
#include "content/battle/camera_rig.h"
#include "content/battle/defence_content.h"
#include "content/battle/dressing_content.h"
#include "content/battle/drop_content.h"
#include "content/battle/effect_content.h"
#include "content/battle/lineup_scene.h"
#include "content/battle/model_parts.h"
#include "content/battle/timed_expiry.h"
#include "content/battle/uplevel_effect.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/decal_painter.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_binding.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// The layer table of the battlefield. The solid colliders of units, defences and the ground
// stay on the default layer, which every battle query includes.
constexpr struct {
    int layer;
    const char* name;
} kLayers[] = {{4, "Water"}, {8, "enemy"}, {9, "player"}, {10, "fort"}, {11, "terrain"}};

// Spawn points across the far end of the field; zombies walk from them towards -z.
const Vec3 kSpawnPoints[] = {{-4.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 30.0f}, {4.0f, 0.0f, 30.0f}};
// Half sizes of the ground and where the invisible walls around it stand.
constexpr float kFieldHalfWidth = 12.0f;
constexpr float kFieldNear = -26.0f;
constexpr float kLaneWidth = 9.0f;
constexpr float kFieldFar = 36.0f;
constexpr float kWallHeight = 4.0f;
// The character's stand: the two cells on each side of the point where it comes alive, from
// the row behind it to the second row ahead, in which a defence would stand on it or in the
// way of its shots. A purchase starts on the cell ahead and to its right and looks for a free
// cell around it when that is taken: so bought defences land beside the stand, clear of the
// character. Thin, so that the placement's rays from the camera to the cells beyond it pass
// over it.
constexpr Vec3 kStandCentre{0.0f, 0.0f, 1.0f};
constexpr Vec3 kStandSize{4.0f, 0.1f, 6.0f};
constexpr Color kStandColour{0.42f, 0.4f, 0.36f, 1.0f};
// The battle sizes its marks in quarter units: a crater (12) is 3 units across, about the
// reach of a grenade's blast, and a splash of blood (5 to 15) one to four.
constexpr float kMarkScale = 0.25f;

engine::AnimatorControllerPtr character_states() {
    return engine::AnimatorControllerBuilder("player")
        .clip("idle", 1.0f, engine::ClipWrap::loop)
        .clip("alive", 0.5f, engine::ClipWrap::once)
        .clip("death", 1.2f, engine::ClipWrap::once)
        .state("Idle", "idle")
        .state("Alive", "alive")
        .state("Death_01", "death")
        .state("Death_02", "death")
        .clip("shoot", 0.3f, engine::ClipWrap::loop)
        .clip("reload", 1.0f, engine::ClipWrap::once)
        .state("Shoot0", "shoot")
        .state("Shoot1", "shoot")
        .state("Shoot", "shoot")
        .state("Reload", "reload")
        .behaviour<handgun_shoot>("Shoot0")
        .behaviour<handgun_shoot>("Shoot1")
        .default_state("Idle")
        .float_parameter("Speed_f")
        .float_parameter("Head_Horizontal_f")
        .float_parameter("Body_Horizontal_f")
        .build();
}

engine::AnimatorControllerPtr zombie_states() {
    return engine::AnimatorControllerBuilder("zombie")
        .clip("run", 1.0f, engine::ClipWrap::loop)
        .clip("attack", 0.8f, engine::ClipWrap::once)
        .clip("eat", 2.0f, engine::ClipWrap::loop)
        .clip("death", 1.2f, engine::ClipWrap::once)
        .state("Z_Run", "run")
        .state("Z_Attack1", "attack")
        .state("Z_Attack2", "attack")
        .state("Zombie_Eating", "eat")
        .clip("shoot", 0.3f, engine::ClipWrap::loop)
        .state("Z_Shoot0", "shoot")
        .state("Z_Shoot1", "shoot")
        .state("Death_01", "death")
        .state("Death_02", "death")
        .default_state("Z_Run")
        .float_parameter("Speed_f")
        .float_parameter("Head_Horizontal_f")
        .float_parameter("Body_Horizontal_f")
        .build();
}

// The bullet template of one gun, kept inactive under it: each gun writes its own attack
// into its template.
engine::SceneObject& add_bullet_template(engine::SceneObject& gun, const std::string& target) {
    engine::SceneObject& shot = gun.create_child("bullet");
    auto& flight = shot.add_component<bullet>();
    flight.m_tag = target;
    const Color colour(1.0f, 0.9f, 0.3f, 1.0f);
    add_tracer(shot, colour, Vec3(0.07f, 0.07f, 0.5f), 0.08f);
    flight.m_show_object = &add_streak(shot, colour);
    flight.m_hit_sound = battle_sounds(gun.world(), {"hit_0", "hit_1", "hit_2"});
    flight.m_blood_textures = blood_textures();
    shot.set_active(false);
    return shot;
}

// Fits a gun kind to its object: the unit that carries it, a muzzle at its front end, its
// bullet template, its shells and its sounds (the minigun's shot is the wind-up and run-down
// of its barrels).
template <class Gun>
Gun& add_gun(engine::SceneObject& gun, engine::SceneObject& unit, const std::string& target,
             const char* shot) {
    auto& kind = gun.add_component<Gun>();
    kind.m_unit = &unit;
    engine::SceneObject& muzzle = gun.create_child("muzzle");
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, 0.6f));
    kind.m_gun_fire_root = &muzzle;
    // The rapid guns hold their flash shown while they fire; the others show a copy a shot.
    constexpr bool held = std::is_same_v<Gun, submachine_gun> || std::is_same_v<Gun, mini_gun>;
    kind.m_gun_fire_effect = &add_muzzle_flash(muzzle, !held);
    kind.m_bullet = &add_bullet_template(gun, target);
    const engine::World& world = gun.world();
    kind.m_reload_audio2 = battle_sound(world, "reload");
    if constexpr (std::is_same_v<Gun, mini_gun>) {
        kind.m_bullet_case = &add_shell_stream(gun, false);
        kind.m_start_audio = battle_sound(world, "minigun_start");
        kind.m_end_audio = battle_sound(world, "minigun_end");
    } else {
        kind.m_bullet_case = held ? &add_shell_stream(gun, true) : &add_shell_copy(gun);
        kind.m_shoot_audio = battle_sound(world, shot);
    }
    return kind;
}

// The character's states that the gun kinds play.
template <class Gun>
Gun& add_player_gun(engine::SceneObject& gun, engine::SceneObject& unit, engine::Vec2 spread,
                    const char* shot) {
    auto& kind = add_gun<Gun>(gun, unit, "enemy", shot);
    kind.m_rand = spread;
    kind.m_idle_anim = "Idle";
    kind.m_shoot_anim = "Shoot";
    if constexpr (!std::is_same_v<Gun, mini_gun>) {
        kind.m_reload_anim = "Reload";
    }
    return kind;
}

// One row per gun the character carries, in the order of its gun list (the "index" of the
// gun's configuration section): the section without "gun_", the maker that fits its kind to
// the gun object, the gun's look, whether a laser sight fits it (not the scattergun's) and
// the weapon id (its section's "index") under which the character carries it on its back
// (0: the pistol, which is never carried there).
struct GunRow {
    const char* section;
    void (*make)(engine::SceneObject& gun, engine::SceneObject& unit);
    Color colour;
    Vec3 size;
    bool laser;
    int back;
};

const Color kGunColour(0.15f, 0.15f, 0.15f, 1.0f);
const Vec3 kGunSize(0.15f, 0.15f, 0.6f);

const GunRow kGuns[] = {
    {.section = "handgun",
     .make =
         [](engine::SceneObject& gun, engine::SceneObject& unit) {
             add_player_gun<hand_gun>(gun, unit, engine::Vec2(), "shot_handgun");
         },
     .colour = kGunColour,
     .size = kGunSize,
     .laser = true,
     .back = 0},
    {.section = "shotgun",
     .make =
         [](engine::SceneObject& gun, engine::SceneObject& unit) {
             add_player_gun<shot_gun>(gun, unit, engine::Vec2(8.0f, 0.0f), "shot_shotgun");
         },
     .colour = kGunColour,
     .size = kGunSize,
     .laser = false,
     .back = 4},
    {.section = "sniper",
     .make =
         [](engine::SceneObject& gun, engine::SceneObject& unit) {
             add_player_gun<sniper_gun>(gun, unit, engine::Vec2(), "shot_sniper")
                 .m_bullet->get_component<bullet>()
                 ->m_penetration = true;
         },
     .colour = kGunColour,
     .size = kGunSize,
     .laser = true,
     .back = 5},
    {.section = "smg",
     .make =
         [](engine::SceneObject& gun, engine::SceneObject& unit) {
             add_player_gun<submachine_gun>(gun, unit, engine::Vec2(0.0f, 4.0f), "shot_smg");
         },
     .colour = kGunColour,
     .size = kGunSize,
     .laser = true,
     .back = 6},
    {.section = "minigun",
     .make =
         [](engine::SceneObject& gun, engine::SceneObject& unit) {
             add_player_gun<mini_gun>(gun, unit, engine::Vec2(0.0f, 6.0f), nullptr);
         },
     .colour = kGunColour,
     .size = kGunSize,
     .laser = true,
     .back = 7},
};

// A grenade thrown by the character: it falls on a rigid body and hurts zombies.
void build_grenade(engine::SceneObject& root, engine::World& world) {
    engine::add_plain_mesh(root, engine::MeshFactory::sphere(), Color(0.2f, 0.3f, 0.1f, 1.0f));
    root.transform().set_local_scale(Vec3(0.3f, 0.3f, 0.3f));
    root.add_component<engine::SphereCollider>(0.5f);
    root.add_component<engine::Rigidbody>();
    auto& blast = root.add_component<grenade>();
    blast.m_time = 2.0f;
    blast.m_tag = "enemy";
    blast.m_explosion = world.templates().get("effect/zombie_blast");
    blast.m_crater_textures = crater_textures();
}

void build_landmine(engine::SceneObject& root, engine::World& world) {
    engine::add_plain_mesh(root, engine::MeshFactory::cube(), Color(0.3f, 0.3f, 0.25f, 1.0f));
    root.transform().set_local_scale(Vec3(0.6f, 0.1f, 0.6f));
    // The pressure zone reaches 1 unit around the mine (the radius scales by the largest
    // axis, 0.6): a zombie that comes to bite the character who laid it steps on it.
    root.add_component<engine::SphereCollider>(1.0f / 0.6f).set_trigger(true);
    auto& mine = root.add_component<landmine>();
    mine.m_tag = "enemy";
    mine.m_explosion = world.templates().get("effect/zombie_blast");
}

// Three grenades on the character's belt, on its left hip.
void add_grenade_belt(engine::SceneObject& root) {
    engine::SceneObject& belt = root.create_child("grenade_show");
    belt.transform().set_local_position(Vec3(-0.3f, 0.45f, 0.05f));
    auto& show = belt.add_component<grenade_show>();
    engine::Ref<engine::SceneObject>* items[] = {&show.m_item1, &show.m_item2, &show.m_item3};
    for (int k = 0; k < 3; ++k) {
        *items[k] = &add_model(belt, "grenade" + std::to_string(k + 1),
                               engine::MeshFactory::sphere(), Color(0.3f, 0.38f, 0.22f, 1.0f),
                               Vec3(0.0f, 0.0f, 0.12f * static_cast<float>(k - 1)),
                               Vec3(0.1f, 0.12f, 0.1f));
    }
}

// The character: object "player", tagged "player", on a character controller, with the gun
// objects under "gun_base" named after their sections.
void build_player(engine::SceneObject& root, engine::World& world) {
    root.set_tag("player");
    root.add_component<engine::CharacterController>(0.5f, 1.9f, Vec3(0.0f, 0.5f, 0.0f));
    root.add_component<engine::Animator>(character_states());
    auto& unit = root.add_component<unit_ex>();
    add_blob_shadow(root, -0.48f, 0.55f);
    add_water_rings(root);
    // One figure per head of the character dialog, in its order; init shows the chosen one.
    using Headwear = FigureLook::Headwear;
    const Color skin(0.92f, 0.72f, 0.55f, 1.0f);
    const FigureLook heads[] = {
        {.skin = skin,
         .shirt = Color(0.2f, 0.4f, 0.95f, 1.0f),
         .trousers = Color(0.2f, 0.22f, 0.3f, 1.0f),
         .headwear_colour = Color(0.3f, 0.2f, 0.1f, 1.0f),
         .headwear = Headwear::hair},
        {.skin = Color(0.95f, 0.78f, 0.65f, 1.0f),
         .shirt = Color(0.85f, 0.25f, 0.2f, 1.0f),
         .trousers = Color(0.25f, 0.25f, 0.3f, 1.0f),
         .headwear_colour = Color(0.95f, 0.8f, 0.35f, 1.0f),
         .headwear = Headwear::long_hair,
         .bulk = 0.9f},
        {.skin = Color(0.6f, 0.42f, 0.3f, 1.0f),
         .shirt = Color(0.9f, 0.75f, 0.2f, 1.0f),
         .trousers = Color(0.3f, 0.35f, 0.2f, 1.0f),
         .headwear_colour = Color(0.2f, 0.45f, 0.2f, 1.0f),
         .headwear = Headwear::cap,
         .bulk = 1.1f},
    };
    for (std::size_t k = 0; k < std::size(heads); ++k) {
        engine::SceneObject& figure =
            add_figure(root, "model_" + std::to_string(k), heads[k], -0.45f);
        present_character(figure, static_cast<int>(k));
        unit.m_units.emplace_back(&figure);
    }
    add_grenade_belt(root);
    unit.m_grenade = world.templates().get("item/grenade");
    unit.m_landmine = world.templates().get("item/landmine");
    unit.m_uplevel_effect = world.templates().get("effect/uplevel");
    // The guns are held on the aim line: the character faces its target, and its bullets fly
    // straight ahead from the muzzle, so an offset muzzle would miss a slim zombie.
    engine::SceneObject& guns = root.create_child("gun_base");
    guns.transform().set_local_position(Vec3(0.0f, 0.7f, 0.5f));
    unit.m_gun_base = &guns;
    // The big guns not in hand hang across the back, each in the slot of its weapon id.
    engine::SceneObject& back = root.create_child("back_guns");
    back.transform().set_local_position(Vec3(0.0f, 1.3f, -0.25f));
    back.transform().set_local_euler_angles(Vec3(0.0f, 0.0f, 40.0f));
    for (const GunRow& row : kGuns) {
        engine::SceneObject& gun = add_model(guns, row.section, engine::MeshFactory::cube(),
                                             row.colour, Vec3::zero(), row.size);
        row.make(gun, root);
        auto& kind = *gun.get_component<gun_base>();
        if (row.laser) {
            kind.m_laser = &add_laser(*kind.m_gun_fire_root);
        }
        gun.set_active(false);
        unit.m_guns.emplace_back(&gun);
        if (row.back > 0) {
            engine::SceneObject& carried =
                add_model(back, row.section, engine::MeshFactory::cube(), row.colour, Vec3::zero(),
                          Vec3(row.size.z, row.size.x, row.size.y));
            carried.set_active(false);
            unit.m_bak_guns.resize(
                std::max(unit.m_bak_guns.size(), static_cast<std::size_t>(row.back) + 1));
            unit.m_bak_guns[static_cast<std::size_t>(row.back)] = &carried;
        }
    }
    unit.m_step_audios = battle_sounds(world, {"step", "step_1", "step_2"});
    unit.m_spot_light = &add_flash_light(root);
}

// How a zombie kind looks and fights: body colour and scale, the rate of its bite, whether it
// carries a gun and whether it is a bomber (a round body that blows up).
struct ZombieLook {
    FigureLook figure;
    float size;
    float attack_rate;
    bool gun;
    bool bomber;
};

// One row per zombie kind, in the order of the configuration's "enemy_type": its section and
// its look. Each kind is told apart at the battle camera's distance by its build, shirt and
// skin. Every kind is built by build_zombie.
struct ZombieRow {
    const char* section;
    ZombieLook look;
};

using Headwear = FigureLook::Headwear;
const Color kSkin(0.45f, 0.7f, 0.35f, 1.0f);
const Color kRags(0.35f, 0.3f, 0.35f, 1.0f);
const Color kHair(0.2f, 0.15f, 0.1f, 1.0f);

const ZombieRow kZombies[] = {
    {.section = "zombie_walker",
     .look = {.figure = {.skin = kSkin,
                         .shirt = Color(0.4f, 0.5f, 0.65f, 1.0f),
                         .trousers = Color(0.35f, 0.28f, 0.2f, 1.0f),
                         .headwear_colour = kHair,
                         .headwear = Headwear::hair,
                         .bulk = 1.0f,
                         .zombie = true},
              .size = 1.0f,
              .attack_rate = 1.0f,
              .gun = false,
              .bomber = false}},
    {.section = "zombie_runner",
     .look = {.figure = {.skin = Color(0.7f, 0.85f, 0.4f, 1.0f),
                         .shirt = Color(0.85f, 0.2f, 0.25f, 1.0f),
                         .trousers = kRags,
                         .headwear_colour = kHair,
                         .headwear = Headwear::none,
                         .bulk = 0.8f,
                         .zombie = true},
              .size = 0.8f,
              .attack_rate = 0.8f,
              .gun = false,
              .bomber = false}},
    {.section = "zombie_brute",
     .look = {.figure = {.skin = Color(0.3f, 0.5f, 0.3f, 1.0f),
                         .shirt = Color(0.45f, 0.4f, 0.3f, 1.0f),
                         .trousers = Color(0.25f, 0.25f, 0.28f, 1.0f),
                         .headwear_colour = kHair,
                         .headwear = Headwear::none,
                         .bulk = 1.6f,
                         .zombie = true},
              .size = 1.25f,
              .attack_rate = 1.5f,
              .gun = false,
              .bomber = false}},
    {.section = "zombie_gunner",
     .look = {.figure = {.skin = kSkin,
                         .shirt = Color(0.3f, 0.38f, 0.2f, 1.0f),
                         .trousers = Color(0.25f, 0.3f, 0.18f, 1.0f),
                         .headwear_colour = Color(0.22f, 0.28f, 0.15f, 1.0f),
                         .headwear = Headwear::helmet,
                         .bulk = 1.0f,
                         .zombie = true},
              .size = 1.0f,
              .attack_rate = 1.0f,
              .gun = true,
              .bomber = false}},
    {.section = "zombie_bomber",
     .look = {.figure = {.skin = kSkin,
                         .shirt = Color(0.2f, 0.2f, 0.2f, 1.0f),
                         .trousers = kRags,
                         .headwear_colour = kHair,
                         .headwear = Headwear::none,
                         .bulk = 1.2f,
                         .zombie = true,
                         .belly = true},
              .size = 1.0f,
              .attack_rate = 1.0f,
              .gun = false,
              .bomber = true}},
    {.section = "zombie_boss",
     .look = {.figure = {.skin = Color(0.55f, 0.3f, 0.65f, 1.0f),
                         .shirt = Color(0.15f, 0.12f, 0.15f, 1.0f),
                         .trousers = Color(0.3f, 0.1f, 0.1f, 1.0f),
                         .headwear_colour = Color(0.85f, 0.8f, 0.7f, 1.0f),
                         .headwear = Headwear::horns,
                         .bulk = 1.5f,
                         .zombie = true},
              .size = 1.6f,
              .attack_rate = 2.0f,
              .gun = false,
              .bomber = false}},
};

// A zombie: tagged "enemy" on the default layer, a character controller, the trigger sphere of
// its reach, its animator, the tracking sign "SI" and its body model.
void build_zombie(engine::SceneObject& root, const ZombieLook& look, engine::World& world) {
    root.set_tag("enemy");
    root.transform().set_local_scale(Vec3(look.size, look.size, look.size));
    // A zombie's reach acts on the character and the defences only: it never pairs with
    // another zombie's body, which in a crowd would be nearly every pair the physics makes.
    constexpr std::uint32_t zombie_bodies = 1u << 1;
    root.add_component<engine::CharacterController>(0.4f, 1.9f, Vec3(0.0f, 1.0f, 0.0f))
        .set_pair_filter(zombie_bodies, ~std::uint32_t{0});
    auto& reach = root.add_component<engine::SphereCollider>(1.0f, Vec3(0.0f, 1.0f, 0.0f));
    reach.set_trigger(true);
    reach.set_pair_filter(1, ~zombie_bodies);
    root.add_component<engine::Animator>(zombie_states());
    auto& unit = root.add_component<zombie>();
    add_blob_shadow(root, 0.02f / look.size, 0.5f);
    unit.m_blood_textures = blood_textures();
    add_water_rings(root);
    unit.m_attack_rate = look.attack_rate;
    unit.m_gun = look.gun;
    if (look.bomber) {
        unit.m_bomb.emplace_back(world.templates().get("effect/zombie_blast"));
    }
    unit.m_mesh = &add_figure(root, "model", look.figure, 0.05f);
    if (look.gun) {
        engine::SceneObject& gun =
            add_model(root, "gun", engine::MeshFactory::cube(), Color(0.1f, 0.1f, 0.1f, 1.0f),
                      Vec3(0.0f, 1.1f, 0.5f), Vec3(0.15f, 0.15f, 0.7f));
        // The gun plays its shooting states on the zombie's animator, alternating 0 and 1.
        add_gun<hand_gun>(gun, root, "player", "shoot").m_shoot_anim = "Z_Shoot";
    }
    engine::SceneObject& sign =
        add_model(root, "SI", engine::MeshFactory::sphere(), Color(1.0f, 0.1f, 0.1f, 1.0f),
                  Vec3(0.0f, 2.4f, 0.0f), Vec3(0.25f, 0.25f, 0.25f));
    sign.set_active(false);
}

void build_blast(engine::SceneObject& root) {
    engine::add_plain_mesh(root, engine::MeshFactory::sphere(), Color(1.0f, 0.6f, 0.1f, 1.0f));
    root.transform().set_local_scale(Vec3(3.0f, 3.0f, 3.0f));
    root.add_component<timed_expiry>(0.4f);
    add_explosion_light(root, 2.5f);
    add_blast_flash(root, 1.2f, 0.15f);
    add_blast_sound(root, 0.1f);
}

void name_layers(engine::World& world) {
    if (auto* physics = world.find_service<engine::PhysicsWorld>()) {
        for (const auto& entry : kLayers) {
            physics->layers().set_name(entry.layer, entry.name);
        }
    }
}

// The object's material draws the texture of the resource path, tiled scale times.
engine::Material& textured(engine::SceneObject& object, const char* texture, engine::Vec2 scale) {
    engine::Material& material = object.get_component<engine::MeshRenderer>()->material();
    auto image = std::make_shared<engine::Texture>();
    image->name = texture;
    material.set_main_texture(std::move(image));
    material.set_main_texture_scale(scale);
    return material;
}

void add_wall(engine::World& world, engine::SceneObject& parent, const std::string& name,
              Vec3 centre, Vec3 size) {
    engine::SceneObject& wall = world.create_object(name, &parent);
    wall.transform().set_position(centre);
    wall.add_component<engine::BoxCollider>(size);
}

void build_field(engine::World& world) {
    engine::SceneObject& ground = world.create_object("ground");
    ground.set_tag("terrain");
    const float depth = kFieldFar - kFieldNear;
    const float middle = (kFieldFar + kFieldNear) * 0.5f;
    ground.transform().set_position(Vec3(0.0f, 0.0f, middle));
    ground.transform().set_local_scale(Vec3(kFieldHalfWidth * 0.2f, 1.0f, depth * 0.1f));
    engine::add_plain_mesh(ground, engine::MeshFactory::plane(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The earth tiles every 4 units; a trodden lane runs down the middle where the zombies
    // walk, over it and without a collider of its own.
    textured(ground, "texture/ground", engine::Vec2(kFieldHalfWidth * 0.5f, depth * 0.25f));
    ground.add_component<engine::BoxCollider>(Vec3(10.0f, 1.0f, 10.0f), Vec3(0.0f, -0.5f, 0.0f));
    engine::SceneObject& lane =
        add_model(ground, "lane", engine::MeshFactory::plane(), Color(1.0f, 1.0f, 1.0f, 1.0f),
                  Vec3(0.0f, 0.02f, 0.0f), Vec3(kLaneWidth / (kFieldHalfWidth * 2.0f), 1.0f, 1.0f));
    textured(lane, "texture/lane", engine::Vec2(1.0f, depth * 0.125f)).set_render_queue(3000);

    engine::SceneObject& bounds = world.create_object("bounds");
    const float wall_y = kWallHeight * 0.5f;
    add_wall(world, bounds, "left", Vec3(-kFieldHalfWidth - 0.5f, wall_y, middle),
             Vec3(1.0f, kWallHeight, depth));
    add_wall(world, bounds, "right", Vec3(kFieldHalfWidth + 0.5f, wall_y, middle),
             Vec3(1.0f, kWallHeight, depth));
    add_wall(world, bounds, "near", Vec3(0.0f, wall_y, kFieldNear - 0.5f),
             Vec3(2.0f * kFieldHalfWidth, kWallHeight, 1.0f));
    add_wall(world, bounds, "far", Vec3(0.0f, wall_y, kFieldFar + 0.5f),
             Vec3(2.0f * kFieldHalfWidth, kWallHeight, 1.0f));

    engine::SceneObject& sun = world.create_object("sun");
    sun.transform().set_euler_angles(Vec3(50.0f, -30.0f, 0.0f));
    auto& light = sun.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    // A cool, weak fill from the other side, so that the shaded sides of the figures still
    // show their shapes.
    engine::SceneObject& sky = world.create_object("fill_light");
    sky.transform().set_euler_angles(Vec3(35.0f, 150.0f, 0.0f));
    auto& fill = sky.add_component<engine::Light>();
    fill.type = engine::LightType::directional;
    fill.color = Color(0.6f, 0.7f, 1.0f, 1.0f);
    fill.intensity = 0.35f;
    dress_level(world, kFieldHalfWidth, kFieldNear, kFieldFar);

    build_camera_rig(world);
}

// The stick of the battle HUD with the groups it hides while held.
joystick& build_stick(engine::World& world) {
    engine::SceneObject& hud = world.create_object("battle_hud");
    hud.create_child("intermission").create_child("UpLevelBackground");
    engine::SceneObject& stick = hud.create_child("joystick");
    stick.create_child("MT");
    engine::SceneObject& rest = stick.create_child("offset");
    rest.transform().set_local_position(Vec3(160.0f, 160.0f, 0.0f));
    stick.create_child("left");
    engine::SceneObject& ring = stick.create_child("base");
    auto& control = stick.add_component<joystick>();
    control.m_offset = &rest;
    control.m_base = &ring;
    auto& events = stick.add_component<engine::UiEventBinding>();
    events.add(engine::UiEventKind::press, &stick, "down");
    events.add(engine::UiEventKind::release, &stick, "up");
    return control;
}

void build_spawning(engine::World& world) {
    engine::SceneObject& res = world.create_object("zombie_res");
    res.add_component<EnemyInit>();
    engine::SceneObject& spawner = world.create_object("create_zombie");
    auto& spawn = spawner.add_component<create_zombie>();
    spawn.m_walk_musics = battle_sounds(world, {"horde_0", "horde_1", "horde_2"});
    for (std::size_t i = 0; i < std::size(kSpawnPoints); ++i) {
        engine::SceneObject& point = world.create_object("spawn_" + std::to_string(i), &res);
        point.transform().set_position(kSpawnPoints[i]);
        spawn.m_zombie_res.emplace_back(&point);
    }
}

// A slab the placement reads as taken, as it reads a defence (its tag), and that nothing else
// answers: a trigger that pairs with no collider, with no defence on it for a zombie or a
// bullet to hurt.
void build_stand(engine::World& world) {
    engine::SceneObject& stand = world.create_object("stand");
    stand.set_tag("fort");
    stand.transform().set_position(kStandCentre);
    auto& slab =
        stand.add_component<engine::BoxCollider>(kStandSize, Vec3(0.0f, kStandSize.y * 0.5f, 0.0f));
    slab.set_trigger(true);
    slab.set_pair_filter(0, 0);
    add_model(stand, "slab", engine::MeshFactory::cube(), kStandColour,
              Vec3(0.0f, kStandSize.y * 0.5f, 0.0f), kStandSize);
}

// The game state refers to the level's character and spawner; the scene hands them over as
// the editor would.
void build_level(engine::World& world) {
    name_layers(world);
    if (auto* painter = world.find_service<engine::DecalPainter>()) {
        painter->set_size_scale(kMarkScale);
    }
    build_field(world);
    build_stand(world);
    build_spawning(world);
    build_defences(world);
    build_item_spawner(world);
    // The battle HUD, kept across loads, carries the stick; without it the level has its own.
    joystick* hud_stick = world.find_component<joystick>(engine::IncludeInactive::yes);
    joystick& stick = hud_stick ? *hud_stick : build_stick(world);
    if (engine::SceneObject* prototype = world.templates().get("unit/player")) {
        engine::SceneObject& player = world.instantiate(*prototype);
        player.set_name("player");
        player.transform().set_position(Vec3(0.0f, 0.5f, 0.0f));
        auto& unit = *player.get_component<unit_ex>();
        unit.m_move_joystick = &stick;
        unit.m_sun = world.find("sun")->get_component<engine::Light>();
        if (auto* camera = world.find_component<cam_control>()) {
            camera->SetTaget(&player);
        }
        if (sys* game = sys::instance()) {
            game->m_player = &player;
            game->m_create_zombie = world.find_component<create_zombie>();
            game->m_blood_textures = blood_textures();
            game->m_crater_textures = crater_textures();
        }
        // Fire made ahead: a few bullets for each of the character's guns, and for all the
        // gun zombies of a level together (the heaviest level's make three), and the
        // defences' effects with the trip mine's explosion.
        make_fire_ahead(world, {{&player, 4}, {world.templates().get("unit/zombie_gunner"), 8}},
                        {world.templates().get("effect/zombie_blast")});
    }
    keep_drops_ahead(sys::instance());
    make_throw_pools(world);
}

}  // namespace

std::vector<std::string> gun_sections() {
    std::vector<std::string> sections;
    for (const GunRow& row : kGuns) {
        sections.emplace_back(row.section);
    }
    return sections;
}

std::vector<std::string> zombie_kinds() {
    std::vector<std::string> kinds;
    for (const ZombieRow& row : kZombies) {
        kinds.emplace_back(row.section);
    }
    return kinds;
}

void register_battle_content(engine::World& world) {
    register_drop_content(world);
    register_defence_content(world);
    register_effect_content(world);
    world.templates().add("effect/zombie_blast", build_blast);
    world.templates().add("item/grenade",
                          [&world](engine::SceneObject& root) { build_grenade(root, world); });
    world.templates().add("item/landmine",
                          [&world](engine::SceneObject& root) { build_landmine(root, world); });
    world.templates().add("effect/uplevel", build_uplevel_effect);
    world.templates().add("unit/player",
                          [&world](engine::SceneObject& root) { build_player(root, world); });
    for (const ZombieRow& row : kZombies) {
        world.templates().add(
            std::string("unit/") + row.section,
            [&row, &world](engine::SceneObject& root) { build_zombie(root, row.look, world); });
    }
    world.scenes().add(kLevelScene, build_level);
    register_lineup_scene(world);
}

}  // namespace bulwark::content
