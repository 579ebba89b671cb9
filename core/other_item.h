#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class ObjectPool;

// Named pools of the battle's small objects (coins, diamonds, damage numbers, explosions, the
// drone). The templates are the children of this object, gathered before the first frame;
// a pool is made on the first request for its name, as a child of this object.
class OtherItem : public engine::Component {
    BULWARK_COMPONENT(OtherItem)

public:
    // The templates, in child order.
    std::vector<engine::Ref<engine::SceneObject>> other_item;
    // The pools made so far, by name.
    std::map<std::string, engine::Ref<ObjectPool>> objectPool;

    void visit_refs(engine::RefVisitor& v) override;

    // A copy from the named pool, made when needed; null (and logged) when no template has
    // the name.
    engine::SceneObject* GetOhterItem(const std::string& name);
    // Makes the named pool if there is none and tops its copies up to count, all waiting.
    void PrepareItems(const std::string& name, int count);
    // Makes the named pool (a child object of that name with a pool of the template),
    // recording it unless one is recorded already.
    void InitSurvivingObject(const std::string& name);
    // The first template of that name; null when none.
    engine::SceneObject* GetOhter(const std::string& name) const;
    // Hands the object back to the named pool; nothing when there is no such pool.
    void ReturnItemObject(const std::string& name, engine::SceneObject* item);
    // Null when there is no such pool.
    ObjectPool* GetItemObjectPool(const std::string& name) const;
    // Ends every pool and forgets them; the next request makes its pool anew.
    void RestartGame();

protected:
    void on_start() override;
};

}  // namespace bulwark
