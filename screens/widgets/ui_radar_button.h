#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A radar button: three parts fly in with an overshoot when it is shown and back out on
// hide, its light pulses and its pointer spins.
class ui_radar_button : public engine::Component {
    BULWARK_COMPONENT(ui_radar_button)
    BULWARK_METHODS()

public:
    static constexpr float fly_time = 0.6f;
    static constexpr float fast_out_time = 0.35f;
    static constexpr float pulse_time = 0.5f;
    static constexpr float spin_speed = -180.0f;  // degrees per second

    engine::Ref<engine::SceneObject> m_part_1;
    engine::Ref<engine::SceneObject> m_part_2;
    engine::Ref<engine::SceneObject> m_part_3;
    engine::Ref<engine::SceneObject> m_light;
    engine::Ref<engine::SceneObject> m_cur;

    void visit_refs(engine::RefVisitor& v) override;

    void show();
    void hide();

protected:
    void on_start() override;
    void on_enable() override;
    void update() override;
};

}  // namespace bulwark
