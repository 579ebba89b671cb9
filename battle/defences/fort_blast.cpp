/*
 * Runs defences that explode when destroyed. Once the defence is fixed in place, update waits for
 * fort_IsDestroy and calls blow_up, which deals the blast and either recycles the object at once
 * or begins the after-effect. That is a chain of routines: StartLastHurt waits, LastHurt ticks the
 * units in range and starts StartLastHurt again, until local_fort_last_time runs out and
 * RecyclingFort ends the life. Derived kinds change the effects and the tick, not this sequence.
 */
#include "battle/defences/fort_blast.h"

#include "battle/defences/fort_damage.h"
#include "battle/defences/fort_effects.h"
#include "battle/units/unit_base.h"
#include "battle/units/zombie.h"
#include "core/sys.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

void FortBlast::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    v(m_mode);
    v(m_blast_effect);
    v(m_aura_effect);
}

void FortBlast::on_create() {
    find_effects();
    if (!m_mode && transform().child_count() > 0) {
        m_mode = &transform().children().front()->object();
    }
}

// Brings back the collider and body that an earlier after-effect switched off, so a reused object
// is whole again.
void FortBlast::on_enable() {
    enable_collider(true);
    if (m_mode) {
        m_mode->set_active(true);
    }
}

// One destroyed while still being placed goes back to its pool without going off: it acts
// only once fixed in place.
void FortBlast::update() {
    FortBase::update();
    if (!fort_IsStatic) {
        recycle_when_destroyed();
        return;
    }
    const int h = fort_hp;
    if (h < 0) {
        fort_hp = 0;
    }
    if (h > 0 || !fort_IsDestroy) {
        return;
    }
    blow_up();
}

void FortBlast::blow_up() {
    const engine::Vec3 centre = transform().position();
    // "attack" serves twice, as the damage and as the strength of the push.
    defence_blast(centre, static_cast<float>(fort_range), fort_attack,
                  static_cast<float>(fort_attack), "enemy", type_name());
    find_effects();
    const float blast_life = blast_effect_life();
    show_effect(m_blast_effect.get(), blast_life > 0.0f ? std::optional(blast_life) : std::nullopt);
    if (sys* game = sys::instance()) {
        game->crater_blood(centre);
    }
    // Cleared so that update does not set off a second blast during the after-effect; cost_hp
    // ignores a defence at 0, so further hits do not raise it again.
    fort_IsDestroy = false;
    if (fort_last == 0 && fort_last_time == 0) {
        RecyclingFort();
        return;
    }
    // A last_time of 3 gives three ticks, and the fourth LastHurt recycles. A last_time of 0 with
    // a nonzero "last" still gives one tick.
    local_fort_last_time = fort_last_time == 0 ? 1.0f : static_cast<float>(fort_last_time);
    // The aura goes even when the defence is recycled first; a life of 0 ends it at the end
    // of this frame.
    show_effect(m_aura_effect.get(), static_cast<float>(fort_last_time));
    after_blast();
    if (m_mode) {
        m_mode->set_active(false);
    }
    start_routine(StartLastHurt());
}

// The names make strings each time they are looked up: once per object, unless sys lacks one.
void FortBlast::find_effects() {
    sys* game = sys::instance();
    if (m_effects_found || !game) {
        return;
    }
    m_blast_effect = game->get_effect(blast_effect());
    m_aura_effect = game->get_effect(aura_effect());
    m_effects_found = m_blast_effect && m_aura_effect;
}

engine::SceneObject* FortBlast::show_effect(engine::SceneObject* original,
                                            std::optional<float> life) {
    return show_effect_copy(world(), original, transform().position(), life);
}

engine::Routine FortBlast::StartLastHurt() {
    co_await engine::next_frame();
    enable_collider(false);
    co_await engine::wait_seconds(kTickSeconds);
    LastHurt();
}

void FortBlast::LastHurt() {
    if (local_fort_last_time <= 0.0f) {
        RecyclingFort();
        return;
    }
    for_each_unit_near(transform().position(), static_cast<float>(fort_range), "enemy",
                       [this](unit_target& unit) { tick(unit); });
    local_fort_last_time -= 1.0f;
    start_routine(StartLastHurt());
}

void FortBlast::tick(unit_target& unit) {
    defence_hit(unit, fort_last, true, type_name());
}

void FortBlast::enable_collider(bool enabled) {
    if (auto* box = get_component<engine::BoxCollider>()) {
        box->set_enabled(enabled);
    }
}

// Slows instead of hurting, and passes over units without a zombie component. "last" deals no
// damage here, yet blow_up still reads it when deciding whether there is an after-effect.
void FortYeDanGuan::tick(unit_target& unit) {
    if (auto* target = unit.object().get_component<zombie>()) {
        target->RetardStatus(static_cast<float>(fort_retard));
    }
}

}  // namespace bulwark
