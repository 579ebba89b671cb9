#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/create_zombie.h"
#include "battle/enemy_init.h"
#include "battle/units/unit_ex.h"
#include "battle/units/zombie.h"
#include "content/battle/battle_content.h"
#include "content/battle/world_calls.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "engine/ui/ui_root.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// The language tests read their texts in, whatever the machine's: the English column. Set
// before the device that reads it is made.
struct EnglishTexts {
    EnglishTexts() { setenv("LANGUAGE", "en_US", 1); }
};

// A world with what a battle needs from the engine: the assets of a folder, a device, input,
// an in-memory preference store and physics; and from the game: its world calls and its battle
// templates.
class BattleWorldTest : public WorldTest {
protected:
    explicit BattleWorldTest(const std::filesystem::path& assets_root) : assets(assets_root) {
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(&device);
        world.provide<engine::Input>(&input);
        world.provide<engine::PrefStore>(prefs.get());
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        content::install_world_calls(world);
        content::register_battle_content(world);
    }
    ~BattleWorldTest() override {
        world.clear();
        world.remove_system(physics);
        world.provide<engine::PhysicsWorld>(nullptr);
    }

    engine::Assets assets;
    EnglishTexts english;
    engine::Device device;
    engine::Input input;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
    engine::PhysicsWorld physics;
};

// The folder of BattleTest's assets, made before the world that reads it.
struct BattleAssets {
    TempDir assets_dir;
};

// The configuration of the battle tests: round numbers, so that the expected values can be
// worked out by hand.
inline constexpr const char* kBattleConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<configs>
    <config type="rect_player" v0="x,6" v1="y,0" v2="z,20" v3="w,4"/>
    <config type="rect_fort" v0="x,5" v1="y,5" v2="z,17" v3="w,3"/>
    <config type="exp" v0="exp_max,2" v1="exp_0,100" v2="exp_1,250"/>
    <config type="property_addition" v0="addition_hp,50" v1="addition_speed,10"/>
    <config type="enemy_type" v0="1,zombie_walker" v1="2,zombie_runner" v2="4,zombie_gunner" v3="5,zombie_bomber" v4="7,zombie_missing"/>
    <config type="player" v0="hp,200" v1="speed,4" v2="range,10"/>
    <config type="zombie_walker" v0="hp,100" v1="speed,2" v2="range,1.5" v3="attack,10" v4="gold,5" v5="index,1" v6="bomb_range,0" v7="bomb_attack,0" v8="track_range,6"/>
    <config type="zombie_runner" v0="hp,70" v1="speed,3" v2="range,1.5" v3="attack,8" v4="gold,6" v5="index,2" v6="bomb_range,0" v7="bomb_attack,0" v8="track_range,0"/>
    <config type="zombie_gunner" v0="hp,120" v1="speed,1" v2="range,1.5" v3="attack,6" v4="gold,8" v5="index,4" v6="bomb_range,0" v7="bomb_attack,0" v8="track_range,6"/>
    <config type="zombie_bomber" v0="hp,80" v1="speed,1" v2="range,1.5" v3="attack,0" v4="gold,6" v5="index,5" v6="bomb_range,4" v7="bomb_attack,60" v8="track_range,6"/>
    <config type="zombie_broken" v0="hp,55" v1="speed,2"/>
    <config type="zombie_bad" v0="hp,-5" v1="speed,abc" v2="range,1.5" v3="attack,10" v4="gold,-2147483648" v5="index,1" v6="bomb_range,0" v7="bomb_attack,0" v8="track_range,nan"/>
    <config type="gun_handgun" v0="index,1"/>
    <config type="gun_shotgun" v0="index,2"/>
    <config type="gun_sniper" v0="index,3"/>
    <config type="gun_smg" v0="index,4"/>
    <config type="gun_minigun" v0="index,5"/>
    <config type="gun_faulty" v0="attack,nan" v1="bullet,6" v2="clip,0" v3="reload,1.5" v4="design_interval,0"/>
</configs>
)";

// A battle world on the configuration above, with the layers the battle's queries name, the
// bus and the game state.
class BattleTest : protected BattleAssets, public BattleWorldTest {
protected:
    BattleTest() : BattleWorldTest(assets_dir.path()) {
        assets_dir.write("config/config.xml", kBattleConfig);
        assets_dir.write("config/language.xml", "<root/>");
        device.set_development_build(false);
        physics.layers().set_name(8, "enemy");
        physics.layers().set_name(9, "player");
        physics.layers().set_name(10, "fort");
        physics.layers().set_name(11, "terrain");
        world.create_object("bus").add_component<cmessage_center>();
        engine::SceneObject& object = world.create_object("sys");
        game = &object.add_component<sys>();
        game->m_config = &object.create_child("config").add_component<config>();
        engine::SceneObject& drops = world.create_object("other_item");
        drops.create_child("coin").set_active(false);
        drops.create_child("dia").set_active(false);
        drops.create_child("damage_text").set_active(false);
        game->m_damage_text_root = &world.create_object("damage_text_root");
        game->m_other_item = &drops.add_component<OtherItem>();
        engine::SceneObject& ui = world.create_object("UI Root (2D)");
        ui.add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
        game->m_HUD_root = &ui.create_child("hud_root");
    }

    // The character of the content template, started and initialised for a level.
    unit_ex& make_player(engine::Vec3 position = engine::Vec3(0.0f, 0.5f, 0.0f)) {
        engine::SceneObject& object = world.instantiate(*world.templates().get("unit/player"));
        object.set_name("player");
        game->m_player = &object;
        step();
        auto& unit = *object.get_component<unit_ex>();
        unit.init();
        object.transform().set_position(position);
        return unit;
    }

    // The pools and the spawner with spawn points at the given positions.
    create_zombie& make_spawner(const std::vector<engine::Vec3>& points) {
        engine::SceneObject& res = world.create_object("zombie_res");
        pools = &res.add_component<EnemyInit>();
        engine::SceneObject& object = world.create_object("create_zombie");
        auto& spawner = object.add_component<create_zombie>();
        for (const engine::Vec3& p : points) {
            engine::SceneObject& point = world.create_object("point", &res);
            point.transform().set_position(p);
            spawner.m_zombie_res.emplace_back(&point);
        }
        spawner.m_enemy_init = pools;
        return spawner;
    }

    // The zombie taken last from the pool of that type.
    zombie* last_spawned(const create_zombie& spawner) {
        if (spawner.m_zombies.empty() || !spawner.m_zombies.back()) {
            return nullptr;
        }
        return spawner.m_zombies.back()->get_component<zombie>();
    }

    // The template of a kind, to change an editor value before copies are made.
    zombie& prototype(const std::string& kind) {
        return *world.templates().get("unit/" + kind)->get_component<zombie>();
    }

    sys* game = nullptr;
    EnemyInit* pools = nullptr;
};

}  // namespace bulwark::testing
