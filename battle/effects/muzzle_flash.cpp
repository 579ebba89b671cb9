/*
 * Blinks a gun's light and swaps its flash variants through two repeating timed calls, and lends
 * out pooled copies of the flash for single shots. show takes a copy, places it, restarts its
 * blinking and leaves a routine on the pool to wait out m_copy_seconds. That routine resets the
 * copy with put_away before returning it, and the mark put_away leaves is what lets show_again
 * start the calls on the next use.
 */
#include "battle/effects/muzzle_flash.h"

#include <cstddef>

#include "core/object_pool.h"
#include "engine/render/light.h"
#include "engine/scene/method_table.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// A routine of the pool's, so that it runs while the copy's gun is hidden; its frame comes
// from the routines' free lists.
engine::Routine hand_back_after(engine::Ref<ObjectPool> pool, engine::Ref<engine::SceneObject> copy,
                                float seconds) {
    co_await engine::wait_seconds(seconds);
    co_await engine::end_of_frame();
    // Checked after the last wait, since the copy, the pool or its template may have gone while
    // the routine was suspended.
    if (!copy || !pool || !pool->prefab) {
        co_return;
    }
    const auto* fresh = pool->prefab->get_component<MuzzleFlashAnimateEx>();
    if (auto* blink = copy->get_component<MuzzleFlashAnimateEx>(); blink && fresh) {
        blink->put_away(*fresh);
    }
    copy->transform().set_parent(&pool->transform(), engine::KeepWorldPose::no);
    pool->ReturnObject(copy.get());
}

void set_active_as(engine::SceneObject* object, const engine::SceneObject* fresh) {
    if (object && fresh) {
        object->set_active(fresh->active_self());
    }
}

}  // namespace

const engine::MethodTable& MuzzleFlashAnimateEx::method_table() {
    // The timed calls name these methods by the same strings, so a name changed here must change
    // in invoke and invoke_repeating too.
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("flash", &MuzzleFlashAnimateEx::flash)
            .add("bullet", &MuzzleFlashAnimateEx::bullet)
            .add("start_blinking", &MuzzleFlashAnimateEx::start_blinking);
    return table;
}

void MuzzleFlashAnimateEx::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_bullet);
    v(m_light);
}

void MuzzleFlashAnimateEx::on_start() {
    start_blinking();
}

void MuzzleFlashAnimateEx::start_blinking() {
    invoke_repeating("flash", 0.0f, flash_period);
    invoke_repeating("bullet", 0.0f, bullet_period);
}

// Timed calls run on inactive objects too: without the cancel a copy put away would go on
// drawing random numbers.
void MuzzleFlashAnimateEx::put_away(const MuzzleFlashAnimateEx& fresh) {
    cancel_invoke();
    m_put_away = true;
    if (auto* light = get_component<engine::Light>()) {
        if (const auto* fresh_light = fresh.get_component<engine::Light>()) {
            light->range = fresh_light->range;
        }
    }
    set_active_as(m_light.get(), fresh.m_light.get());
    for (std::size_t i = 0; i < m_bullet.size() && i < fresh.m_bullet.size(); ++i) {
        set_active_as(m_bullet[i].get(), fresh.m_bullet[i].get());
    }
}

// A call due now runs in the next frame's timed calls, and the blinking it starts is due from
// then: the frames and the times a new copy's start gives.
void MuzzleFlashAnimateEx::show_again() {
    if (m_put_away) {
        m_put_away = false;
        invoke("start_blinking", 0.0f);
    }
}

void MuzzleFlashAnimateEx::bullet() {
    if (m_bullet.empty()) {
        return;
    }
    for (auto& variant : m_bullet) {
        if (variant) {
            variant->set_active(false);
        }
    }
    const int last = static_cast<int>(m_bullet.size()) - 1;
    // The upper bound is exclusive: three variants give last 2 and range(0, 3), so index 0, 1 or
    // 2. An empty entry may be drawn, and then no variant shows until the next draw.
    if (auto& chosen = m_bullet[static_cast<std::size_t>(world().random().range(0, last + 1))]) {
        chosen->set_active(true);
    }
}

void MuzzleFlashAnimateEx::flash() {
    if (!m_light) {
        return;
    }
    // The calls still come while the gun is hidden; m_light is held off, so the first call after
    // the gun shows again lights it.
    if (!object().active_in_hierarchy()) {
        m_light->set_active(false);
        return;
    }
    // Read once to drive both lights in step: from off, the range becomes 10 and m_light goes on;
    // from on, the range becomes 0 and m_light goes off.
    const bool shown = m_light->active_self();
    if (auto* light = get_component<engine::Light>()) {
        light->range = shown ? 0.0f : light_range;
    }
    m_light->set_active(!shown);
}

engine::SceneObject* flash_copies::show(engine::World& world, engine::SceneObject* original,
                                        engine::SceneObject* parent) {
    engine::SceneObject* copy = m_copies.take(world, original);
    if (!copy) {
        return nullptr;
    }
    // The parent is set before the pose: show_at sets world values, which a later change of parent
    // without keeping them would shift.
    copy->transform().set_parent(parent ? &parent->transform() : nullptr,
                                 engine::KeepWorldPose::no);
    shot_copies::show_at(*copy, *original);
    auto* blink = copy->get_component<MuzzleFlashAnimateEx>();
    if (!blink || blink->m_copy_seconds <= 0.0f) {
        return copy;
    }
    blink->show_again();
    ObjectPool& pool = *m_copies.pool();
    pool.start_routine(hand_back_after(&pool, copy, blink->m_copy_seconds));
    return copy;
}

}  // namespace bulwark
