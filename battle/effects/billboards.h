#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// Faces the same way as the main camera, every frame.
class LookAtMainCamera : public engine::Component {
    BULWARK_COMPONENT(LookAtMainCamera)

protected:
    void update() override;
};

// Turns to look at the main camera's position, every frame.
class effect_billboard : public engine::Component {
    BULWARK_COMPONENT(effect_billboard)

protected:
    void update() override;
};

}  // namespace bulwark
