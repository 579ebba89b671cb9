#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// The base of every defence, survivor and the defence line. Only what the zombies read and
// call is declared here so far.
class FortBase : public engine::Component {
    BULWARK_COMPONENT(FortBase)

public:
    int fort_hp = 0;
    // Zombies touching it attack it.
    bool fort_IsSuffer = false;
    // A zombie attacking it stands still while it attacks.
    bool fort_IsObstruct = false;
    // Bullets of the character's side stop at it.
    bool fort_bullet = false;
    // Bullets of the zombies' side stop at it.
    bool fort_enemy_bullet = false;
    // The character's bullets pass it while closer than this to their muzzle.
    bool fort_bullet_auger = false;
    float fort_bullet_auger_distance = 0.0f;
    // Bullets that it does not stop pass through it.
    bool fort_IsPenetrate = false;

    // fort_hp, after writing 0 into it when it is below 0.
    int get_hp();
    void cost_hp(int value, bool explosion, bool double_damage);
};

}  // namespace bulwark
