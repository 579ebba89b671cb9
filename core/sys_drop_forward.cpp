// The operations of sys whose work lies in the drops.

#include "core/drop_calls.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

void sys::InitPickup(engine::SceneObject& item, int value, bool is_guide) {
    if (drop_calls* drops = item.world().find_service<drop_calls>()) {
        drops->InitPickup(item, value, is_guide);
    }
}

bool sys::AnyPickupOnField() const {
    drop_calls* drops = world().find_service<drop_calls>();
    return drops && drops->AnyPickupOnField(world());
}

}  // namespace bulwark
