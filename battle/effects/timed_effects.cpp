#include "battle/effects/timed_effects.h"

#include "core/sys.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void effect_particle_set::on_start() {
    if (auto* particles = get_component<engine::ParticleSystem>()) {
        particles->simulation_speed = m_speed;
    }
}

// The first enable no longer plays a sound without a delay a second time before the first
// frame: each enable plays it once.
void effect_sound::on_enable() {
    m_time = m_delay;
    if (m_delay <= 0.0f) {
        play();
    }
}

void effect_sound::update() {
    if (m_time <= 0.0f) {
        return;
    }
    m_time -= world().clock().delta_time();
    if (m_time <= 0.0f) {
        play();
    }
}

void effect_sound::play() const {
    if (sys* game = sys::instance()) {
        game->play_sound(m_sound_name);
    }
}

void hide_time::on_enable() {
    m_cur_time = m_time;
}

void hide_time::update() {
    if (m_cur_time <= 0.0f) {
        return;
    }
    m_cur_time -= world().clock().delta_time();
    if (m_cur_time < 0.0f) {
        object().set_active(false);
    }
}

}  // namespace bulwark
