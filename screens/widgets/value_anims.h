#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A fill bar that eases toward its target fill at m_speed fill units per second.
class ui_bar_anim : public engine::Component {
    BULWARK_COMPONENT(ui_bar_anim)

public:
    engine::Ref<engine::SceneObject> m_bar;
    double m_target_val = 0.0;
    double m_cur_val = 0.0;
    double m_speed = 1.0;

    void visit_refs(engine::RefVisitor& v) override;
    void set_val(double target, double max);

protected:
    void update() override;
};

// A number label that counts toward its target in m_speed seconds from 0 and pulses once
// on arrival.
class ui_num_anim : public engine::Component {
    BULWARK_COMPONENT(ui_num_anim)

public:
    static constexpr const char* pulse_state = "scale_anim_0";

    float m_target = 0.0f;
    float m_cur = 0.0f;
    float m_speed = 10.0f;
    engine::Ref<engine::SceneObject> m_label;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

}  // namespace bulwark
