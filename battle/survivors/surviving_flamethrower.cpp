/*
 * Burns the zombies inside a flame instead of firing bullets. The Flamethrower relay passes
 * trigger events on, which add and remove records in DiciData, each with a countdown to its next
 * damage. The per-frame step finds a target and, once per interval, goes through the inherited
 * Attack to add_bullet, which burns the recorded zombies. ColseFire, called with a delay, puts the
 * flame out if there is still no target.
 */
#include "battle/survivors/surviving_flamethrower.h"

#include <algorithm>

#include "battle/defences/fort_damage.h"
#include "battle/survivors/surviving_shooters.h"
#include "battle/units/unit_base.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& SurvivingFlamethrower::method_table() {
    // ColseFire is started by name through invoke, so it must be listed here under the same
    // spelling.
    static const engine::MethodTable table =
        engine::MethodTable(&SurvivingBase::method_table())
            .add("ColseFire", &SurvivingFlamethrower::ColseFire);
    return table;
}

void SurvivingFlamethrower::visit_refs(engine::RefVisitor& v) {
    SurvivingBase::visit_refs(v);
    v(fire);
    for (bulwark::DiciData& record : DiciData) {
        v(record.enemy);
    }
    v(m_audioSource);
}

void SurvivingFlamethrower::on_create() {
    DiciData.clear();
    m_audioSource = get_component<engine::AudioSource>();
}

void SurvivingFlamethrower::on_enable() {
    isPlayAudio = false;
    // Records from an earlier use must not carry over, as their zombies may be long gone.
    DiciData.clear();
    DiciData.reserve(kDiciDataRoom);
    ready_shooter(*this);
}

// A dead flamethrower goes back to its pool at the first zombie that walks into its flame.
void SurvivingFlamethrower::OnTriggerEnterMy(engine::Collider& other) {
    if (!is_zombie_body(other)) {
        return;
    }
    if (fort_hp <= 0) {
        hide_unit_hud();
        RecyclingFort();
        DiciData.clear();
        return;
    }
    DiciData.emplace_back(&other.object(), kFirstTickSeconds);
}

void SurvivingFlamethrower::OnTriggerExitMy(engine::Collider& other) {
    if (is_zombie_body(other)) {
        remove_first_record(DiciData, other.object());
    }
}

void SurvivingFlamethrower::update() {
    SurvivingBase::update();
    if (get_hp() <= 0 || !fort_IsStatic) {
        return;
    }
    const float dt = world().clock().delta_time();
    fade_sound(dt);
    if (!_target_unit) {
        AT();
        // Queued even if AT has just found a target; ColseFire checks again when it runs, so a
        // quick change of target does not interrupt the flame.
        invoke("ColseFire", kFlameOutSeconds);
    }
    if (design_interval <= 0.0f && _target_unit && m_start_fire) {
        Attack();
        return;
    }
    design_interval -= dt;
}

// The clip starts once as the sound fades in; the volume then only ramps.
void SurvivingFlamethrower::fade_sound(float dt) {
    engine::AudioSource* source = m_audioSource.get();
    if (!source) {
        return;
    }
    if (isPlayAudio && source->volume() < 1.0f) {
        if (!source->is_playing()) {
            source->play();
        }
        // The volume changes by the frame time, so a full fade from 0 to 1 takes one second.
        source->set_volume(std::min(source->volume() + dt, 1.0f));
    } else if (!isPlayAudio && source->volume() > 0.0f) {
        source->set_volume(std::max(source->volume() - dt, 0.0f));
    }
}

void SurvivingFlamethrower::add_bullet() {
    design_interval = static_design_interval;
    if (DiciData.empty()) {
        invoke("ColseFire", kFlameOutSeconds);
        return;
    }
    play_anim(m_shoot_anim);
    if (fire) {
        fire->set_active(true);
    }
    isPlayAudio = true;
    // The loop has no step of its own: burn either advances i or erases the record at i, which
    // moves the next one into its place.
    for (std::size_t i = 0; i < DiciData.size();) {
        burn(DiciData[i], i);
    }
    if (m_bullet_num <= 0) {
        reload();
    }
}

// One burst on one record: it ticks when its time has run out; a record whose zombie is gone,
// inactive or dead is dropped.
void SurvivingFlamethrower::burn(bulwark::DiciData& record, std::size_t& index) {
    // Relies on add_bullet having just reset design_interval to the full interval. At 0.25 s a new
    // record goes 0.75, 0.5, 0.25, 0 and ticks on the fourth burst; it is then set to 0.25 and
    // ticks on each burst after that.
    record.time -= design_interval;
    if (record.time <= 0.0f) {
        record.time += design_interval;
        engine::SceneObject* zombie = record.enemy.get();
        unit_base* unit = zombie ? zombie->get_component<unit_base>() : nullptr;
        if (unit && zombie->active_in_hierarchy()) {
            defence_hit(*unit, m_damage, false, type_name());
        }
        // Tested after the hit, so a zombie killed by this burst is dropped at once.
        if (!unit || !zombie->active_in_hierarchy() || unit->get_hp() <= 0) {
            // The erase invalidates the record reference, so nothing may touch it before the
            // return.
            DiciData.erase(DiciData.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
    }
    ++index;
}

void SurvivingFlamethrower::ColseFire() {
    // A target found since the call was queued keeps the flame and its sound on.
    if (_target_unit) {
        return;
    }
    if (fire) {
        fire->set_active(false);
    }
    isPlayAudio = false;
}

void Flamethrower::on_trigger_enter(engine::Collider& other) {
    if (m_SurvivingFlamethrower) {
        m_SurvivingFlamethrower->OnTriggerEnterMy(other);
    }
}

void Flamethrower::on_trigger_exit(engine::Collider& other) {
    if (m_SurvivingFlamethrower) {
        m_SurvivingFlamethrower->OnTriggerExitMy(other);
    }
}

}  // namespace bulwark
