#pragma once

#include "battle/weapons/plain_gun.h"

namespace bulwark {

// The pistol: one bullet per shot, alternating between its two shooting states.
class hand_gun : public plain_gun {
    BULWARK_COMPONENT(hand_gun)

public:
    bool m_switch = false;

    void msg_start_fire();
    void msg_end_fire();
    void end_fire() override;
    void add_effect();
    void add_bullet() override;
};

}  // namespace bulwark
