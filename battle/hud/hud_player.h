#pragma once

#include "battle/hud/hud_base.h"

namespace bulwark {

// The HUD of the player's character: it behaves as the plain unit HUD; being its own class
// lets the character's HUD be told apart from the zombies' and survivors'.
class HUDPlayer : public HudBase {
    BULWARK_COMPONENT(HUDPlayer)
};

}  // namespace bulwark
