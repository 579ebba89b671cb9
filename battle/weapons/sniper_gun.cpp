#include "battle/weapons/sniper_gun.h"

#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& sniper_gun::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&gun_base::method_table())
            .add("play_reload_anim", &sniper_gun::play_reload_anim)
            .add("play_idle_anim", &sniper_gun::play_idle_anim);
    return table;
}

void sniper_gun::message(const s_message& message) {
    handle_message(message, true, false);
}

void sniper_gun::add_effect() {
    if (m_gun_fire_effect) {
        engine::Transform* parent = m_gun_fire_effect->transform().parent();
        spawn_copy(*m_gun_fire_effect, parent ? &parent->object() : nullptr);
    }
}

void sniper_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        if (shoot_alternating(m_shoot_anim, m_switch, 1, m_shoot_audio)) {
            return;
        }
        design_interval = kEmptyDelay;
    }
    end_fire();
    reload();
}

void sniper_gun::play_reload_anim() {
    play_anim(m_reload_anim);
}

void sniper_gun::play_idle_anim() {
    play_anim(m_idle_anim);
}

void sniper_gun::update() {
    if (fire_cycle()) {
        add_bullet();
    }
}

}  // namespace bulwark
