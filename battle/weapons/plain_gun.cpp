/*
 * Each frame follows the trigger, aims the laser and counts the interval down, then calls the
 * kind's add_bullet if a shot is due.
 */
#include "battle/weapons/plain_gun.h"

#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& plain_gun::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&gun_base::method_table())
            .add("play_reload_anim", &plain_gun::play_reload_anim)
            .add("play_idle_anim", &plain_gun::play_idle_anim);
    return table;
}

void plain_gun::message(const s_message& message) {
    handle_message(message, true, takes_full_gun());
}

void plain_gun::play_reload_anim() {
    play_anim(m_reload_anim);
}

void plain_gun::play_idle_anim() {
    play_anim(m_idle_anim);
}

void plain_gun::update() {
    if (fire_cycle()) {
        add_bullet();
    }
}

bool plain_gun::fire_cycle() {
    bool fell = false;
    follow_trigger(fell);
    // A release ends the fire here whether or not a shot is due this frame.
    if (fell) {
        end_fire();
    }
    laser();
    count_down(world().clock().delta_time());
    return ready();
}

}  // namespace bulwark
