/*
 * Takes an enemy unit through one life, from pool to pool. At a spawn InitDate clears what the
 * last life left, then SetData fills the hit points and starts the walk. While m_isMove is set,
 * update walks and steers the unit; trigger contacts can clear that flag and lead to a bite, a
 * shot or a blast, with one attack timer, advanced by update, pacing the bites. Delayed routines
 * set the flag again once a contact ends or a defence breaks. Zero hit points lead from update to
 * death_step, which does its work once and sends the unit back at once or after a delay.
 */
#include "battle/units/zombie.h"

#include <algorithm>
#include <array>
#include <string>

#include "battle/damage.h"
#include "battle/hud/hud_base.h"
#include "battle/units/unit_ex.h"
#include "battle/weapons/throw_pools.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_follow_target.h"

namespace bulwark {

namespace {

constexpr float kRunAnimSpeed = 0.5f;
constexpr float kRoarMin = 10.0f;
constexpr float kRoarMax = 50.0f;
// Exclusive upper bound of the pick in roar, so the names run from sound/zombie_0 to
// sound/zombie_7.
constexpr int kRoarSounds = 8;
// Also the size of the path array below: raising it without adding a path would leave an empty
// string at the end.
constexpr int kAttackSounds = 2;
// Share of the remaining turn made per second: at a frame of 0.02 s, steer covers 0.06 of what is
// left.
constexpr float kTurnBackRate = 3.0f;
constexpr float kBlastShake = 1.0f;

// The attack sounds' paths, made once before the game starts: a crowd at the defences bites
// many times a second, and a path this long would take the heap each time it was built (and
// made at the first bite, the first bite in a battle would).
const std::array<std::string, kAttackSounds> kAttackSoundPaths = {"sound/zombie_attack_0",
                                                                  "sound/zombie_attack_1"};

// The index is not checked, so pick must lie in 0 to kAttackSounds - 1.
const std::string& attack_sound(int pick) {
    return kAttackSoundPaths[static_cast<std::size_t>(pick)];
}

// The unit a collider stands for: its own unit, or the one a part of a unit names.
unit_base* unit_of(const engine::Collider& collider) {
    engine::SceneObject& object = collider.object();
    if (auto* unit = object.get_component<unit_base>()) {
        return unit;
    }
    if (auto* part = object.get_component<unit_collider>()) {
        return part->m_unit.get();
    }
    return nullptr;
}

// Takes the target's x and z but keeps the unit's own height, so that look_at turns it without
// tilting: from height 0, a target at (3, 2, 5) becomes (3, 0, 5).
engine::Vec3 level_with(const engine::Transform& own, engine::Vec3 target) {
    return engine::Vec3(target.x, own.position().y, target.z);
}

}  // namespace

const engine::MethodTable& zombie::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&unit_base::method_table())
                                                 .add("bomb", &zombie::bomb)
                                                 .add("gun", &zombie::gun)
                                                 .add("fire", &zombie::fire)
                                                 .add("body_explosion", &zombie::body_explosion);
    return table;
}

// Covers the five Ref fields this class declares, after those the base visits.
void zombie::visit_refs(engine::RefVisitor& v) {
    unit_base::visit_refs(v);
    v(m_target);
    v(m_bomb);
    v(_cont);
    v(m_animator);
    v(m_reach);
}

void zombie::on_create() {
    m_animator = get_component<engine::Animator>();
    _cont = get_component<engine::CharacterController>();
    // The first trigger sphere becomes the reach; solid spheres are passed over. Without one
    // m_reach stays null, which SetData and death_step allow for.
    for (auto* sphere : object().get_components<engine::SphereCollider>()) {
        if (sphere->is_trigger()) {
            m_reach = sphere;
            break;
        }
    }
}

// The fixed steps of a frame run before the first-frame calls, so a zombie spawned touching
// something meets it before on_start: its once-per-object set-up runs at the first of the two.
void zombie::on_start() {
    set_up_once();
}

