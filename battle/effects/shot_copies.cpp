/*
 * Hands out copies of an effect from a pool that belongs to one owner or, when made ahead, is
 * shared with the owner's copies. take looks in three places in turn: copies waiting in the pool,
 * kept copies made ahead, and last the pool's GetObject. m_shared decides whether copying the
 * owner passes the pool on and whether release destroys it.
 */
#include "battle/effects/shot_copies.h"

#include "core/object_pool.h"
#include "engine/scene/world.h"

namespace bulwark {

void kept_shot_copies::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    m_kept.visit_refs(v);
}

void kept_shot_copies::on_destroy() {
    m_kept.drop_all(world());
}

shot_copies::shot_copies(const shot_copies& other) : m_shared(other.m_shared) {
    if (m_shared) {
        m_pool = other.m_pool;
    }
}

// Assignment takes over no pool, not even a shared one, so the next take makes one.
shot_copies& shot_copies::operator=(const shot_copies&) {
    m_pool = nullptr;
    m_shared = false;
    return *this;
}

engine::SceneObject& shot_copies::make_pool(engine::World& world, engine::SceneObject& original) {
    // At the world's origin and unturned: a copy under it stands where it is placed.
    engine::SceneObject& holder = world.create_object(original.name() + " copies");
    m_pool = &holder.add_component<ObjectPool>();
    m_pool->SetPoolObj(&original);
    return holder;
}

void shot_copies::make_ahead(engine::World& world, engine::SceneObject* original, int count) {
    if (!original || count <= 0) {
        return;
    }
    release(world);
    engine::SceneObject& holder = make_pool(world, *original);
    // Set after release, which clears the flag.
    m_shared = true;
    const auto room = static_cast<std::size_t>(count);
    m_pool->instances.reserve(room);
    holder.transform().reserve_children(room);
    holder.add_component<kept_shot_copies>().m_kept.add(world, *original, room);
}

engine::SceneObject* shot_copies::bring_in_kept(engine::World& world) {
    auto* kept = m_pool->get_component<kept_shot_copies>();
    return kept ? kept->m_kept.bring_in(world, &m_pool->object()) : nullptr;
}

engine::SceneObject* shot_copies::take(engine::World& world, engine::SceneObject* original) {
    if (!original) {
        return nullptr;
    }
    // An unshared pool made for one original is released here when another is passed. Since
    // release also clears m_shared, a shared pool that has gone is replaced by an unshared one.
    if (!m_pool || (!m_shared && m_pool->prefab.get() != original)) {
        release(world);
        make_pool(world, *original);
    }
    if (m_pool->instances.empty()) {
        if (engine::SceneObject* copy = bring_in_kept(world)) {
            return copy;
        }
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
    // Activated last, so that the copy is not shown at the place of its previous use.
    copy.set_active(true);
}

void shot_copies::release(engine::World& world) {
    if (m_pool && !m_shared) {
        world.destroy(m_pool->object());
    }
    m_pool = nullptr;
    m_shared = false;
}

}  // namespace bulwark
