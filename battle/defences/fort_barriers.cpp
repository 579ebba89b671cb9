/*
 * Runs the barriers' per-frame step: the base's shake and flash come first, then the check that
 * recycles a destroyed one.
 */
#include "battle/defences/fort_barriers.h"

namespace bulwark {

void FortMuZhaLan::InitFortDate(int type) {
    FortBase::InitFortDate(type);
}

void FortMuZhaLan::update() {
    FortBase::update();
    recycle_when_destroyed();
}

void FortTieZhaLan::update() {
    FortBase::update();
    recycle_when_destroyed();
}

void FortShiQiang::update() {
    FortBase::update();
    recycle_when_destroyed();
}

}  // namespace bulwark
