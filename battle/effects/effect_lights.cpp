/*
 * Drives a light component over time: one class toggles its intensity, the other samples a
 * gradient at a scaled age.
 */
#include "battle/effects/effect_lights.h"

#include "engine/render/light.h"
#include "engine/scene/world.h"

namespace bulwark {

void gun_light::update() {
    m_time += world().clock().delta_time();
    if (m_time <= m_max_time) {
        return;
    }
    // Restarting from zero drops any overshoot, so a slow frame gives at most one switch.
    m_time = 0.0f;
    if (auto* light = get_component<engine::Light>()) {
        light->intensity = light->intensity > 0.0f ? 0.0f : 1.0f;
    }
}

void explosion_light::update() {
    m_time += world().clock().delta_time() * m_speed;
    if (auto* light = get_component<engine::Light>()) {
        light->color = m_color.evaluate(m_time);
    }
}

}  // namespace bulwark
