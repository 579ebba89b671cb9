/*
 * Turns the hits of a ray into hover, dwell and click notices for a gaze pointer. A derived
 * pointer calls cast_toward() once per step and then one of two methods: lose_selection() after
 * false, dwell_on_hits() after true, because the latter reads the first hit unchecked. The
 * selection, the hovered list, the dwell time and the clicked flag carry over from step to step,
 * while the hit list serves a single step.
 */
#include "screens/gaze/gaze_dwell.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_sprite.h"
#include "screens/gaze/gaze_notify.h"
#include "screens/gaze/ui_select.h"

namespace bulwark {

void gaze_dwell::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_cam);
    v(m_base);
    v(m_old_select);
    for (auto& hovered : m_OnHovers) {
        v(hovered);
    }
}

// Looks through the whole hit list, so a button behind another object on the ray still lets the
// dwell run.
bool gaze_dwell::is_select() const {
    for (const engine::RaycastHit& hit : m_rayhit) {
        if (hit.object && hit.object->get_component<engine::UiButtonMessage>()) {
            return true;
        }
    }
    return false;
}

bool gaze_dwell::cast_toward(engine::Vec3 point) {
    m_rayhit.clear();
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!m_cam || !physics) {
        return false;
    }
    const engine::Vec3 eye = m_cam->transform().position();
    physics->raycast_all(eye, point - eye, kRayLength, layerMask, engine::HitTriggers::yes,
                         m_rayhit);
    // Objects on their way out are dropped here, so a ray that met nothing else counts as a miss.
    std::erase_if(m_rayhit, [](const engine::RaycastHit& hit) {
        return !hit.object || hit.object->is_destroying();
    });
    return !m_rayhit.empty();
}

void gaze_dwell::hover(engine::SceneObject* object, bool value, const Reach& reach) {
    send_hover(object, value);
    if (reach.hover_choice_parent && object && object->get_component<ui_select>()) {
        send_hover(object->parent(), value);
    }
}

void gaze_dwell::unhover(const Reach& reach) {
    m_wait_time = 0.0f;
    m_input_down = false;
    // The parent of a story choice heard the hover too, so it hears its end as well.
    const std::vector<engine::Ref<engine::SceneObject>> hovered = m_OnHovers;
    for (const auto& object : hovered) {
        hover(object.get(), false, reach);
    }
}

void gaze_dwell::lose_selection(engine::SceneObject* wait_show, const Reach& reach) {
    // Has to come before the clear below, since it reads m_OnHovers to know whom to tell.
    unhover(reach);
    m_old_select = nullptr;
    m_OnHovers.clear();
    set_shown(wait_show, false);
}

void gaze_dwell::dwell_on_hits(engine::SceneObject* wait_show, const Reach& reach) {
    engine::SceneObject* first = m_rayhit.front().object;
    // Only the first hit decides. While it stays the same, objects further along the ray may come
    // or go without any hover change.
    if (first != m_old_select.get()) {
        unhover(reach);
        m_old_select = first;
        m_OnHovers.clear();
        const std::vector<engine::RaycastHit> hits = m_rayhit;
        for (const engine::RaycastHit& hit : hits) {
            m_OnHovers.emplace_back(hit.object);
            hover(hit.object, true, reach);
        }
    }
    // The flag stays set until unhover() clears it, so a selection held after its click is not
    // clicked again.
    if (m_input_down) {
        set_progress_fill(wait_show, 0.0f);
    } else if (m_wait_time < kDwellSeconds && is_select()) {
        m_wait_time += world().clock().delta_time();
        // After 0.5 of the 2 seconds the fill is 0.25. The step that carries the time past 2 also
        // clicks.
        set_progress_fill(wait_show, m_wait_time * (1.0f / kDwellSeconds));
        set_shown(wait_show, true);
        if (m_wait_time > kDwellSeconds) {
            m_input_down = true;
            click_hits(reach);
        }
    } else {
        set_shown(wait_show, false);
    }
    // The hits name objects by plain pointers, which must not outlive the frame.
    m_rayhit.clear();
}

void gaze_dwell::click_hits(const Reach& reach) {
    const std::vector<engine::RaycastHit> hits = m_rayhit;
    for (const engine::RaycastHit& hit : hits) {
        // Every hit was hovered, but only those whose layer bit is in click_layers are clicked.
        if (hit.object && (engine::layer_bit(hit.object->layer()) & reach.click_layers) != 0) {
            send_click(hit.object);
        }
    }
}

void set_progress_fill(engine::SceneObject* wait_show, float fill) {
    if (!wait_show) {
        return;
    }
    auto* sprite = wait_show->get_component<engine::UiSprite>();
    // Inactive children are searched too, because dwell_on_hits() sets the fill before it shows
    // the object.
    if (!sprite) {
        sprite =
            wait_show->get_component_in_children<engine::UiSprite>(engine::IncludeInactive::yes);
    }
    if (sprite) {
        sprite->set_fill_amount(fill);
    }
}

void set_shown(engine::SceneObject* object, bool shown) {
    if (object && !object->is_destroying() && object->active_self() != shown) {
        object->set_active(shown);
    }
}

}  // namespace bulwark
