/*
 * Runs the game in waves: during one, update() advances the spawn and pickup timers and counts the
 * wave down, and EndWave() halts them, shows the button and lets the shop open. BeginNextWave()
 * starts a wave, called from on_start() or by name through the method table, and refills the
 * player's health and ammo. Score, pause, shop access and player stats are static, so they are
 * shared without references and outlive a single Game object.
 */
#include "samples/shooter2d/game.h"

#include <string>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/shooter2d/player.h"
#include "samples/shooter2d/shooter_common.h"
#include "samples/shooter2d/shop.h"
#include "samples/shooter2d/ui.h"

namespace bulwark::shooter2d {

const engine::MethodTable& Game::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("BeginNextWave", &Game::BeginNextWave);
        t.add("GoToMenu", &Game::GoToMenu);
        return t;
    }();
    return table;
}

void Game::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    for (auto& r : spawnPoints) {
        v(r);
    }
    for (auto& r : enemies) {
        v(r);
    }
    for (auto& r : pickups) {
        v(r);
    }
    v(nextWaveButton);
}

void Game::on_start() {
    // BeginNextWave() raises this to 1 for the first wave. The score is static and would otherwise
    // carry over from an earlier round.
    curWave = 0;
    score = 0;
    BeginNextWave();
    UI::isPaused = false;
}

void Game::BeginNextWave() {
    waveInProgress = true;
    ++curWave;
    // spawnRate is the time between spawns, so each wave, the first included, spawns enemies 0.3 s
    // closer together: 3.0 would become 2.7 in wave 1.
    spawnRate -= 0.3f;
    curWaveTime = waveTime;
    Shop::canOpen = false;
    if (engine::SceneObject* button = nextWaveButton.get()) {
        button->set_active(false);
    }
    Player::curHp = Player::maxHp;
    Player::ammo = Player::hasExtendedMag ? Player::startAmmo * 2 : Player::startAmmo;
    engine::DebugLog::info("Game: wave " + std::to_string(curWave) + " begins");
}

void Game::update() {
    if (!waveInProgress) {
        return;
    }
    const float dt = world().clock().delta_time();
    spawnRateTimer += dt;
    pickupRateTimer += dt;
    curWaveTime -= dt;
    if (spawnRate <= spawnRateTimer) {
        // Starting again from zero drops any excess time, so a long frame yields one enemy, not
        // several.
        spawnRateTimer = 0.0f;
        SpawnEnemy();
    }
    if (pickupRate <= pickupRateTimer) {
        pickupRateTimer = 0.0f;
        SpawnPickup();
    }
    // Checked last, so the frame that ends the wave can still spawn.
    if (curWaveTime <= 0.0f) {
        EndWave();
    }
}

void Game::EndWave() {
    waveInProgress = false;
    if (engine::SceneObject* button = nextWaveButton.get()) {
        button->set_active(true);
    }
    Shop::canOpen = true;
    curWaveTime = 0.0f;
    engine::DebugLog::info("Game: wave " + std::to_string(curWave) + " ends, the shop can open");
}

void Game::SpawnEnemy() {
    // Empty refs are left out, so point and prevSpawn are indices into this filtered list, not
    // into spawnPoints.
    std::vector<engine::SceneObject*> points;
    for (auto& r : spawnPoints) {
        if (engine::SceneObject* p = r.get()) {
            points.push_back(p);
        }
    }
    if (enemies.empty()) {
        return;
    }
    // A single point is used every time; the search for a different one would never end.
    if (points.empty()) {
        // Logged once; otherwise the line would come back at every spawn interval.
        if (!m_told_no_spawn_points) {
            engine::DebugLog::write("Game: the map has no spawn points, no enemy spawns");
            m_told_no_spawn_points = true;
        }
        return;
    }
    engine::Random& random = world().random();
    const int count = static_cast<int>(points.size());
    int enemy = 0;
    int point = 0;
    // Draws again while the point equals the last one used, so with two or more points enemies
    // don't appear twice running at the same index. The enemy is redrawn along with it.
    do {
        enemy = random.range(0, static_cast<int>(enemies.size()));
        point = random.range(0, count);
    } while (count > 1 && point == prevSpawn);
    engine::SceneObject* original = enemies[static_cast<std::size_t>(enemy)].get();
    // An empty entry costs this spawn: the timer has already been reset, and prevSpawn stays as it
    // was.
    if (!original) {
        return;
    }
    engine::SceneObject& copy = world().instantiate(*original);
    copy.transform().set_position_and_rotation(
        points[static_cast<std::size_t>(point)]->transform().position(), transform().rotation());
    prevSpawn = point;
    engine::DebugLog::info("Game: " + original->name() + " spawns at point " +
                           std::to_string(point));
}

void Game::SpawnPickup() {
    if (pickups.empty()) {
        return;
    }
    engine::Random& random = world().random();
    engine::SceneObject* original =
        pickups[static_cast<std::size_t>(random.range(0, static_cast<int>(pickups.size())))].get();
    if (!original) {
        return;
    }
    // Pickups land on whole coordinates in a square around the world's origin, regardless of where
    // this object or the player stands.
    const int x = random.range(-220, 220);
    const int y = random.range(-220, 220);
    engine::SceneObject& copy = world().instantiate(*original);
    copy.transform().set_position({static_cast<float>(x), static_cast<float>(y), 0.0f});
    engine::DebugLog::info("Game: " + original->name() + " placed at " + std::to_string(x) + ", " +
                           std::to_string(y));
}

void Game::GoToMenu() {
    load_scene(world(), 0);
}

}  // namespace bulwark::shooter2d
