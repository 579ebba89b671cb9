#pragma once

#include "core/unit_calls.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {

// What the game state's unit forwarders do on the battle side: the game core is built below
// the battle library, so the battle library hands it this object at start-up.
class battle_unit_calls : public unit_calls {
public:
    void find_spawner(sys& game) override;
    void InstantiateZombie(sys& game, int index, int pos, int hp, int attack, int speed,
                           int dia) override;
    void InitLevelEnemyNum(sys& game, int type, int count) override;
    void RestartEnemyPools(sys& game) override;
    void InitPlayerData(sys& game) override;
    void SetPlayerRect(sys& game, float x, float y, float z, float w) override;
    void SetPlayerGun(sys& game, int id) override;
    // The character's gold bonus in percent; 0 without a character.
    float PlayerGoldBonus(const sys& game) override;
    int PlayerPropertyLevel(sys& game, int type) override;
    // A type that names no upgrade is logged and refused.
    bool AddPlayerProperty(sys& game, int type) override;
    void SetUnitBehaviour(engine::SceneObject& unit, bool on) override;
    void StopUnitFire(engine::SceneObject& unit) override;
    // The unit takes its full hit points as damage.
    void KillUnit(engine::SceneObject& unit) override;
    void HideUnitHUD(engine::SceneObject& unit) override;
};

// Hands the battle side of the unit forwarders to the game state of the world.
void install_battle_unit_calls(engine::World& world);

}  // namespace bulwark
