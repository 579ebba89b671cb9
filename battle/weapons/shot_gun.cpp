#include "battle/weapons/shot_gun.h"

#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& shot_gun::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&gun_base::method_table())
            .add("play_reload_anim", &shot_gun::play_reload_anim)
            .add("play_idle_anim", &shot_gun::play_idle_anim);
    return table;
}

void shot_gun::message(const s_message& message) {
    handle_message(message, true, false);
}

void shot_gun::add_effect() {
    if (m_gun_fire_effect) {
        spawn_copy(*m_gun_fire_effect, nullptr);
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

void shot_gun::play_reload_anim() {
    play_anim(m_reload_anim);
}

void shot_gun::play_idle_anim() {
    play_anim(m_idle_anim);
}

void shot_gun::update() {
    if (fire_cycle()) {
        add_bullet();
    }
}

}  // namespace bulwark
