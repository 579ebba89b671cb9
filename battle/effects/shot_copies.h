#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/kept_copies.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {

class ObjectPool;

// Copies of an effect made ahead for its pool and kept out of the scene
// (World::make_kept_copy) until the pool has none waiting: one is brought in then, made and
// started as a copy instantiated at that moment. What is left goes with the pool.
class kept_shot_copies : public engine::Component {
    BULWARK_COMPONENT(kept_shot_copies)

public:
    engine::KeptCopies m_kept;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_destroy() override;
};

// The copies an effect shows one a shot (a turret's flash, a spent case), taken from a pool of
// their own among the scene's roots, where a copy goes back once it has burnt out (its
// timed_expiry hands it back): a burst of fire makes no new objects once the pool holds as
// many copies as are shown at once. A copy of the owner starts with no pool of its own, unless
// the pool was made ahead: the copies of a template (the gun zombies' guns) then share it.
class shot_copies {
public:
    shot_copies() = default;
    shot_copies(const shot_copies& other);
    shot_copies& operator=(const shot_copies&);

    // Makes the pool now, with room for count copies and as many made ahead, so that the
    // first count shown at once make nothing; the owner's copies share it, and it goes with
    // the scene rather than with an owner.
    void make_ahead(engine::World& world, engine::SceneObject* original, int count);

    // A copy of original at the original's world pose, active; null without an original.
    engine::SceneObject* show(engine::World& world, engine::SceneObject* original);
    // Sets a copy taken from a pool where original stands (its world pose) and shows it.
    static void show_at(engine::SceneObject& copy, const engine::SceneObject& original);
    // A waiting copy of original or a new one, inactive, from the pool (made at the first
    // call, and again when the original changes, unless made ahead: its copies stand for the
    // originals of all who share it); null without an original.
    engine::SceneObject* take(engine::World& world, engine::SceneObject* original);
    // Null before the first copy.
    ObjectPool* pool() const;
    // Destroys the pool with its copies: their owner is going. A pool made ahead is only let
    // go.
    void release(engine::World& world);

private:
    engine::SceneObject& make_pool(engine::World& world, engine::SceneObject& original);
    // A kept copy brought in under the pool, inactive; null when none is left.
    engine::SceneObject* bring_in_kept(engine::World& world);

    engine::Ref<ObjectPool> m_pool;
    bool m_shared = false;
};

}  // namespace bulwark
