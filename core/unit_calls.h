#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark {

class sys;

// The battle side of the unit forwarders of sys. The game
// core is built below the battle library, so the battle library provides its implementation
// as a world service at start-up; without one the forwarders do nothing.
class unit_calls {
public:
    virtual ~unit_calls() = default;
    // Fills the game state's spawner of the running level (m_create_zombie) from the scene when
    // empty.
    virtual void find_spawner(sys& game) = 0;
    virtual void InstantiateZombie(sys& game, int index, int pos, int hp, int attack, int speed,
                                   int dia) = 0;
    virtual void InitLevelEnemyNum(sys& game, int type, int count) = 0;
    virtual void RestartEnemyPools(sys& game) = 0;
    virtual void InitPlayerData(sys& game) = 0;
    virtual void SetPlayerRect(sys& game, float x, float y, float z, float w) = 0;
    virtual void SetPlayerGun(sys& game, int id) = 0;
    // The character's gold bonus in percent; 0 without a character.
    virtual float PlayerGoldBonus(const sys& game) = 0;
    // The character's level of the upgrade; 0 without a character.
    virtual int PlayerPropertyLevel(sys& game, int type) = 0;
    // The character buys one level of the upgrade; false without a character.
    virtual bool AddPlayerProperty(sys& game, int type) = 0;
    virtual void SetUnitBehaviour(engine::SceneObject& unit, bool on) = 0;
    virtual void StopUnitFire(engine::SceneObject& unit) = 0;
    // The unit takes its full hit points as damage.
    virtual void KillUnit(engine::SceneObject& unit) = 0;
    virtual void HideUnitHUD(engine::SceneObject& unit) = 0;
};

}  // namespace bulwark
