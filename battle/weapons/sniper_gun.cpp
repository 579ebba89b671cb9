/*
 * Fires one bullet per due shot, and ends the fire and reloads when none is left to follow.
 */
#include "battle/weapons/sniper_gun.h"

#include "engine/scene/world.h"

namespace bulwark {

void sniper_gun::add_effect() {
    if (m_gun_fire_effect) {
        engine::Transform* parent = m_gun_fire_effect->transform().parent();
        show_flash_copy(parent ? &parent->object() : nullptr);
    }
}

void sniper_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        if (shoot_alternating(m_shoot_anim, m_switch, 1, m_shoot_audio)) {
            return;
        }
        // Replaces the full interval set above; a gun already empty on entry keeps the full one.
        design_interval = kEmptyDelay;
    }
    end_fire();
    reload();
}

}  // namespace bulwark
