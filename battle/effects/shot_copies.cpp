#include "battle/effects/shot_copies.h"

#include "core/object_pool.h"
#include "engine/scene/world.h"

namespace bulwark {

shot_copies& shot_copies::operator=(const shot_copies&) {
    m_pool = nullptr;
    return *this;
}

engine::SceneObject* shot_copies::take(engine::World& world, engine::SceneObject* original) {
    if (!original) {
        return nullptr;
    }
    if (!m_pool || m_pool->prefab.get() != original) {
        release(world);
        // At the world's origin and unturned: a copy under it stands where it is placed.
        engine::SceneObject& holder = world.create_object(original->name() + " copies");
        m_pool = &holder.add_component<ObjectPool>();
        m_pool->SetPoolObj(original);
    }
    return m_pool->GetObject();
}

ObjectPool* shot_copies::pool() const {
    return m_pool.get();
}

engine::SceneObject* shot_copies::show(engine::World& world, engine::SceneObject* original) {
    engine::SceneObject* copy = take(world, original);
    if (copy) {
        show_at(*copy, *original);
    }
    return copy;
}

void shot_copies::show_at(engine::SceneObject& copy, const engine::SceneObject& original) {
    copy.transform().set_rotation(original.transform().rotation());
    copy.transform().set_position(original.transform().position());
    copy.set_active(true);
}

void shot_copies::release(engine::World& world) {
    if (m_pool) {
        world.destroy(m_pool->object());
    }
    m_pool = nullptr;
}

}  // namespace bulwark
