#include "battle/weapons/hand_gun.h"

#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& hand_gun::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&gun_base::method_table())
            .add("play_reload_anim", &hand_gun::play_reload_anim)
            .add("play_idle_anim", &hand_gun::play_idle_anim);
    return table;
}

void hand_gun::message(const s_message& message) {
    handle_message(message, true, true);
}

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
        spawn_copy(*m_gun_fire_effect, parent ? &parent->object() : nullptr);
    }
}

void hand_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        if (shoot_alternating(m_shoot_anim, m_switch, 1, m_shoot_audio)) {
            return;
        }
    }
    end_fire();
    reload();
}

void hand_gun::play_reload_anim() {
    play_anim(m_reload_anim);
}

void hand_gun::play_idle_anim() {
    play_anim(m_idle_anim);
}

void hand_gun::update() {
    if (fire_cycle()) {
        add_bullet();
    }
}

}  // namespace bulwark
