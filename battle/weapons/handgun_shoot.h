#pragma once

#include "core/message.h"
#include "core/message_types.h"
#include "engine/anim/state_behaviour.h"

namespace bulwark {

// Posts "handgun_shoot" each time the pistol's shooting state starts another loop.
class handgun_shoot : public engine::StateBehaviour {
public:
    float m_time = -1.0f;
    // One record for every shot, made with the behaviour (when the figure is built): it
    // carries nothing, and a new one at each shot, or at the first, took the heap in play.
    message_ptr m_shoot = make_message(msg::handgun_shoot);

    void on_state_update(engine::Animator& animator,
                         const engine::AnimatorStateInfo& info) override;
};

}  // namespace bulwark
