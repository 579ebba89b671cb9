#include "content/battle/battle_content.h"

#include <memory>
#include <string>
#include <type_traits>

#include "battle/create_zombie.h"
#include "battle/enemy_init.h"
#include "battle/joystick.h"
#include "battle/placement/cam_control.h"
#include "battle/units/unit_ex.h"
#include "battle/units/zombie.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/grenade.h"
#include "battle/weapons/hand_gun.h"
#include "battle/weapons/handgun_shoot.h"
#include "battle/weapons/landmine.h"
#include "battle/weapons/mini_gun.h"
#include "battle/weapons/shot_gun.h"
#include "battle/weapons/sniper_gun.h"
#include "battle/weapons/submachine_gun.h"
#include "content/battle/camera_rig.h"
#include "content/battle/defence_content.h"
#include "content/battle/dressing_content.h"
#include "content/battle/drop_content.h"
#include "content/battle/effect_content.h"
#include "content/battle/lineup_scene.h"
#include "content/battle/model_parts.h"
#include "content/battle/timed_expiry.h"
#include "content/battle/uplevel_effect.h"
#include "content/scene_names.h"
#include "content/start_scene.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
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
    shot.add_component<bullet>().m_tag = target;
    add_tracer(shot, Color(1.0f, 0.9f, 0.3f, 1.0f), Vec3(0.07f, 0.07f, 0.5f), 0.08f);
    shot.set_active(false);
    return shot;
}

// Fits a gun kind to its object: the unit that carries it, a muzzle at its front end and its
// bullet template.
template <class Gun>
Gun& add_gun(engine::SceneObject& gun, engine::SceneObject& unit, const std::string& target) {
    auto& kind = gun.add_component<Gun>();
    kind.m_unit = &unit;
    engine::SceneObject& muzzle = gun.create_child("muzzle");
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, 0.6f));
    kind.m_gun_fire_root = &muzzle;
    // The rapid guns hold their flash shown while they fire; the others show a copy a shot.
    constexpr bool held = std::is_same_v<Gun, submachine_gun> || std::is_same_v<Gun, mini_gun>;
    kind.m_gun_fire_effect = &add_muzzle_flash(muzzle, !held);
    kind.m_bullet = &add_bullet_template(gun, target);
    return kind;
}

