#include "battle/drops/drop_calls.h"

#include <limits>

#include "battle/drops/coin.h"
#include "engine/scene/world.h"

namespace bulwark {

void battle_drop_calls::InitPickup(engine::SceneObject& item, int value, bool is_guide) {
    if (coin* drop = item.get_component<coin>()) {
        drop->m_gold = value;
        drop->Init(is_guide);
    }
}

bool battle_drop_calls::AnyPickupOnField(const engine::World& world) {
    return world.find_component<coin>() != nullptr;
}

// Called for the drops the tutorial kept waiting, which may lie anywhere on the field: each
// heads for the character from wherever it lies, not only from within the pickup range.
void battle_drop_calls::SetCoinDirector(engine::World& world) {
    for (coin* drop : world.find_components<coin>()) {
        drop->SetTagetPos();
        drop->m_target_dis = std::numeric_limits<float>::max();
    }
}

void battle_drop_calls::SetCoinReceive(engine::World& world) {
    for (coin* drop : world.find_components<coin>()) {
        drop->SetTagetPos();
    }
}

void install_battle_drop_calls(engine::World& world) {
    static battle_drop_calls calls;
    world.provide<drop_calls>(&calls);
}

}  // namespace bulwark