void zombie::set_up_once() {
    if (m_set_up) {
        return;
    }
    m_set_up = true;
    // Once per object, not per life: the registration lasts while the copy waits in its pool and
    // ends in on_destroy.
    cmessage_center::register_handler(this);
    if (m_gun && m_animator) {
        m_animator->set_float("Speed_f", kRunAnimSpeed);
    }
    // Hides the mesh set so far and picks one at random; with three meshes the index is 0, 1 or 2.
    // As this runs once per object, a copy keeps its look through later lives.
    if (!m_meshs.empty()) {
        if (m_mesh) {
            m_mesh->set_active(false);
        }
        m_mesh = m_meshs[static_cast<std::size_t>(
            world().random().range(0, static_cast<int>(m_meshs.size())))];
    }
    if (m_mesh) {
        m_mesh->set_active(true);
    }
    // Left at its initial 0, the timer would make the zombie roar in its first walking frame.
    m_roar_time = world().random().range(kRoarMin, kRoarMax);
    // The upper bound is left out, so this gives 1 or 2, the ending of the Z_Attack state names.
    anim_index = world().random().range(1, 3);
}

void zombie::on_disable() {
    if (m_hud_player) {
        m_hud_player->set_active(false);
    }
}

void zombie::on_destroy() {
    give_back_hud();
    unit_base::on_destroy();
    cmessage_center::unregister_handler(this);
}

// A copy taken from its pool starts clean: what its last life left (a slow whose restore
// died with the deactivation, an explosive death, the eating) is reset here.
void zombie::InitDate() {
    m_addition_hp = 0;
    m_addition_damage = 0;
    m_lv_speed = 0.0f;
    m_dia = 0;
    m_retard = 1.0f;
    m_is_body_explosion = false;
    m_start_eating = false;
    if (!m_isLoadXml) {
        load_config();
    }
    // A copy that came back through return_to_pool has handed its HUD in and takes a new one; one
    // that still holds a HUD keeps it. It stays hidden until SetData shows it.
    if (!m_hud_player) {
        m_hud_player = take_hud();
        if (m_hud_player) {
            m_hud_player->set_active(false);
        }
    }
    // Lets death_step run again. A reused copy may still have zero hit points here, so SetData has
    // to refill them before the next update, or that update could start a second death.
    m_is_die = false;
}

void zombie::SetData() {
    m_track_time = 0.0f;
    // Undoes what death_step switched off, and sets the reach anew from m_range.
    if (m_reach) {
        m_reach->set_enabled(true);
        m_reach->set_radius(m_range);
    }
    if (_cont) {
        _cont->set_enabled(true);
    }
    m_cur_hp = get_max_hp();
    UpdateHPSliderAndText(get_max_hp());
    // The player is the default target; a lure can replace it later through TrackPlayer.
    if (sys* game = sys::instance()) {
        m_target = game->m_player.get();
    }
    // Starts the timer full, so the first touch bites at once instead of waiting out
    // m_attack_rate.
    m_attack_timer = m_attack_rate;
    if (m_hud_player) {
        m_hud_player->set_active(true);
        if (auto* hud = m_hud_player->get_component<HudBase>()) {
            hud->HideHpHUD();
        }
    }
    m_isMove = true;
    run_animation();
    set_sign(false);
    m_force_value = 0.0f;
}

void zombie::set_dia(int dia) {
    m_dia = dia;
}

// A restart takes the zombie off the field without gold, drop or death animation. The controller
// switched off here is switched on again by SetData.
void zombie::message(const s_message& message) {
    if (message.m_type != msg::restart_game) {
        return;
    }
    if (sys* game = sys::instance()) {
        game->remove_unit(&object());
    }
    return_to_pool();
    if (_cont) {
        _cont->set_enabled(false);
    }
}

// ---- per frame ---------------------------------------------------------------------------

