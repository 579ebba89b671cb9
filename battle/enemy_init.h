#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class ObjectPool;

// One pool of zombie copies per enemy type (on the scene object "zombie_res"), made on the
// level script's first request for the type from the template "unit/<name>", the name being
// the type's entry in the section "enemy_type". The pools live under the game state's object
// until "restart_game", or until this component goes with its level scene (a new scene
// makes pools of its own).
class EnemyInit : public engine::Component {
    BULWARK_COMPONENT(EnemyInit)

public:
    std::map<int, engine::Ref<ObjectPool>> enemy_objectPool;

    void visit_refs(engine::RefVisitor& v) override;

    // The first request of a type fixes its pool; later counts are ignored. A type without a
    // template is logged and gets no pool.
    void InitLevelEnemyNum(int enemy_type, int num);
    // The pool's next zombie; null when the type has no pool.
    engine::SceneObject* GetEnemy(int type);
    bool has_pool(int type) const;
    engine::SceneObject* LoadEnemyFormResources(const std::string& enemy_name);
    void RestartGame();

protected:
    void on_destroy() override;
};

}  // namespace bulwark