// The character's states that the gun kinds play.
template <class Gun>
Gun& add_player_gun(engine::SceneObject& gun, engine::SceneObject& unit, engine::Vec2 spread) {
    auto& kind = add_gun<Gun>(gun, unit, "enemy");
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
// the gun object, and the gun's look.
struct GunRow {
    const char* section;
    void (*make)(engine::SceneObject& gun, engine::SceneObject& unit);
    Color colour;
    Vec3 size;
};

const Color kGunColour(0.15f, 0.15f, 0.15f, 1.0f);
const Vec3 kGunSize(0.15f, 0.15f, 0.6f);

const GunRow kGuns[] = {
    {"handgun",
     [](engine::SceneObject& gun, engine::SceneObject& unit) {
         add_player_gun<hand_gun>(gun, unit, engine::Vec2());
     },
     kGunColour, kGunSize},
    {"shotgun",
     [](engine::SceneObject& gun, engine::SceneObject& unit) {
         add_player_gun<shot_gun>(gun, unit, engine::Vec2(8.0f, 0.0f));
     },
     kGunColour, kGunSize},
    {"sniper",
     [](engine::SceneObject& gun, engine::SceneObject& unit) {
         add_player_gun<sniper_gun>(gun, unit, engine::Vec2())
             .m_bullet->get_component<bullet>()
             ->m_penetration = true;
     },
     kGunColour, kGunSize},
    {"smg",
     [](engine::SceneObject& gun, engine::SceneObject& unit) {
         add_player_gun<submachine_gun>(gun, unit, engine::Vec2(0.0f, 4.0f));
     },
     kGunColour, kGunSize},
    {"minigun",
     [](engine::SceneObject& gun, engine::SceneObject& unit) {
         add_player_gun<mini_gun>(gun, unit, engine::Vec2(0.0f, 6.0f));
     },
     kGunColour, kGunSize},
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

// The character: object "player", tagged "player", on a character controller, with the gun
// objects under "gun_base" named after their sections.
void build_player(engine::SceneObject& root, engine::World& world) {
    root.set_tag("player");
    root.add_component<engine::CharacterController>(0.5f, 1.9f, Vec3(0.0f, 0.5f, 0.0f));
    root.add_component<engine::Animator>(character_states());
    auto& unit = root.add_component<unit_ex>();
    add_blob_shadow(root, -0.48f, 0.55f);
    // One figure per head of the character dialog, in its order; init shows the chosen one.
    using Headwear = FigureLook::Headwear;
    const Color skin(0.92f, 0.72f, 0.55f, 1.0f);
    const FigureLook heads[] = {
        {skin, Color(0.2f, 0.4f, 0.95f, 1.0f), Color(0.2f, 0.22f, 0.3f, 1.0f),
         Color(0.3f, 0.2f, 0.1f, 1.0f), Headwear::hair},
        {Color(0.95f, 0.78f, 0.65f, 1.0f), Color(0.85f, 0.25f, 0.2f, 1.0f),
         Color(0.25f, 0.25f, 0.3f, 1.0f), Color(0.95f, 0.8f, 0.35f, 1.0f), Headwear::long_hair,
         0.9f},
        {Color(0.6f, 0.42f, 0.3f, 1.0f), Color(0.9f, 0.75f, 0.2f, 1.0f),
         Color(0.3f, 0.35f, 0.2f, 1.0f), Color(0.2f, 0.45f, 0.2f, 1.0f), Headwear::cap, 1.1f},
    };
    for (std::size_t k = 0; k < std::size(heads); ++k) {
        engine::SceneObject& figure =
            add_figure(root, "model_" + std::to_string(k), heads[k], -0.45f);
        present_character(figure, static_cast<int>(k));
        unit.m_units.emplace_back(&figure);
    }
    unit.m_grenade = world.templates().get("item/grenade");
    unit.m_landmine = world.templates().get("item/landmine");
    unit.m_uplevel_effect = world.templates().get("effect/uplevel");
    // The guns are held on the aim line: the character faces its target, and its bullets fly
    // straight ahead from the muzzle, so an offset muzzle would miss a slim zombie.
    engine::SceneObject& guns = root.create_child("gun_base");
    guns.transform().set_local_position(Vec3(0.0f, 0.7f, 0.5f));
    unit.m_gun_base = &guns;
    for (const GunRow& row : kGuns) {
        engine::SceneObject& gun = add_model(guns, row.section, engine::MeshFactory::cube(),
                                             row.colour, Vec3::zero(), row.size);
        row.make(gun, root);
        gun.set_active(false);
        unit.m_guns.emplace_back(&gun);
    }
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
    {"zombie_walker",
     {{kSkin, Color(0.4f, 0.5f, 0.65f, 1.0f), Color(0.35f, 0.28f, 0.2f, 1.0f), kHair,
       Headwear::hair, 1.0f, true},
      1.0f,
      1.0f,
      false,
      false}},
    {"zombie_runner",
     {{Color(0.7f, 0.85f, 0.4f, 1.0f), Color(0.85f, 0.2f, 0.25f, 1.0f), kRags, kHair,
       Headwear::none, 0.8f, true},
      0.8f,
      0.8f,
      false,
      false}},
    {"zombie_brute",
     {{Color(0.3f, 0.5f, 0.3f, 1.0f), Color(0.45f, 0.4f, 0.3f, 1.0f),
       Color(0.25f, 0.25f, 0.28f, 1.0f), kHair, Headwear::none, 1.6f, true},
      1.25f,
      1.5f,
      false,
      false}},
    {"zombie_gunner",
     {{kSkin, Color(0.3f, 0.38f, 0.2f, 1.0f), Color(0.25f, 0.3f, 0.18f, 1.0f),
       Color(0.22f, 0.28f, 0.15f, 1.0f), Headwear::helmet, 1.0f, true},
      1.0f,
      1.0f,
      true,
      false}},
    {"zombie_bomber",
     {{kSkin, Color(0.2f, 0.2f, 0.2f, 1.0f), kRags, kHair, Headwear::none, 1.2f, true, true},
      1.0f,
      1.0f,
      false,
      true}},
    {"zombie_boss",
     {{Color(0.55f, 0.3f, 0.65f, 1.0f), Color(0.15f, 0.12f, 0.15f, 1.0f),
       Color(0.3f, 0.1f, 0.1f, 1.0f), Color(0.85f, 0.8f, 0.7f, 1.0f), Headwear::horns, 1.5f, true},
      1.6f,
      2.0f,
      false,
      false}},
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
        add_gun<hand_gun>(gun, root, "player").m_shoot_anim = "Z_Shoot";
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
    for (std::size_t i = 0; i < std::size(kSpawnPoints); ++i) {
        engine::SceneObject& point = world.create_object("spawn_" + std::to_string(i), &res);
        point.transform().set_position(kSpawnPoints[i]);
        spawn.m_zombie_res.emplace_back(&point);
    }
}

// The game state refers to the level's character and spawner; the scene hands them over as
// the editor would.
void build_level(engine::World& world) {
    name_layers(world);
    build_field(world);
    build_spawning(world);
    build_defences(world);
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
        }
    }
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