void zombie::update() {
    if (!m_target) {
        return;
    }
    // True in each frame the body lies there; m_is_die inside death_step keeps the death from
    // repeating.
    if (get_hp() == 0) {
        death_step();
        return;
    }
    const float dt = world().clock().delta_time();
    // Runs before the m_isMove check because a standing zombie must recharge too, or it would bite
    // once and stop. It halts just past the rate: with a rate of 1.0 and frames of 0.4 s it goes
    // 0.4, 0.8, 1.2 and stays there.
    if (m_attack_timer <= m_attack_rate) {
        m_attack_timer += dt;
    }
    // A standing zombie skips the rest, so it neither roars nor steers, and a push is not applied
    // to it here.
    if (!m_isMove) {
        return;
    }
    roar(dt);
    steer(dt);
    if (_cont) {
        // m_retard scales the step: 1 is full speed, 0.5 half of it.
        _cont->move(transform().forward() * dt * get_speed() * m_retard);
    }
    apply_force(dt, _cont.get());
}

void zombie::roar(float dt) {
    m_roar_time -= dt;
    if (m_roar_time > 0.0f) {
        return;
    }
    m_roar_time = world().random().range(kRoarMin, kRoarMax);
    const int pick = world().random().range(0, kRoarSounds);
    if (sys* game = sys::instance()) {
        game->play_sound("sound/zombie_" + std::to_string(pick));
    }
}

void zombie::steer(float dt) {
    // update has already returned on a null m_target, so it can be used here without a check.
    if (m_track_time > 0.0f) {
        m_track_time -= dt;
        transform().look_at(level_with(transform(), m_target->transform().position()));
        return;
    }
    // Once the lure has run out, eases back to the heading in _angle. From a yaw of 90 toward 180
    // with dt 0.02 the share is 0.06, giving 95.4. The numbers are blended as they are, so a yaw
    // of 350 turns down through 270 to 180. Pitch and roll are dropped.
    const engine::Vec3 turned =
        engine::Vec3::lerp(transform().euler_angles(), _angle, dt * kTurnBackRate);
    transform().set_euler_angles(engine::Vec3(0.0f, turned.y, 0.0f));
}

// ---- contact -----------------------------------------------------------------------------

void zombie::contact(engine::Collider& other) {
    set_up_once();
    // Enter and stay both come here, so a touch is handled again and again while it lasts; a dead
    // zombie and its own colliders are ignored.
    if (m_cur_hp <= 0 || &other.object() == &object()) {
        return;
    }
    if (other.object().compare_tag("player")) {
        attack_player(other);
    } else if (other.object().compare_tag("fort")) {
        if (auto* fort = other.object().get_component<defence_target>()) {
            attack_fort(*fort);
        }
    }
}

void zombie::attack_player(engine::Collider& other) {
    // Looks for the unit on the touched object first, then through a body part that names its
    // unit. With neither, the zombie keeps walking.
    unit_base* unit = other.object().get_component<unit_ex>();
    if (!unit) {
        if (auto* part = other.object().get_component<unit_collider>()) {
            unit = part->m_unit.get();
        }
    }
    if (!unit) {
        return;
    }
    // Set before the hit point check, so the zombie also stops at a character who is already dead.
    // Leaving the trigger is what schedules the walk again.
    m_isMove = false;
    transform().look_at(level_with(transform(), unit->transform().position()));
    if (m_gun) {
        m_fire = true;
        return;
    }
    if (unit->m_cur_hp <= 0) {
        return;
    }
    // A bomber without bite damage goes off at the touch; one with damage bites like a walker and
    // explodes when it dies.
    if (is_bomber() && m_damage <= 0) {
        bomb();
        return;
    }
    bite_player(*unit);
}

void zombie::bite_player(unit_base& unit) {
    // Contacts can come many times a second, and this timer holds them to about one bite per
    // m_attack_rate.
    if (m_attack_timer >= m_attack_rate) {
        m_attack_timer = 0.0f;
        play_state("Z_Attack" + std::to_string(anim_index));
        unit.cost_hp(get_damage(), false, false);
        play_attack_sound();
    }
    // attack_player turns away from a character already dead, so this is reached by the zombie
    // whose own bite killed. The flag plays the state once per life.
    if (unit.m_cur_hp <= 0 && !m_start_eating) {
        m_start_eating = true;
        play_state("Zombie_Eating");
    }
}

