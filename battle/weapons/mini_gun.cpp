/*
 * Fires a stream of bullets after a spin-up, with one flash and shell stream held for the whole
 * burst. update sets m_wait when the trigger rises, and add_bullet shoots once it has run out.
 * Releasing the trigger or emptying the magazine leads to end_fire, which hides the effects and
 * resets the spread.
 */
#include "battle/weapons/mini_gun.h"

#include "battle/weapons/bullet.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kShellRate = 20.0f;
constexpr int kShellMax = 500;

}  // namespace

void mini_gun::message(const s_message& message) {
    // Accepts only "reload" and "full_gun"; the trigger comes from the unit's m_fire in update.
    handle_message(message, false, true);
}

void mini_gun::end_fire() {
    if (m_gun_fire_effect) {
        m_gun_fire_effect->set_active(false);
    }
    if (m_bullet_case) {
        m_bullet_case->set_active(false);
    }
    m_rand.x = 0.0f;
    play_anim(m_idle_anim);
}

void mini_gun::add_effect() {
    // An active flash means the burst is already running, so the effects and the shooting state
    // start only once.
    if (!m_gun_fire_effect || m_gun_fire_effect->active_self()) {
        return;
    }
    m_gun_fire_effect->set_active(true);
    if (m_bullet_case) {
        m_bullet_case->set_active(true);
        if (auto* shells = m_bullet_case->get_component<engine::ParticleSystem>()) {
            shells->emission_rate = kShellRate;
            shells->max_particles = kShellMax;
        }
    }
    play_anim(m_shoot_anim);
}

void mini_gun::add_bullet() {
    design_interval = static_design_interval;
    if (m_bullet_num > 0) {
        add_effect();
        m_bullet_num -= 1;
        if (m_rand.x < m_rand.y) {
            // Grows per shot by the frame time's share of the limit: a limit of 4 and a frame of
            // 0.02 s add 0.08 degrees. The last step may pass the limit slightly.
            m_rand.x += world().clock().delta_time() * m_rand.y;
        }
        fire_bullet(take_bullet(), spread(), 0.0f);
        if (m_bullet_num > 0) {
            return;
        }
    }
    end_fire();
    reload();
}

engine::SceneObject* mini_gun::take_bullet() {
    for (const auto& entry : m_bullet_res) {
        bullet* candidate = entry ? entry->get_component<bullet>() : nullptr;
        if (candidate && candidate->m_destroy && !entry->active_self() && m_gun_fire_root) {
            candidate->init(m_gun_fire_root->transform());
            return entry.get();
        }
    }
    if (!m_bullet) {
        return nullptr;
    }
    engine::SceneObject& shot = world().instantiate(*m_bullet);
    m_bullet_res.emplace_back(&shot);
    place_at_muzzle(shot);
    return &shot;
}

void mini_gun::update() {
    bool fell = false;
    if (follow_trigger(fell)) {
        m_wait = kSpinUp;
        play_audio(m_start_audio);
    } else if (fell) {
        end_fire();
        play_audio(m_end_audio);
    }
    laser();
    const float dt = world().clock().delta_time();
    count_down(dt);
    if (!ready()) {
        return;
    }
    // Counts only while ready holds. It stays run out until the trigger rises again, so a reload
    // with the trigger held needs no second spin-up.
    if (m_wait > 0.0f) {
        m_wait -= dt;
    }
    if (m_wait <= 0.0f) {
        add_bullet();
    }
}

}  // namespace bulwark
