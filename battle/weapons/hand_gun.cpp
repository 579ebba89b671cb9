/*
 * Fires the pistol's single shots and starts its reload, adding its own flash and spread reset to
 * the base's shooting steps.
 */
#include "battle/weapons/hand_gun.h"

#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

void hand_gun::msg_start_fire() {
    m_start_fire = true;
}

void hand_gun::msg_end_fire() {
    m_start_fire = false;
    end_fire();
}

void hand_gun::end_fire() {
    if (m_gun_fire_effect) {
        m_gun_fire_effect->set_active(false);
    }
    m_rand.x = 0.0f;
}

void hand_gun::add_effect() {
    if (m_gun_fire_effect) {
        engine::Transform* parent = m_gun_fire_effect->transform().parent();
        show_flash_copy(parent ? &parent->object() : nullptr);
    }
}

void hand_gun::add_bullet() {
    design_interval = static_design_interval;
    // The last round falls through to the reload at once: one round left becomes zero and
    // shoot_alternating returns false. An empty magazine skips the shot.
    if (m_bullet_num > 0) {
        add_effect();
        if (shoot_alternating(m_shoot_anim, m_switch, 1, m_shoot_audio)) {
            return;
        }
    }
    end_fire();
    reload();
}

}  // namespace bulwark