void zombie::attack_fort(defence_target& fort) {
    // A defence that does not suffer attacks is walked past as if it were not there.
    if (!fort.fort_IsSuffer) {
        return;
    }
    // A defence that does not obstruct is attacked on the move; an obstructing one stops the
    // zombie.
    m_isMove = !fort.fort_IsObstruct;
    if (fort.get_hp() == 0) {
        // The touch repeats while it lasts, so one pending return is enough; restarting it each
        // time would keep pushing the walk back.
        if (!return_pending()) {
            schedule_return(true);
        }
        return;
    }
    transform().look_at(level_with(transform(), fort.transform().position()));
    if (m_gun) {
        m_fire = true;
        // Stops the run animation, which follows this value for gun zombies; run_animation sets it
        // back.
        if (m_animator) {
            m_animator->set_float("Speed_f", 0.0f);
        }
        return;
    }
    if (is_bomber() && m_damage <= 0) {
        bomb();
        return;
    }
    // A return left from another contact would otherwise start the zombie walking in the middle of
    // this attack.
    cancel_return();
    play_state("Z_Attack" + std::to_string(anim_index));
    bite_fort(fort);
}

void zombie::bite_fort(defence_target& fort) {
    if (m_attack_timer < m_attack_rate) {
        return;
    }
    m_attack_timer = 0.0f;
    play_state("Z_Attack" + std::to_string(world().random().range(1, 3)));
    fort.cost_hp(get_damage(), false, false);
    play_attack_sound();
    // Drops the check of the previous bite, so that the one handle refers to the newest check and
    // can cancel it.
    cancel_bite_check();
    m_pending_bite_check = start_routine(check_bite_after_delay(&fort));
}

// A defence gone before the check counts as broken.
engine::Routine zombie::check_bite_after_delay(engine::Ref<defence_target> target) {
    co_await engine::wait_seconds(kBiteCheckDelay);
    // Cleared on waking, so that cancel_bite_check does not try to stop a routine that is already
    // finishing.
    m_pending_bite_check = {};
    // Gets the zombie moving without waiting for a trigger exit. Hit points are not checked here,
    // which is why death_step has to cancel this routine.
    if (object().active_in_hierarchy() && (!target || target->get_hp() == 0)) {
        run_animation();
        m_fire = false;
        m_isMove = true;
    }
}

void zombie::on_trigger_exit(engine::Collider& other) {
    const bool target = other.object().compare_tag("player") || other.object().compare_tag("fort");
    // The short wait lets a touch with a live defence cancel the return, as when the zombie passes
    // from one defence to the next.
    if (target && !return_pending()) {
        schedule_return(false);
    }
}

// A dead or inactive zombie stays as it is: it must not get up and walk out of its death.
void zombie::schedule_return(bool defence_gone) {
    // Callers check return_pending first: a second start would overwrite the handle, and the first
    // routine could no longer be cancelled.
    m_pending_return = start_routine(return_after_delay(defence_gone));
}

engine::Routine zombie::return_after_delay(bool defence_gone) {
    co_await engine::wait_seconds(kReturnDelay);
    m_pending_return = {};
    if (!object().active_in_hierarchy() || m_cur_hp <= 0) {
        co_return;
    }
    back_to_walking();
    // With the defence gone the lure is dropped too, so steer begins turning back to _angle at
    // once.
    if (defence_gone) {
        m_track_time = 0.0f;
    }
}

void zombie::back_to_walking() {
    m_isMove = true;
    m_fire = false;
    // Draws the attack animation, 1 or 2, for the next fight.
    anim_index = world().random().range(1, 3);
    run_animation();
}

