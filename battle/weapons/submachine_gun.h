#pragma once

#include "battle/weapons/plain_gun.h"

namespace bulwark {

// The submachine gun: its effect burns while it fires, and its spread grows in yaw and
// pitch until it reaches m_rand.y.
class submachine_gun : public plain_gun {
    BULWARK_COMPONENT(submachine_gun)

public:
    void end_fire() override;
    void add_effect();
    void add_bullet() override;
};

}  // namespace bulwark
