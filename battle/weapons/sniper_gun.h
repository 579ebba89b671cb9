#pragma once

#include "battle/weapons/plain_gun.h"

namespace bulwark {

// The sniper rifle: one bullet per shot; the last round of a magazine leaves the
// reload almost at once.
class sniper_gun : public plain_gun {
    BULWARK_COMPONENT(sniper_gun)

public:
    static constexpr float kEmptyDelay = 0.2f;
    bool m_switch = false;

    void add_effect();
    void add_bullet() override;

protected:
    bool takes_full_gun() const override { return false; }
};

}  // namespace bulwark
