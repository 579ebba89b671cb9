#pragma once

#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// What the two gaze pointers share: a ray from the eye toward a marker, the selection (the
// object of the first hit), the hover of every hit object, and the dwell that fills a progress
// sprite and clicks after kDwellSeconds on one selection.
class gaze_dwell : public engine::Component {
public:
    static constexpr float kDwellSeconds = 2.0f;
    static constexpr float kRayLength = 1000.0f;

    // The eye; rays start at its position.
    engine::Ref<engine::SceneObject> m_cam;
    // Moved by vr::restart.
    engine::Ref<engine::SceneObject> m_base;
    // The layers the gaze ray can hit.
    engine::LayerMask layerMask = engine::all_layers;
    // This frame's hits, nearest first; refilled (and emptied again) on every step.
    std::vector<engine::RaycastHit> m_rayhit;
    // The object of the first hit: the current selection.
    engine::Ref<engine::SceneObject> m_old_select;
    // The objects told "OnHover" true for the current selection.
    std::vector<engine::Ref<engine::SceneObject>> m_OnHovers;
    // Seconds of dwell on the current selection.
    float m_wait_time = 0.0f;
    // The current selection has been clicked.
    bool m_input_down = false;

    void visit_refs(engine::RefVisitor& v) override;

    // Some hit carries the UI toolkit's button-message component.
    bool is_select() const;

    // How a pointer tells the objects: vr also hovers the parent of a story choice, and the
    // layers whose hit objects a dwell clicks.
    struct Reach {
        bool hover_choice_parent = false;
        engine::LayerMask click_layers = 0;
    };

protected:
    // Casts the ray from the eye toward the point into m_rayhit; false without hits (also
    // without an eye, a physics world, or with the point at the eye).
    bool cast_toward(engine::Vec3 point);
    // No hit: the selection and the hover end and the progress hides.
    void lose_selection(engine::SceneObject* wait_show, const Reach& reach);
    // Hits: a new first object becomes the selection and every hit object is hovered; then
    // one dwell step with the progress sprite.
    void dwell_on_hits(engine::SceneObject* wait_show, const Reach& reach);

private:
    void hover(engine::SceneObject* object, bool value, const Reach& reach);
    void unhover(const Reach& reach);
    void click_hits(const Reach& reach);
};

// The fill of the progress object's sprite (its own, else its first child's).
void set_progress_fill(engine::SceneObject* wait_show, float fill);
void set_shown(engine::SceneObject* object, bool shown);

}  // namespace bulwark
