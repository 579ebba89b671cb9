#include "battle/weapons/gun_base.h"

namespace bulwark {

void gun_base::fill_bullet() {
    // TODO(bulwark): gun_base::fill_bullet
}

}  // namespace bulwark
