#pragma once

#include "battle/drops/thrown_arc.h"

namespace bulwark {

// The flight of an interface item to its target (pointB, typically a counter of the HUD),
// fading and shrinking on the way.
class FlyToTheTarget : public thrown_arc {
    BULWARK_COMPONENT(FlyToTheTarget)

protected:
    void on_enable() override;
};

}  // namespace bulwark
