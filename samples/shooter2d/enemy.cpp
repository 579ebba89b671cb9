/*
 * Runs an enemy that chases the object named "Player", bites within attackDist and pays out score
 * and money on death. Each frame it moves first, then measures the distance, then checks its
 * health. Damaged() only lowers curHp and shows the hit, so the reward is paid in one place, in
 * update().
 */
#include "samples/shooter2d/enemy.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/shooter2d/game.h"
#include "samples/shooter2d/player.h"

namespace bulwark::shooter2d {

void Enemy::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(target);
    v(blood);
    v(audio);
}

void Enemy::on_start() {
    target = world().find("Player");
    // With the default of 20 each enemy gets a speed between 20 and 25.
    moveSpeed = world().random().range(moveSpeed, moveSpeed + 5.0f);
    if (engine::AudioSource* source = audio.get()) {
        source->set_volume(stored_volume(world()));
    }
}

void Enemy::update() {
    if (m_dead) {
        return;
    }
    Move();
    attackTimer += world().clock().delta_time();
    if (engine::SceneObject* t = target.get()) {
        dist = (xy(t->transform().position()) - xy(transform().position())).magnitude();
    }
    if (curHp <= 0) {
        // Keeps the reward from being paid again if update() runs once more before the object is
        // gone.
        m_dead = true;
        Game::score += scoreToGive;
        Player::money += moneyToGive;
        engine::DebugLog::info("Enemy: " + object().name() + " killed, score " +
                               std::to_string(Game::score) + ", money " +
                               std::to_string(Player::money));
        world().destroy(object());
    }
}

// Uses the distance measured in the frame before.
void Enemy::Move() {
    engine::SceneObject* t = target.get();
    if (!t) {
        return;
    }
    const engine::Vec2 here = xy(transform().position());
    const engine::Vec2 there = xy(t->transform().position());
    // dist starts at 0, so the first frame takes the attack branch, where the default attackRate
    // still holds back the bite.
    if (dist > attackDist) {
        const engine::Vec2 step =
            engine::Vec2::move_towards(here, there, moveSpeed * world().clock().delta_time());
        transform().set_position({step.x, step.y, transform().position().z});
    } else if (attackTimer >= attackRate) {
        // The timer also runs during the chase, so an enemy that walked for at least attackRate
        // seconds bites as soon as it is in reach.
        attackTimer = 0.0f;
        engine::DebugLog::info("Enemy: " + object().name() + " bites " + t->name() + " for " +
                               std::to_string(damage));
        send_damaged(*t, damage);
    }
    transform().set_rotation(engine::Quat::euler(0.0f, 0.0f, facing_degrees(here, there)));
}

void Enemy::Damaged(int dmg) {
    curHp -= dmg;
    play_once(world(), audio.get(), hitSound);
    if (engine::SceneObject* effect = blood.get()) {
        engine::SceneObject& copy = world().instantiate(*effect);
        copy.transform().set_position_and_rotation(transform().position(), transform().rotation());
        // The blood is a separate object, so it needs its own removal and stays even if the enemy
        // dies first.
        world().destroy(copy, 0.2f);
    }
}

}  // namespace bulwark::shooter2d
