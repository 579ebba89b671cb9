#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// The shared part of the character's and the gun zombies' guns: it fires by itself while its
// unit's m_fire is set. Only what the units call is declared here so far.
class gun_base : public engine::Component {
    BULWARK_COMPONENT(gun_base)

public:
    // Fills the magazine.
    void fill_bullet();
};

}  // namespace bulwark
