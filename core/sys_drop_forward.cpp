// The operations of sys whose work lies in the drops.

#include "core/sys.h"

#include "engine/scene/world.h"

namespace bulwark {

void sys::InitPickup(engine::SceneObject&, int, bool) {
    // TODO(bulwark): coin::m_gold and coin::Init
}

bool sys::AnyPickupOnField() const {
    // TODO(bulwark): World::find_component<coin>
    return false;
}

}  // namespace bulwark
