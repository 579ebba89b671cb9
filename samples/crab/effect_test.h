#pragma once

#include "core/message.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace bulwark {

// Shakes a camera on "shake_cam" and keeps the time scale at its speed times the game's,
// easing the game's speed back to 1.
class effect_test : public engine::Component, public IMessage {
    BULWARK_COMPONENT(effect_test)
public:
    float m_speed = 1.0f;
    engine::Ref<engine::Camera> m_cam;
    float m_shake = 0.0f;
    engine::Vec3 m_cur_cam_pos;

    void message(const s_message& message) override;
    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    bool m_registered = false;
};

}  // namespace bulwark
