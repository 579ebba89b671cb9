#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// Greys out a button that cannot be pressed: each time its object is enabled, the sprite's
// "_bw" parameter becomes 1 when the button's collider is disabled (or missing), else 0.
// Changes of the collider while the button stays enabled show only at its next enabling.
class button_lock : public engine::Component {
    BULWARK_COMPONENT(button_lock)

public:
    static constexpr const char* kGreyParameter = "_bw";

protected:
    void on_enable() override;
};

}  // namespace bulwark
