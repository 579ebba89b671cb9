#pragma once

#include "core/drop_calls.h"

namespace bulwark {

// What the game state's drop forwarders do on the battle side.
class battle_drop_calls : public drop_calls {
public:
    void InitPickup(engine::SceneObject& item, int value, bool is_guide) override;
    bool AnyPickupOnField(const engine::World& world) override;
    void SetCoinDirector(engine::World& world) override;
    void SetCoinReceive(engine::World& world) override;
};

// Hands the battle side of the drop forwarders to the world.
void install_battle_drop_calls(engine::World& world);

}  // namespace bulwark
