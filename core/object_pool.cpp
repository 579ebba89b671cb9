#include "core/object_pool.h"

#include <algorithm>

#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

bool usable(const engine::SceneObject* item) {
    return item && !item->is_destroying();
}

}  // namespace

void ObjectPool::SetPoolObj(engine::SceneObject* template_object) {
    if (usable(template_object)) {
        prefab = template_object;
    }
}

void ObjectPool::StartCreateInstance(int count) {
    if (count > kMaxStartCount) {
        engine::DebugLog::write("ObjectPool: " + std::to_string(count) + " copies of " +
                                object().name() + " asked; making " +
                                std::to_string(kMaxStartCount));
        count = kMaxStartCount;
    }
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* copy = CreateInstance();
        if (!copy) {
            return;
        }
        copy->set_active(false);
        instances.emplace_back(copy);
    }
}

void ObjectPool::KeepCopiesAhead(int count) {
    if (!usable(prefab.get())) {
        return;
    }
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    if (total <= m_made + m_kept.size()) {
        return;
    }
    instances.reserve(std::max(total, instances.capacity()));
    transform().reserve_children(instances.capacity());
    m_kept.add(world(), *prefab, total - m_made - m_kept.size());
}

engine::SceneObject* ObjectPool::GetObject() {
    engine::SceneObject* item = nullptr;
    if (!instances.empty()) {
        item = instances.back().get();
        instances.pop_back();
    }
    if (!usable(item)) {
        item = CreateInstance();
    }
    return item;
}

void ObjectPool::ReturnObject(engine::SceneObject* item) {
    if (!usable(item) || is_waiting(*item)) {
        return;
    }
    sys::HideUnitHUD(*item);
    sys::HideFortHUD(*item);
    item->set_active(false);
    instances.emplace_back(item);
}

void ObjectPool::DestroyAllObject() {
    prefab = nullptr;
    for (const auto& item : instances) {
        if (usable(item.get())) {
            world().destroy(*item);
        }
    }
    instances.clear();
    world().destroy(object());
}

engine::SceneObject* ObjectPool::CreateInstance() {
    if (!usable(prefab.get())) {
        engine::DebugLog::write("ObjectPool '" + object().name() + "': no template to copy");
        return nullptr;
    }
    engine::SceneObject* kept = m_kept.bring_in(world());
    engine::SceneObject& copy = kept ? *kept : world().instantiate(*prefab);
    // Every copy may come back at once: the waiting list, and the pool's children, have room
    // for them all, so that a return never grows them in the middle of a battle. The room
    // doubles, so that a pool made ahead copy by copy does not move its lists at each one.
    if (++m_made > instances.capacity()) {
        instances.reserve(std::max(m_made, 2 * instances.capacity()));
        transform().reserve_children(instances.capacity());
    }
    copy.transform().set_parent(&transform(), engine::KeepWorldPose::yes);
    // A copy made ahead makes its room now (its particles, its trail), not when first shown.
    engine::World::reserve_room(copy);
    return &copy;
}

void ObjectPool::on_destroy() {
    m_kept.drop_all(world());
}

bool ObjectPool::is_waiting(const engine::SceneObject& item) const {
    return std::any_of(instances.begin(), instances.end(),
                       [&item](const auto& waiting) { return waiting.get() == &item; });
}

void return_to_parent_pool(engine::SceneObject& item) {
    engine::SceneObject* parent = item.parent();
    if (auto* pool = parent ? parent->get_component<ObjectPool>() : nullptr) {
        pool->ReturnObject(&item);
    } else {
        item.set_active(false);
    }
}

}  // namespace bulwark
