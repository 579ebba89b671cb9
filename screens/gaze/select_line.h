#pragma once

#include "screens/gaze/gaze_dwell.h"

namespace bulwark {

// The self-contained twin of vr: every frame it is enabled it casts the ray from the eye
// toward its own marker, turns itself to the first hit's point and puts m_tag there, hovers
// the hit objects (no parent) and, after the dwell, clicks the hit objects on layer 5.
class select_line : public gaze_dwell {
    BULWARK_COMPONENT(select_line)
    BULWARK_METHODS()

public:
    static constexpr int kClickLayer = 5;

    engine::Ref<engine::SceneObject> m_look_at;
    engine::Ref<engine::SceneObject> m_wait_show;
    // Moved to the hit point.
    engine::Ref<engine::SceneObject> m_tag;

    void visit_refs(engine::RefVisitor& v) override;

    // One dwell step.
    void ui();

protected:
    void update() override { ui(); }
};

}  // namespace bulwark
