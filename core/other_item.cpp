/*
 * Keeps one ObjectPool per item name, built on demand from the templates among this object's
 * children. A request looks the pool up by name, builds it on a miss and lets the pool give the
 * copy. on_start gathers the templates, which must be there when a pool is built, because its
 * prefab is set only then.
 */
#include "core/other_item.h"

#include "core/object_pool.h"
#include "engine/scene/world.h"

namespace bulwark {

void OtherItem::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(other_item);
    for (auto& [name, pool] : objectPool) {
        v(pool);
    }
}

void OtherItem::on_start() {
    // Pool holders become children of this object too, so gathering after a pool is made would
    // list its holder as a template.
    other_item.clear();
    for (engine::Transform* child : transform().children()) {
        other_item.emplace_back(&child->object());
    }
}

engine::SceneObject* OtherItem::GetOhterItem(const std::string& name) {
    if (!GetItemObjectPool(name)) {
        InitSurvivingObject(name);
    }
    return GetItemObjectPool(name)->GetObject();
}

void OtherItem::PrepareItems(const std::string& name, int count) {
    if (!GetItemObjectPool(name)) {
        InitSurvivingObject(name);
    }
    ObjectPool& pool = *GetItemObjectPool(name);
    // made() counts copies that are out as well as waiting: a count of 20 with 12 made asks for 8.
    // The cast keeps the difference signed.
    pool.StartCreateInstance(count - static_cast<int>(pool.made()));
}

// A pool whose object was destroyed by someone else counts as none, so it is made again.
void OtherItem::InitSurvivingObject(const std::string& name) {
    engine::SceneObject* prototype = GetOhter(name);
    // An unknown name still gets a holder and a pool without a prefab, whose GetObject logs and
    // returns null.
    engine::SceneObject& holder = world().create_object(name, &object());
    ObjectPool& pool = holder.add_component<ObjectPool>();
    pool.SetPoolObj(prototype);
    engine::Ref<ObjectPool>& slot = objectPool[name];
    if (!slot) {
        slot = &pool;
    }
}

engine::SceneObject* OtherItem::GetOhter(const std::string& name) const {
    for (const auto& prototype : other_item) {
        if (prototype && prototype->name() == name) {
            return prototype.get();
        }
    }
    return nullptr;
}

void OtherItem::ReturnItemObject(const std::string& name, engine::SceneObject* item) {
    if (ObjectPool* pool = GetItemObjectPool(name)) {
        pool->ReturnObject(item);
    }
}

ObjectPool* OtherItem::GetItemObjectPool(const std::string& name) const {
    auto it = objectPool.find(name);
    if (it == objectPool.end() || !it->second || it->second->object().is_destroying()) {
        return nullptr;
    }
    return it->second.get();
}

void OtherItem::RestartGame() {
    for (auto& [name, pool] : objectPool) {
        if (pool) {
            pool->DestroyAllObject();
            world().destroy(*pool);
        }
    }
    objectPool.clear();
}

}  // namespace bulwark
