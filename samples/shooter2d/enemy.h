/*
 * Declares an enemy that loses health through Damageable, while its chase, bites and death are
 * handled in update().
 */
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "samples/shooter2d/shooter_common.h"

namespace engine {
class AudioSource;
}

namespace bulwark::shooter2d {

// Walks at the player and bites when close; dies into score and money.
class Enemy : public engine::Component, public Damageable {
    BULWARK_COMPONENT(Enemy)
public:
    int curHp = 3;
    int maxHp = 3;
    // The lower bound of a random draw in on_start(), which overwrites it with the result.
    float moveSpeed = 20.0f;
    int damage = 10;
    float attackDist = 6.0f;
    float attackRate = 1.0f;
    int scoreToGive = 10;
    int moneyToGive = 2;
    // Seconds since the last bite, or since the start if there was none.
    float attackTimer = 0.0f;
    float dist = 0.0f;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> blood;
    std::string hitSound;
    engine::Ref<engine::AudioSource> audio;

    void Damaged(int dmg) override;
    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;

private:
    void Move();
    // Set when the reward is paid; update() does nothing from then on.
    bool m_dead = false;
};

}  // namespace bulwark::shooter2d
