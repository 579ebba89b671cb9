#pragma once

#include "core/message.h"
#include "engine/scene/component.h"

namespace bulwark {

// Shakes its object: "shake_ui" sets the amplitude, which falls by kDecay a second while the
// object jumps to random offsets within it; at 0 the object is back at its origin.
class shake : public engine::Component, public IMessage {
    BULWARK_COMPONENT(shake)

public:
    static constexpr float kDecay = 3.0f;

    float m_shake = 0.0f;

    void message(const s_message& message) override;

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;
};

}  // namespace bulwark
