#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// Puts the scroll view on the same object back to its start each time the object is enabled.
class scroll_reset : public engine::Component {
    BULWARK_COMPONENT(scroll_reset)

protected:
    void on_enable() override;
};

}  // namespace bulwark
