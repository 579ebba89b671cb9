/*
 * Hands out forts and survivors from one pool per type and takes them back. A request looks for
 * the type's pool and, when there is none, reads the prefab name from the configuration, builds a
 * pool on a new child object and enters it in the map; only then is an object taken. Forts and
 * survivors share the private helpers but have separate maps, so equal type ids do not collide.
 * The button handlers at the end pass the edit commands on to sys.
 */
#include "battle/defences/creage_fort.h"

#include <stdexcept>

#include "battle/defences/fort_base.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Throws when there is no game state or configuration, because a pool cannot be built without its
// prefab name. Only the building of a pool needs this; requests served by an existing pool do not
// come here.
const config& tables() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        throw std::runtime_error("CreageFort: no configuration");
    }
    return *game->m_config;
}

}  // namespace

const engine::MethodTable& CreageFort::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("DefineFort", &CreageFort::DefineFort)
                                                 .add("CancelFort", &CreageFort::CancelFort)
                                                 .add("DestroyFort", &CreageFort::DestroyFort);
    return table;
}

void CreageFort::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    for (auto& [type, pool] : fort_objectPool) {
        v(pool);
    }
    for (auto& [type, pool] : surviving_objectPool) {
        v(pool);
    }
}

CreageFort* CreageFort::find(engine::World& world, sys* game) {
    if (game && game->m_CreageFort) {
        return game->m_CreageFort.get();
    }
    // Inactive objects are searched too, so the pools are found even while their object is
    // switched off. The result is stored on the game state, which spares later calls the search.
    CreageFort* pools = world.find_component<CreageFort>(engine::IncludeInactive::yes);
    if (game && pools) {
        game->m_CreageFort = pools;
    }
    return pools;
}

engine::SceneObject* CreageFort::Getfort(int type) {
    // contains is tested first because operator[] would insert an empty entry. An entry whose pool
    // is gone counts as missing and is built again.
    if (!fort_objectPool.contains(type) || !fort_objectPool[type]) {
        InitfortObject(type);
    }
    return take(fort_objectPool, type);
}

engine::SceneObject* CreageFort::GetSurviving(int type) {
    if (!surviving_objectPool.contains(type) || !surviving_objectPool[type]) {
        InitSurvivingObject(type);
    }
    return take(surviving_objectPool, type);
}

void CreageFort::Pushfort(int type, engine::SceneObject* fort) {
    give_back(fort_objectPool, type, fort);
}

void CreageFort::PushSurviving(int type, engine::SceneObject* surviving) {
    give_back(surviving_objectPool, type, surviving);
}

void CreageFort::InitfortObject(int fort_type) {
    // For type 3 the pool sits on a child named "3". A survivor type 3 gets a child of the same
    // name, so pools are told apart by the maps and not by object name.
    ObjectPool& pool = make_pool(fort_type, tables().get_fort_props_value(fort_type, "prefab"));
    enter(fort_objectPool, fort_type, pool);
}

void CreageFort::InitSurvivingObject(int surviving_type) {
    ObjectPool& pool =
        make_pool(surviving_type, tables().get_surviving_props_value(surviving_type, "prefab"));
    enter(surviving_objectPool, surviving_type, pool);
}

engine::SceneObject* CreageFort::LoadFortFormResources(const std::string& fort_name) {
    return world().templates().get(kTemplateFolder + fort_name);
}

void CreageFort::PlaceFort(int type) {
    engine::SceneObject* fort = Getfort(type);
    FortBase* base = fort ? fort->get_component<FortBase>() : nullptr;
    // Nothing is set up when the pool gives no object or the object has no FortBase.
    if (base) {
        base->InitFortDate(type);
    }
}

void CreageFort::RestartGame() {
    for (auto& [type, pool] : fort_objectPool) {
        if (pool) {
            pool->DestroyAllObject();
        }
    }
    // With the entries gone, the next Getfort for a type builds a fresh pool.
    fort_objectPool.clear();
}

void CreageFort::DefineFort(engine::SceneObject* button) {
    // Hides the panel that holds the pressed button before the message goes out and sys is told.
    if (button && button->parent()) {
        button->parent()->set_active(false);
    }
    cmessage_center::post(make_message(msg::open_fort));
    if (sys* game = sys::instance()) {
        game->DefineFort(nullptr);
    }
}

void CreageFort::CancelFort(engine::SceneObject*) {
    if (sys* game = sys::instance()) {
        game->CancelFort();
    }
}

void CreageFort::DestroyFort(engine::SceneObject*) {
    if (sys* game = sys::instance()) {
        game->DestroyFort();
    }
}

// A missing prefab leaves the pool without a template: handing out from it then fails.
ObjectPool& CreageFort::make_pool(int type, const std::string& prefab) {
    engine::SceneObject& holder = world().create_object(std::to_string(type), &object());
    auto& pool = holder.add_component<ObjectPool>();
    engine::SceneObject* original = LoadFortFormResources(prefab);
    if (!original) {
        engine::DebugLog::write("CreageFort: no template '" + std::string(kTemplateFolder) +
                                prefab + "'");
    }
    // Set even when the template is null. The pool is still entered, so later requests find it and
    // neither search for the template nor log again.
    pool.SetPoolObj(original);
    return pool;
}

// An entry whose pool is still there is kept.
void CreageFort::enter(std::map<int, engine::Ref<ObjectPool>>& pools, int type, ObjectPool& pool) {
    // operator[] creates an empty entry for a new type, which is then filled; an entry whose pool
    // has gone is refilled the same way.
    engine::Ref<ObjectPool>& entry = pools[type];
    if (!entry) {
        entry = &pool;
    }
}

engine::SceneObject* CreageFort::take(std::map<int, engine::Ref<ObjectPool>>& pools, int type) {
    // find leaves the map unchanged for an unknown type, where operator[] would add an empty
    // entry.
    auto it = pools.find(type);
    return it != pools.end() && it->second ? it->second->GetObject() : nullptr;
}

void CreageFort::give_back(std::map<int, engine::Ref<ObjectPool>>& pools, int type,
                           engine::SceneObject* item) {
    auto it = pools.find(type);
    // A fort returned after RestartGame, before its type has a new pool, is left as it is. Once a
    // new pool exists, the fort goes into that one.
    if (it != pools.end() && it->second) {
        it->second->ReturnObject(item);
    }
}

}  // namespace bulwark
