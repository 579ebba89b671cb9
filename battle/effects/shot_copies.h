#pragma once

#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {

class ObjectPool;

// The copies an effect shows one a shot (a turret's flash, a spent case), taken from a pool of
// their own among the scene's roots, where a copy goes back once it has burnt out (its
// timed_expiry hands it back): a burst of fire makes no new objects once the pool holds as
// many copies as are shown at once. A copy of the owner starts with no pool of its own.
class shot_copies {
public:
    shot_copies() = default;
    shot_copies(const shot_copies&) {}
    shot_copies& operator=(const shot_copies&);

    // A copy of original at the original's world pose, active; null without an original.
    engine::SceneObject* show(engine::World& world, engine::SceneObject* original);
    // Sets a copy taken from a pool where original stands (its world pose) and shows it.
    static void show_at(engine::SceneObject& copy, const engine::SceneObject& original);
    // A waiting copy of original or a new one, inactive, from the pool (made at the first
    // call, and again when the original changes); null without an original.
    engine::SceneObject* take(engine::World& world, engine::SceneObject* original);
    // Null before the first copy.
    ObjectPool* pool() const;
    // Destroys the pool with its copies: their owner is going.
    void release(engine::World& world);

private:
    engine::Ref<ObjectPool> m_pool;
};

}  // namespace bulwark
