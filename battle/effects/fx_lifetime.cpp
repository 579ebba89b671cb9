/*
 * Ends an effect in one of three ways: with a follow-up template update watches the clock, without
 * a pool on the parent a delayed destroy is set, and otherwise a routine returns the object to
 * that pool.
 */
#include "battle/effects/fx_lifetime.h"

#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

ObjectPool* parent_pool(engine::SceneObject& object) {
    engine::SceneObject* parent = object.parent();
    return parent ? parent->get_component<ObjectPool>() : nullptr;
}

}  // namespace

void FX_LifeTime::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(SpawnAfterDead);
}

void FX_LifeTime::on_enable() {
    if (SpawnAfterDead) {
        timeTemp = world().clock().time();
        return;
    }
    if (!parent_pool(object())) {
        world().destroy(object(), LifeTime);
        return;
    }
    start_routine(sys::DelayFunc(LifeTime, [self = engine::Ref<FX_LifeTime>(this)] {
        if (self) {
            self->end_life();
        }
    }));
}

void FX_LifeTime::update() {
    if (!SpawnAfterDead || world().clock().time() <= timeTemp + LifeTime) {
        return;
    }
    const engine::Vec3 position = transform().position();
    engine::SceneObject& follow_up = *SpawnAfterDead;
    // The position and template are read before this call because it gives the object up; the
    // follow-up takes the effect's place but keeps the template's own rotation.
    end_life();
    world().instantiate(follow_up, position, follow_up.transform().rotation());
}

void FX_LifeTime::end_life() {
    if (ObjectPool* pool = parent_pool(object())) {
        pool->ReturnObject(&object());
    } else {
        world().destroy(object());
    }
}

}  // namespace bulwark
