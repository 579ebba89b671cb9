#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {

class ObjectPool;
class defence_target;
class unit_base;

// The level's pools of what is thrown, laid or blown up (grenades, mines, the copies of their
// blasts), made ahead when the level is built: a throw, a mine laid or a blast shown then takes
// a waiting copy instead of making one. While it lives the level's world finds it as a service.
class throw_pools : public engine::Component {
    BULWARK_COMPONENT(throw_pools)

public:
    void visit_refs(engine::RefVisitor& v) override;

    // Adds a pool of original's copies with count of them made now; nothing without an
    // original or for one that has its pool already.
    void add(engine::SceneObject* original, int count);
    // Null when original has no pool here.
    ObjectPool* pool_of(const engine::SceneObject& original) const;

protected:
    void on_destroy() override;

private:
    std::vector<engine::Ref<ObjectPool>> m_pools;
};

// Makes the pools of the character's grenade and mine and of the blast they and the bombers
// show, under one object of the level, each as large as the heaviest level needs at once, and
// lets the world find them.
throw_pools& make_throw_pools(engine::World& world);

// A copy of original that starts as a fresh one does: a waiting copy from the world's pool of
// original (inactive, set back to original's state: poses, shown parts, motion, fuse, light),
// or a new one where there is no pool or none waits.
engine::SceneObject& take_copy(engine::World& world, engine::SceneObject& original);
// Hands a copy back to its pool; one that came from none is destroyed.
void give_back(engine::SceneObject& copy);

// The lists a bomber's blast fills with what it reaches, kept from blast to blast (one never
// starts inside another: a bomber blows up in its own update) and given their room with the
// level's pools.
struct blast_hits {
    std::vector<engine::Collider*> found;
    std::vector<unit_base*> units;
    std::vector<defence_target*> forts;

    // The kept lists, emptied for a new blast.
    static blast_hits& kept();
};

}  // namespace bulwark
