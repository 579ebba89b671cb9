/*
 * Keeps a pool of enemy copies per type: InitLevelEnemyNum fills the map, GetEnemy draws from it
 * and RestartGame empties it. The pools hang under the game state's object rather than this one,
 * so on_destroy has to clear them itself. GetEnemy makes no pool, so a type must be initialised
 * first.
 */
#include "battle/enemy_init.h"

#include <string>

#include "core/config.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

void EnemyInit::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    for (auto& [type, pool] : enemy_objectPool) {
        v(pool);
    }
}

void EnemyInit::InitLevelEnemyNum(int enemy_type, int num) {
    if (has_pool(enemy_type)) {
        return;
    }
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        engine::DebugLog::write("EnemyInit: no game state to keep the pools under");
        return;
    }
    const std::string name =
        game->m_config->get_config_value("enemy_type", std::to_string(enemy_type));
    // The template is looked up before the holder is created, so a missing one leaves no empty
    // object or map entry behind and a later call tries again.
    engine::SceneObject* prototype = LoadEnemyFormResources(name);
    if (!prototype) {
        engine::DebugLog::write("EnemyInit: enemy type " + std::to_string(enemy_type) +
                                " has no template (unit/" + name + ")");
        return;
    }
    engine::SceneObject& holder = world().create_object(name, &game->object());
    auto& pool = holder.add_component<ObjectPool>();
    pool.SetPoolObj(prototype);
    pool.StartCreateInstance(num);
    enemy_objectPool[enemy_type] = &pool;
}

bool EnemyInit::has_pool(int type) const {
    auto found = enemy_objectPool.find(type);
    // An entry whose pool has been destroyed counts as no pool, so InitLevelEnemyNum can build a
    // new one and overwrite the entry.
    return found != enemy_objectPool.end() && found->second;
}

engine::SceneObject* EnemyInit::GetEnemy(int type) {
    auto found = enemy_objectPool.find(type);
    if (found == enemy_objectPool.end() || !found->second) {
        return nullptr;
    }
    return found->second->GetObject();
}

engine::SceneObject* EnemyInit::LoadEnemyFormResources(const std::string& enemy_name) {
    return world().templates().get("unit/" + enemy_name);
}

void EnemyInit::on_destroy() {
    RestartGame();
}

void EnemyInit::RestartGame() {
    for (auto& [type, pool] : enemy_objectPool) {
        if (pool) {
            pool->DestroyAllObject();
        }
    }
    enemy_objectPool.clear();
}

}  // namespace bulwark
