#pragma once

#include "engine/anim/state_behaviour.h"

namespace bulwark {

// Posts "handgun_shoot" each time the pistol's shooting state starts another loop.
class handgun_shoot : public engine::StateBehaviour {
public:
    float m_time = -1.0f;

    void on_state_update(engine::Animator& animator,
                         const engine::AnimatorStateInfo& info) override;
};

}  // namespace bulwark
