/*
 * Carries the game state's requests about units over to the battle objects that fulfil them. Calls
 * given a sys first find their receiver: the zombie spawner, the enemy pools or the character's
 * unit_ex. Calls given a scene object look for the component on that object. When nothing is found
 * the request is dropped, in some cases with a log line. The spawner, once found, is remembered in
 * the game state and not here.
 */
#include "battle/unit_calls.h"

#include "battle/create_zombie.h"
#include "battle/enemy_init.h"
#include "battle/survivors/surviving_base.h"
#include "battle/units/unit_ex.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

EnemyInit* find_pools(create_zombie* spawner, engine::World& world) {
    // The pools linked to the spawner come first; the scene is searched only without a spawner or
    // without that link. The result can be null.
    if (spawner && spawner->m_enemy_init) {
        return spawner->m_enemy_init.get();
    }
    return world.find_component<EnemyInit>();
}

unit_ex* character(const sys& game) {
    unit_ex* unit = game.m_player ? game.m_player->get_component<unit_ex>() : nullptr;
    if (!unit) {
        engine::DebugLog::write("sys: no character");
    }
    return unit;
}

// The spawner of the running level: the game state's, else the scene's (remembered).
create_zombie* spawner_of(sys& game) {
    if (!game.m_create_zombie) {
        game.m_create_zombie = game.world().find_component<create_zombie>();
    }
    return game.m_create_zombie.get();
}

}  // namespace

void battle_unit_calls::find_spawner(sys& game) {
    // Called for its side effect: the spawner found is stored in the game state for later calls.
    spawner_of(game);
}

void battle_unit_calls::InstantiateZombie(sys& game, int index, int pos, int hp, int attack,
                                          int speed, int dia) {
    if (create_zombie* spawner = spawner_of(game)) {
        spawner->InstantiateZombie(index, pos, hp, attack, speed, dia);
    } else {
        engine::DebugLog::write("sys: no zombie spawner in the scene");
    }
}

void battle_unit_calls::InitLevelEnemyNum(sys& game, int type, int count) {
    if (EnemyInit* pools = find_pools(spawner_of(game), game.world())) {
        pools->InitLevelEnemyNum(type, count);
    } else {
        engine::DebugLog::write("sys: no enemy pools in the scene");
    }
}

void battle_unit_calls::RestartEnemyPools(sys& game) {
    if (EnemyInit* pools = find_pools(spawner_of(game), game.world())) {
        pools->RestartGame();
    }
}

void battle_unit_calls::InitPlayerData(sys& game) {
    if (unit_ex* unit = character(game)) {
        unit->init();
    }
}

void battle_unit_calls::SetPlayerRect(sys& game, float x, float y, float z, float w) {
    if (unit_ex* unit = character(game)) {
        unit->SetPlayerRect(x, y, z, w);
    }
}

void battle_unit_calls::SetPlayerGun(sys& game, int id) {
    if (unit_ex* unit = character(game)) {
        unit->set_gun(id);
    }
}

float battle_unit_calls::PlayerGoldBonus(const sys& game) {
    // Not fetched through character(), so asking while there is no character writes no log line.
    const unit_ex* unit = game.m_player ? game.m_player->get_component<unit_ex>() : nullptr;
    return unit ? unit->m_addition_gold : 0.0f;
}

int battle_unit_calls::PlayerPropertyLevel(sys& game, int type) {
    const unit_ex* unit = game.m_player ? game.m_player->get_component<unit_ex>() : nullptr;
    return unit ? unit->GetPlayerProperty(static_cast<player_property>(type)) : 0;
}

bool battle_unit_calls::AddPlayerProperty(sys& game, int type) {
    // Checked as a plain number before the cast: 1 to 7 pass, 0 and 8 are refused. The limits are
    // the first and last enumerators, so an upgrade added after ReceiveRange needs the upper one
    // moved.
    if (type < static_cast<int>(player_property::MaxHp) ||
        type > static_cast<int>(player_property::ReceiveRange)) {
        engine::DebugLog::write("sys: " + std::to_string(type) + " names no upgrade");
        return false;
    }
    unit_ex* unit = character(game);
    return unit && unit->AddPlayerProperty(static_cast<player_property>(type));
}

void battle_unit_calls::SetUnitBehaviour(engine::SceneObject& unit, bool on) {
    if (auto* base = unit.get_component<unit_base>()) {
        base->set_enabled(on);
    }
}

void battle_unit_calls::StopUnitFire(engine::SceneObject& unit) {
    if (auto* base = unit.get_component<unit_base>()) {
        base->m_fire = false;
    }
}

void battle_unit_calls::KillUnit(engine::SceneObject& unit) {
    if (auto* base = unit.get_component<unit_base>()) {
        // Goes through the normal damage path, so the bar and the damage text react as to another
        // hit; a unit already below 1 hit point is left alone.
        base->cost_hp(base->get_max_hp(), false, false);
    }
}

void battle_unit_calls::HideUnitHUD(engine::SceneObject& unit) {
    engine::SceneObject* hud = nullptr;
    // A survivor's bar is looked for only on an object without a unit_base.
    if (auto* base = unit.get_component<unit_base>()) {
        hud = base->m_hud_player.get();
    } else if (auto* survivor = unit.get_component<SurvivingBase>()) {
        hud = survivor->m_hud_player.get();
    }
    if (hud) {
        hud->set_active(false);
    }
}

void install_battle_unit_calls(engine::World& world) {
    // Static, because the world is handed only the address and the object has to outlast this
    // call.
    static battle_unit_calls calls;
    world.provide<unit_calls>(&calls);
}

}  // namespace bulwark
