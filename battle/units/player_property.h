#pragma once

namespace bulwark {

// The character's upgrades; the values are the "property_index" ids of the upgrade table.
enum class player_property {
    MaxHp = 1,
    MaxSpeed = 2,
    MaxRange = 3,
    MiniTimeOut = 4,
    MaxGold = 5,
    MaxFortHP = 6,
    ReceiveRange = 7,
};

}  // namespace bulwark
