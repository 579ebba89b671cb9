#pragma once

#include "battle/defences/fort_base.h"

namespace bulwark {

// The passive barriers: they only stand and take hits, and go back to their pool at 0 hit
// points. Their "fort_props" flags decide whether zombies stop at them and which bullets
// they stop.
class FortMuZhaLan : public FortBase {
    BULWARK_COMPONENT(FortMuZhaLan)

public:
    void InitFortDate(int type) override;

protected:
    void update() override;
};

class FortTieZhaLan : public FortBase {
    BULWARK_COMPONENT(FortTieZhaLan)

protected:
    void update() override;
};

class FortShiQiang : public FortBase {
    BULWARK_COMPONENT(FortShiQiang)

protected:
    void update() override;
};

}  // namespace bulwark
