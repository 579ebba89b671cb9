#pragma once

#include "engine/render/gradient.h"
#include "engine/scene/component.h"

namespace bulwark {

// Switches the light on its object between intensity 0 and 1 every m_max_time seconds.
class gun_light : public engine::Component {
    BULWARK_COMPONENT(gun_light)

public:
    float m_time = 0.0f;
    float m_max_time = 0.05f;

protected:
    void update() override;
};

// Colours the light on its object along a gradient as the effect ages; the age keeps
// running across later enables.
class explosion_light : public engine::Component {
    BULWARK_COMPONENT(explosion_light)

public:
    engine::Gradient m_color;
    float m_time = 0.0f;
    float m_speed = 1.0f;

protected:
    void update() override;
};

}  // namespace bulwark
