/*
 * Shows effect copies from pools keyed by their template and hands timed ones back.
 * make_fire_ahead builds the component and its pools. show_effect_copy then finds it through the
 * world's service registry, and show takes a copy, resets its lights, places it and switches it
 * on. A template without a pool, or a world without the component, falls back to show_copy.
 */
#include "battle/defences/fort_effects.h"

#include "battle/defences/fort_damage.h"
#include "battle/effects/effect_lights.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// A routine of the pool's, so that the copy goes back even when its defence is recycled first.
engine::Routine hand_back_after(engine::Ref<ObjectPool> pool, engine::Ref<engine::SceneObject> copy,
                                float seconds) {
    if (seconds > 0.0f) {
        co_await engine::wait_seconds(seconds);
    } else {
        co_await engine::end_of_frame();
    }
    // Both references are checked after the wait, since the pool or the copy may have been
    // destroyed meanwhile.
    if (pool && copy) {
        pool->ReturnObject(copy.get());
    }
}

// A blast's light ages along its colours from each showing, as a new copy's does.
void light_again(engine::SceneObject& object) {
    // Walks the whole tree below the copy, so lights on nested children restart at 0 as well.
    if (auto* light = object.get_component<explosion_light>()) {
        light->m_time = 0.0f;
    }
    for (engine::Transform* child : object.transform().children()) {
        light_again(child->object());
    }
}

}  // namespace

fort_effects* fort_effects::find(engine::World& world) {
    return world.find_service<fort_effects>();
}

void fort_effects::on_create() {
    world().provide<fort_effects>(this);
}

void fort_effects::on_destroy() {
    // Withdraws the service only while it is still this one, so another component provided since
    // stays registered.
    if (find(world()) == this) {
        world().provide<fort_effects>(nullptr);
    }
}

void fort_effects::make_ahead(engine::SceneObject* original) {
    // A null template or one that already has a pool is skipped, so a template listed twice gets a
    // single pool.
    if (original && !copies_of(*original)) {
        Pool& pool = m_pools.emplace_back(Pool{original, {}});
        pool.copies.make_ahead(world(), original, kCopiesAhead);
    }
}

// The pointer leads into m_pools: use it at once, because a later make_ahead may move the
// elements.
shot_copies* fort_effects::copies_of(const engine::SceneObject& original) {
    for (Pool& pool : m_pools) {
        if (pool.original.get() == &original) {
            return &pool.copies;
        }
    }
    return nullptr;
}

engine::SceneObject* fort_effects::show(engine::SceneObject* original, engine::Vec3 position) {
    shot_copies* copies = original ? copies_of(*original) : nullptr;
    engine::SceneObject* copy = copies ? copies->take(world(), original) : nullptr;
    if (!copy) {
        return nullptr;
    }
    light_again(*copy);
    // Placed before it is activated, so the copy never becomes active at the spot of its last
    // showing.
    copy->transform().set_position(position);
    copy->set_active(true);
    return copy;
}

engine::SceneObject* fort_effects::show(engine::SceneObject* original, engine::Vec3 position,
                                        float life) {
    engine::SceneObject* copy = show(original, position);
    if (copy) {
        // A non-null copy proves that original is set and has a pool, so neither dereference needs
        // its own check.
        ObjectPool& pool = *copies_of(*original)->pool();
        pool.start_routine(hand_back_after(&pool, copy, life));
    }
    return copy;
}

engine::SceneObject* show_effect_copy(engine::World& world, engine::SceneObject* original,
                                      engine::Vec3 position, std::optional<float> life) {
    if (fort_effects* effects = fort_effects::find(world)) {
        // The test is whether a life was given, not its value: a life of 0 still takes the timed
        // overload.
        if (engine::SceneObject* copy = life ? effects->show(original, position, *life)
                                             : effects->show(original, position)) {
            return copy;
        }
    }
    engine::SceneObject* copy = show_copy(world, original, position);
    if (copy && life) {
        world.destroy(*copy, *life);
    }
    return copy;
}

void make_fire_ahead(engine::World& world, std::initializer_list<gun_bullets> guns,
                     std::initializer_list<engine::SceneObject*> effects) {
    make_gun_shots_ahead(world, guns);
    auto& pools = world.create_object("defence effects").add_component<fort_effects>();
    if (sys* game = sys::instance()) {
        // Effects of the game state come first; a template passed again in effects finds its pool
        // and adds nothing.
        for (const auto& effect : game->m_effects) {
            pools.make_ahead(effect.get());
        }
    }
    for (engine::SceneObject* effect : effects) {
        pools.make_ahead(effect);
    }
}

}  // namespace bulwark
