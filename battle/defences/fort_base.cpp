#include "battle/defences/fort_base.h"

namespace bulwark {

int FortBase::get_hp() {
    // TODO(bulwark): FortBase::get_hp
    return fort_hp;
}

void FortBase::cost_hp(int, bool, bool) {
    // TODO(bulwark): FortBase::cost_hp
}

}  // namespace bulwark
