#include "battle/drops/drop_calls.h"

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

void install_battle_drop_calls(engine::World& world) {
    static battle_drop_calls calls;
    world.provide<drop_calls>(&calls);
}

}  // namespace bulwark
