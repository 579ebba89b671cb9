#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class World;
}  // namespace engine

namespace bulwark {

class ObjectPool;
class sys;

// One object pool per fort type and one per survivor type, each made on the first request
// for its type from the template "item/" + the type's "prefab", on a child of this object
// named with the type id. Fort pools end with every "restart_game"; survivor pools last the run.
class CreageFort : public engine::Component {
    BULWARK_COMPONENT(CreageFort)
    BULWARK_METHODS()

public:
    // Where the templates of the pools lie: this folder + the type's "prefab".
    static constexpr const char* kTemplateFolder = "item/";

    std::map<int, engine::Ref<ObjectPool>> fort_objectPool;
    std::map<int, engine::Ref<ObjectPool>> surviving_objectPool;

    void visit_refs(engine::RefVisitor& v) override;

    // The game state's pools, else the scene's (remembered on the game state when there is
    // one); null when none.
    static CreageFort* find(engine::World& world, sys* game);

    // An object of the type from its pool (made first when there is none), inactive; null
    // when the pool has no template. The caller activates and positions it.
    engine::SceneObject* Getfort(int type);
    engine::SceneObject* GetSurviving(int type);
    // Back to the pool of the type; nothing when there is no such pool.
    void Pushfort(int type, engine::SceneObject* fort);
    void PushSurviving(int type, engine::SceneObject* surviving);
    void InitfortObject(int fort_type);
    void InitSurvivingObject(int surviving_type);
    // The template "item/" + fort_name; null when there is none.
    engine::SceneObject* LoadFortFormResources(const std::string& fort_name);
    // Getfort, then that object's set-up for the type.
    void PlaceFort(int type);
    // Ends every fort pool with its waiting objects; the survivor pools stay.
    void RestartGame();

    // Edit HUD button targets, each given the pressed button's object.
    void DefineFort(engine::SceneObject* button);
    void CancelFort(engine::SceneObject* button);
    void DestroyFort(engine::SceneObject* button);

private:
    ObjectPool& make_pool(int type, const std::string& prefab);
    static void enter(std::map<int, engine::Ref<ObjectPool>>& pools, int type, ObjectPool& pool);
    static engine::SceneObject* take(std::map<int, engine::Ref<ObjectPool>>& pools, int type);
    static void give_back(std::map<int, engine::Ref<ObjectPool>>& pools, int type,
                          engine::SceneObject* item);
};

}  // namespace bulwark
