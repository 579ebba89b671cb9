/*
 * Declares the player and the run's shared state. The static members let the shop, pickups and HUD
 * work without a reference to the player object; the references and sounds belong to the instance.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "samples/shooter2d/shooter_common.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace bulwark::shooter2d {

// The player's soldier (the object named "Player"): moves on the keyboard axes, turns to the
// mouse, shoots on the left button.
class Player : public engine::Component, public Damageable {
    BULWARK_COMPONENT(Player)
public:
    // This and the statics below are set again in on_start, so these initial values hold only
    // until a player starts.
    static inline float moveSpeed = 5000.0f;
    static inline int money = 0;
    static inline int curHp = 100;
    static inline int maxHp = 100;
    static inline int ammo = 100;
    static inline int startAmmo = 100;
    static inline int shootDist = 100;
    static inline bool hasSight = false;
    static inline bool hasExtendedMag = false;
    static inline bool hasLaser = false;

    int damage = 1;
    std::uint32_t mask = 0xFFFFFFFFu;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SceneObject> muzzleFlash;
    engine::Ref<engine::SceneObject> muzzle;
    engine::Ref<engine::SceneObject> laser;
    std::string shootSound;
    std::string dryFireSound;
    engine::Ref<engine::AudioSource> audio;

    // Only subtracts, so curHp can go below zero; the next update notices and ends the game.
    void Damaged(int dmg) override { curHp -= dmg; }
    void Shoot();

    void visit_refs(engine::RefVisitor& v) override;
    // Lower than Game's 10, so the values are reset before a wave begins from them.
    int execution_order() const override { return -10; }

protected:
    void on_start() override;
    void update() override;

private:
    void face_pointer();
    void GameOver();
    bool m_game_over = false;
};

}  // namespace bulwark::shooter2d
