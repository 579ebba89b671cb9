#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightType { directional, point, spot };

// A light the player applies to what it draws; switched off by disabling the component or
// deactivating its object.
class Light : public Component {
    BULWARK_COMPONENT(Light)
public:
    LightType type = LightType::point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;       // point and spot lights
    float spot_angle = 30.0f;  // full cone angle in degrees, spot lights
};

// Scene-wide lighting: the ambient colour the player adds to every lit surface. There is no
// fog. One per world, provided as a service (RenderSystem does so).
struct RenderSettings {
    Color ambient_sky_color{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace engine
