// The ways of sys into the unit classes of the battle.

#include "core/sys.h"
#include "core/unit_calls.h"

#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Looks the service up anew on each call and may give null, so the callers below test it: the void
// operations then do nothing, and the queries fall back to 0, 0.0 or false.
unit_calls* battle_units(const engine::World& world) {
    return world.find_service<unit_calls>();
}

}  // namespace

void sys::SetPlayerGun(int id) {
    if (unit_calls* units = battle_units(world())) {
        units->SetPlayerGun(*this, id);
    }
}

int sys::PlayerPropertyLevel(int type) {
    unit_calls* units = battle_units(world());
    return units ? units->PlayerPropertyLevel(*this, type) : 0;
}

// Without a unit service the && stops before the call, and the caller sees the same false as when
// AddPlayerProperty returns false.
bool sys::UpgradePlayer(int type) {
    unit_calls* units = battle_units(world());
    return units && units->AddPlayerProperty(*this, type);
}

float sys::PlayerGoldBonus() const {
    unit_calls* units = battle_units(world());
    return units ? units->PlayerGoldBonus(*this) : 0.0f;
}

void sys::SetPlayerRect(float x, float y, float z, float w) {
    if (unit_calls* units = battle_units(world())) {
        units->SetPlayerRect(*this, x, y, z, w);
    }
}

void sys::InstantiateZombie(int index, int pos, int hp, int attack, int speed, int dia) {
    if (unit_calls* units = battle_units(world())) {
        units->InstantiateZombie(*this, index, pos, hp, attack, speed, dia);
    }
}

void sys::InitLevelEnemyNum(int type, int count) {
    if (unit_calls* units = battle_units(world())) {
        units->InitLevelEnemyNum(*this, type, count);
    }
    // Stands outside the test, so room is made even when no unit service took the count.
    make_room_for_enemies(type, count);
}

void sys::InitPlayerData() {
    prepare_damage_text();
    prepare_sounds();
    if (unit_calls* units = battle_units(world())) {
        units->InitPlayerData(*this);
    }
}

// The service comes from the unit's own world, not from sys, as in StopUnitFire, KillUnit and
// HideUnitHUD below.
void sys::SetUnitBehaviour(engine::SceneObject& unit, bool on) {
    if (unit_calls* units = battle_units(unit.world())) {
        units->SetUnitBehaviour(unit, on);
    }
}

void sys::StopUnitFire(engine::SceneObject& unit) {
    if (unit_calls* units = battle_units(unit.world())) {
        units->StopUnitFire(unit);
    }
}

void sys::KillUnit(engine::SceneObject& unit) {
    if (unit_calls* units = battle_units(unit.world())) {
        units->KillUnit(unit);
    }
}

// return_edit_surviving calls this before it hands the object to PushEditSurviving.
void sys::HideUnitHUD(engine::SceneObject& unit) {
    if (unit_calls* units = battle_units(unit.world())) {
        units->HideUnitHUD(unit);
    }
}

// restart_game calls this once the placed defences are removed and before it stops the waiting
// routines.
void sys::RestartEnemyPools() {
    if (unit_calls* units = battle_units(world())) {
        units->RestartEnemyPools(*this);
    }
}

void sys::FindSpawner() {
    if (unit_calls* units = battle_units(world())) {
        units->find_spawner(*this);
    }
}

}  // namespace bulwark