void zombie::cancel_return() {
    if (m_pending_return) {
        stop_routine(m_pending_return);
        m_pending_return = {};
    }
}

void zombie::cancel_bite_check() {
    if (m_pending_bite_check) {
        stop_routine(m_pending_bite_check);
        m_pending_bite_check = {};
    }
}

void zombie::run_animation() {
    // Gun zombies are animated through a speed parameter, the others by playing a named state.
    if (m_gun) {
        if (m_animator) {
            m_animator->set_float("Speed_f", kRunAnimSpeed);
        }
    } else {
        play_state("Z_Run");
    }
}

// ---- lure --------------------------------------------------------------------------------

void zombie::TrackPlayer(float dist, engine::SceneObject* obj, bool isWith) {
    // A null obj leaves the current target in place and can still renew the tracking time.
    if (isWith && m_track_time > 0.0f) {
        return;
    }
    if (obj && obj != m_target.get()) {
        m_target = obj;
    }
    TrackPlayer(dist);
}

void zombie::TrackPlayer(float dist) {
    // A range of 0 or less means the zombie cannot be lured. With a range of 10, a lure at 12 is
    // ignored and one at 8 takes hold.
    if (m_track_range <= 0.0f || dist > m_track_range) {
        return;
    }
    if (m_track_time <= 0.0f) {
        set_sign(true);
    }
    // The time is renewed, not added up: with 0.5 s left, a new lure makes it 2 s again.
    m_track_time = kTrackSeconds;
}

// The object passed in is ignored; m_target stays as it was.
void zombie::gun(engine::SceneObject*) {
    m_fire = true;
}

void zombie::fire(bool start) {
    m_fire = start;
}

// ---- death -------------------------------------------------------------------------------

void zombie::death_step() {
    if (m_is_die) {
        return;
    }
    // Posted before the bomber branch, so a bomber asks for its drop as well. The record passes to
    // the message center with the post.
    message_ptr item = m_drop_post.take();
    item->m_object.emplace_back(transform().position());
    cmessage_center::post(std::move(item));
    m_is_die = true;
    // Both routines would set m_isMove and play the run animation, and the bite check would do so
    // even on a dead zombie.
    cancel_bite_check();
    cancel_return();
    sys* game = sys::instance();
    // Without blood, a death by explosion becomes an ordinary one, with a death animation and a
    // body that lies for m_time.
    if (!game || !game->m_blood) {
        m_is_body_explosion = false;
    }
    if (m_is_body_explosion || is_bomber()) {
        terrain_blood();
    }
    m_fire = false;
    if (m_hud_player) {
        m_hud_player->set_active(false);
    }
    set_sign(false);
    // bomb pays the gold, removes the unit and returns it to the pool itself, so going on would do
    // these twice.
    if (is_bomber()) {
        bomb();
        return;
    }
    if (game) {
        game->InitGoldNum(transform(), m_gold, m_dia);
    }
    // Stops further contacts with the lying body.
    if (m_reach) {
        m_reach->set_enabled(false);
    }
    if (_cont) {
        _cont->set_enabled(false);
    }
    // r runs from 0 to 99: 51 to 99 play Death_01, 0 to 50 Death_02.
    const int r = world().random().range(0, 100);
    play_state(r >= 51 ? "Death_01" : "Death_02");
    // Taken off the unit list at once, although the body may lie there for a while yet.
    if (game) {
        game->remove_unit(&object());
    }
    if (m_is_body_explosion) {
        return_to_pool();
    } else {
        start_routine(return_after(m_time));
    }
}

