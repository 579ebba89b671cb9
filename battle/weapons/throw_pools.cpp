#include "battle/weapons/throw_pools.h"

#include <algorithm>
#include <cstddef>

#include "battle/effects/effect_lights.h"
#include "battle/weapons/grenade.h"
#include "core/object_pool.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// The most the won levels have out at once, with a little room: a grenade burns 2 s and one
// leaves every 0.8 s; mines wait until a zombie steps on them (level 10 has 99 down at once);
// a blast shows for 0.4 s (20 at once in level 10, as a file of mines goes off).
constexpr int kGrenades = 4;
constexpr int kMines = 104;
constexpr int kBlasts = 24;
// A blast among a crowd of a hundred reaches its bodies and their reach spheres.
constexpr std::size_t kBlastColliders = 512;
constexpr std::size_t kBlastUnits = 128;
constexpr std::size_t kBlastForts = 64;

// What a shown copy changes on itself and no enable sets back: its fuse, its light's age and
// colour, its body's motion.
void reset_state(const engine::SceneObject& original, engine::SceneObject& copy) {
    const auto* body = original.get_component<engine::Rigidbody>();
    if (auto* moved = copy.get_component<engine::Rigidbody>(); body && moved) {
        moved->set_velocity(body->velocity());
        moved->set_angular_velocity(body->angular_velocity());
    }
    const auto* fuse = original.get_component<grenade>();
    if (auto* lit = copy.get_component<grenade>(); fuse && lit) {
        lit->m_time = fuse->m_time;
    }
    const auto* flare = original.get_component<explosion_light>();
    if (auto* aged = copy.get_component<explosion_light>(); flare && aged) {
        aged->m_time = flare->m_time;
    }
    const auto* light = original.get_component<engine::Light>();
    if (auto* shone = copy.get_component<engine::Light>(); light && shone) {
        shone->color = light->color;
        shone->intensity = light->intensity;
    }
}

// The copy's tree is original's: each object takes back its pose, and below the root (which
// its user shows) whether it is shown (a blast's flash hides itself).
void reset_tree(const engine::SceneObject& original, engine::SceneObject& copy, bool root) {
    engine::Transform& pose = copy.transform();
    const engine::Transform& start = original.transform();
    pose.set_local_position(start.local_position());
    pose.set_local_rotation(start.local_rotation());
    pose.set_local_scale(start.local_scale());
    if (!root) {
        copy.set_active(original.active_self());
    }
    reset_state(original, copy);
    const auto& from = start.children();
    const auto& to = pose.children();
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        reset_tree(from[i]->object(), to[i]->object(), false);
    }
}

}  // namespace

void throw_pools::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_pools);
}

void throw_pools::add(engine::SceneObject* original, int count) {
    if (!original || pool_of(*original)) {
        return;
    }
    engine::SceneObject& holder = world().create_object(original->name() + " copies");
    holder.transform().set_parent(&transform());
    auto& pool = holder.add_component<ObjectPool>();
    pool.SetPoolObj(original);
    pool.StartCreateInstance(count);
    m_pools.emplace_back(&pool);
}

ObjectPool* throw_pools::pool_of(const engine::SceneObject& original) const {
    for (const auto& pool : m_pools) {
        if (pool && pool->prefab.get() == &original) {
            return pool.get();
        }
    }
    return nullptr;
}

void throw_pools::on_destroy() {
    if (world().find_service<throw_pools>() == this) {
        world().provide<throw_pools>(nullptr);
    }
}

throw_pools& make_throw_pools(engine::World& world) {
    auto& pools = world.create_object("throw_pools").add_component<throw_pools>();
    pools.add(world.templates().get("item/grenade"), kGrenades);
    pools.add(world.templates().get("item/landmine"), kMines);
    pools.add(world.templates().get("effect/zombie_blast"), kBlasts);
    world.provide(&pools);
    blast_hits& hits = blast_hits::kept();
    hits.found.reserve(kBlastColliders);
    hits.units.reserve(kBlastUnits);
    hits.forts.reserve(kBlastForts);
    return pools;
}

engine::SceneObject& take_copy(engine::World& world, engine::SceneObject& original) {
    const throw_pools* pools = world.find_service<throw_pools>();
    ObjectPool* pool = pools ? pools->pool_of(original) : nullptr;
    engine::SceneObject* copy = pool ? pool->GetObject() : nullptr;
    if (!copy) {
        return world.instantiate(original);
    }
    if (!copy->active_self()) {
        reset_tree(original, *copy, true);
        world.renew(*copy);
    }
    return *copy;
}

void give_back(engine::SceneObject& copy) {
    engine::SceneObject* parent = copy.parent();
    if (auto* pool = parent ? parent->get_component<ObjectPool>() : nullptr) {
        pool->ReturnObject(&copy);
    } else {
        copy.world().destroy(copy);
    }
}

blast_hits& blast_hits::kept() {
    static blast_hits hits;
    hits.found.clear();
    hits.units.clear();
    hits.forts.clear();
    return hits;
}

}  // namespace bulwark
