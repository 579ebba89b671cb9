/*
 * Fires a stream of single bullets with a flash and shell particles that run for the whole burst.
 * The first shot starts them through add_effect, and end_fire stops them and narrows the spread
 * again.
 */
#include "battle/weapons/submachine_gun.h"

#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kSpreadGrowth = 5.0f;
constexpr float kShellRate = 10.0f;
constexpr int kShellMax = 100;

}  // namespace

void submachine_gun::end_fire() {
    if (m_gun_fire_effect) {
        m_gun_fire_effect->set_active(false);
    }
    if (auto* shells =
            m_bullet_case ? m_bullet_case->get_component<engine::ParticleSystem>() : nullptr) {
        shells->emission_rate = 0.0f;
        shells->max_particles = 0;
    }
    m_rand.x = 0.0f;
    play_anim(m_idle_anim);
}

void submachine_gun::add_effect() {
    // An active flash means the burst is already under way, so later shots don't restart the
    // animation.
    if (!m_gun_fire_effect || m_gun_fire_effect->active_self()) {
        return;
    }
    m_gun_fire_effect->set_active(true);
    if (auto* shells =
            m_bullet_case ? m_bullet_case->get_component<engine::ParticleSystem>() : nullptr) {
        shells->emission_rate = kShellRate;
        shells->max_particles = kShellMax;
    }
    play_anim(m_shoot_anim);
}

void submachine_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        m_bullet_num -= 1;
        if (m_rand.x < m_rand.y) {
            // One frame's time is added per shot: at 0.02 s a frame, each adds a tenth of
            // m_rand.y.
            m_rand.x += world().clock().delta_time() * m_rand.y * kSpreadGrowth;
        }
        const float yaw = spread();
        const float pitch = spread();
        fire_bullet(create_bullet(), yaw, pitch);
        play_audio(m_shoot_audio);
        // The last round falls through, so the reload starts in the same call that fired it.
        if (m_bullet_num > 0) {
            return;
        }
    }
    end_fire();
    reload();
}

}  // namespace bulwark
