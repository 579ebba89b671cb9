#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace bulwark::shooter2d {

// The run of one map: timed waves, enemies at the spawn points, pickups anywhere, the shop
// phase between waves.
class Game : public engine::Component {
    BULWARK_COMPONENT(Game)
    BULWARK_METHODS()
public:
    static inline int curWave = 0;
    static inline float curWaveTime = 0.0f;
    static inline bool waveInProgress = false;
    static inline int score = 0;

    float waveTime = 30.0f;
    float spawnRate = 1.0f;
    float spawnRateTimer = 0.0f;
    float pickupRateTimer = 0.0f;
    float pickupRate = 5.0f;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    int prevSpawn = 0;
    std::vector<engine::Ref<engine::SceneObject>> enemies;
    std::vector<engine::Ref<engine::SceneObject>> pickups;
    engine::Ref<engine::SceneObject> nextWaveButton;

    void BeginNextWave();
    void GoToMenu();
    void SpawnEnemy();
    void SpawnPickup();

    void visit_refs(engine::RefVisitor& v) override;
    // After the player, whose start sets the values a wave begins from.
    int execution_order() const override { return 10; }

protected:
    void on_start() override;
    void update() override;

private:
    void EndWave();
    bool m_told_no_spawn_points = false;
};

}  // namespace bulwark::shooter2d
