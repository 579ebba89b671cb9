/*
 * Spends a due shot on one fan with its flash; an empty magazine, or false from shoot_alternating,
 * ends the fire and reloads.
 */
#include "battle/weapons/shot_gun.h"

#include "engine/scene/world.h"

namespace bulwark {

void shot_gun::add_effect() {
    if (m_gun_fire_effect) {
        show_flash_copy(nullptr);
    }
}

void shot_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        if (shoot_alternating(m_shoot_anim, m_switch, m_shot_num, m_shoot_audio)) {
            return;
        }
    }
    end_fire();
    reload();
}

}  // namespace bulwark
