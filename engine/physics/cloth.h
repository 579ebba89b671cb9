#pragma once

#include "engine/scene/component.h"

namespace engine {

// Cloth on a character model. The engine does not simulate cloth: the component is scene
// dressing that game code switches on and off through its enabled flag, and nothing more.
class Cloth : public Component {
    BULWARK_COMPONENT(Cloth)
};

}  // namespace engine
