#pragma once

#include "battle/weapons/plain_gun.h"

namespace bulwark {

// The shotgun: one round fires a fan of m_shot_num bullets.
class shot_gun : public plain_gun {
    BULWARK_COMPONENT(shot_gun)

public:
    int m_shot_num = 5;
    bool m_switch = false;

    void add_effect();
    void add_bullet() override;

protected:
    bool takes_full_gun() const override { return false; }
};

}  // namespace bulwark