// Each unit and each defence takes the blast once, however many of its colliders (or of its
// parts' colliders) lie in the sphere.
void zombie::bomb() {
    // Kept as a copy because the crater blood is placed after the zombie has gone back to its
    // pool.
    const engine::Vec3 position = transform().position();
    for (const auto& piece : m_bomb) {
        if (piece) {
            engine::SceneObject& copy = take_copy(world(), *piece);
            copy.set_active(true);
            copy.transform().set_position(position);
        }
    }
    if (auto* physics = world().find_service<engine::PhysicsWorld>()) {
        const engine::Layers& layers = physics->layers();
        const int skipped = (layers.name_to_layer("player") + layers.name_to_layer("fort") +
                             layers.name_to_layer("enemy")) %
                            engine::layer_count;
        blast_hits& hits = blast_hits::kept();
        std::vector<unit_base*>& hit_units = hits.units;
        std::vector<defence_target*>& hit_forts = hits.forts;
        physics->overlap_sphere(position, m_bomb_range, engine::every_layer_except(skipped),
                                hits.found);
        for (engine::Collider* collider : hits.found) {
            engine::SceneObject& other = collider->object();
            // A defence takes the damage but, unlike a unit, no push.
            if (other.compare_tag("fort")) {
                auto* fort = other.get_component<defence_target>();
                if (fort &&
                    std::find(hit_forts.begin(), hit_forts.end(), fort) == hit_forts.end()) {
                    hit_forts.push_back(fort);
                    fort->cost_hp(m_bomb_attack, true, false);
                }
            } else if (other.compare_tag("player") || other.compare_tag("enemy")) {
                // Colliders tagged enemy are handled like the player's, so a blast can hurt other
                // zombies.
                unit_base* unit = unit_of(*collider);
                if (unit &&
                    std::find(hit_units.begin(), hit_units.end(), unit) == hit_units.end()) {
                    hit_units.push_back(unit);
                    unit->cost_hp(m_bomb_attack, true, false);
                    // Survivors alone are pushed, with half the attack in whole numbers: 25 gives
                    // 12.
                    if (unit->m_cur_hp > 0) {
                        unit->to_force(position, static_cast<float>(m_bomb_attack / 2));
                    }
                }
            }
        }
    }
    sys* game = sys::instance();
    // Uses the live transform, so it has to come before return_to_pool.
    if (game) {
        game->InitGoldNum(transform(), m_gold, m_dia);
    }
    if (game) {
        game->cam_shake(kBlastShake);
        game->remove_unit(&object());
    }
    return_to_pool();
    if (_cont) {
        _cont->set_enabled(false);
    }
    if (game) {
        game->crater_blood(position);
    }
}

void zombie::return_to_pool() {
    // Goes first and clears m_hud_player, so the pooled copy holds no HUD and the next InitDate
    // takes one.
    give_back_hud();
    return_to_parent_pool(object());
}

// One of the game state's kept HUDs, following this zombie; none while the game state has no
// HUD template.
engine::SceneObject* zombie::take_hud() {
    sys* game = sys::instance();
    if (!game || !game->m_HUD_item) {
        return nullptr;
    }
    engine::SceneObject* hud = game->TakeUnitHUD(object().name());
    if (auto* follow = hud->get_component<engine::UiFollowTarget>()) {
        follow->set_target(&object());
    }
    return hud;
}

void zombie::give_back_hud() {
    // May run twice, at the return to the pool and again in on_destroy; the cleared reference
    // makes the second call do nothing.
    sys* game = sys::instance();
    if (engine::SceneObject* hud = m_hud_player.get(); hud && game) {
        game->GiveBackUnitHUD(*hud);
        m_hud_player = nullptr;
    }
}

engine::Routine zombie::return_after(float seconds) {
    // The handle of this wait is not kept, so cancel_return and cancel_bite_check do not reach it.
    co_await engine::wait_seconds(seconds);
    return_to_pool();
}

// A template without a child named SI simply shows no sign.
void zombie::set_sign(bool shown) {
    if (engine::SceneObject* sign = object().find_child("SI")) {
        sign->set_active(shown);
    }
}

void zombie::play_attack_sound() {
    if (sys* game = sys::instance()) {
        game->play_sound(attack_sound(world().random().range(0, kAttackSounds)));
    }
}

void zombie::play_state(std::string_view state) {
    if (m_animator) {
        m_animator->play(state);
    }
}

}  // namespace bulwark
