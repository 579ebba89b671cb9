/*
 * Runs a gun's magazine, timers and bullet list for the kinds built on it. A frame of firing, as
 * in mini_gun::update, takes the trigger's edge from follow_trigger, runs the timers in count_down
 * and shoots once ready agrees; create_bullet supplies the bullet and fire_bullet activates and
 * turns it. reload sets m_reload_continued, which holds fire back, and leaves the refill to a
 * delayed end_reload. Bullets stay in m_bullet_res between flights.
 */
#include "battle/weapons/gun_base.h"

#include "battle/weapons/bullet.h"
#include "battle/weapons/bullet_reserve.h"
#include "battle/weapons/gun_carrier.h"
#include "core/config.h"
#include "core/message.h"
#include "core/message_center.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/base/guard.h"
#include "engine/scene/world.h"

namespace bulwark {

// The table is what lets invoke find end_reload by its name, so a rename must change the string
// here and in reload as well.
const engine::MethodTable& gun_base::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("end_reload", &gun_base::end_reload);
    return table;
}

void gun_base::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_gun_fire_effect);
    v(m_gun_fire_root);
    v(m_bullet);
    v(m_bullet_case);
    v(m_laser);
    v(m_unit);
    v(m_bullet_res);
    v(m_reserve);
}

// The attack value goes into the bullet template, not into the gun: bullets already copied keep
// their damage, and bullet_reserve::take passes the new value on to those it hands out. The counts
// are filled last, so a read that ends early leaves them as they were.
void gun_base::load_config() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    const config& c = *game->m_config;
    const std::string section = "gun_" + object().name();
    if (auto* shot = m_bullet ? m_bullet->get_component<bullet>() : nullptr) {
        c.read(section, "attack", shot->m_damage, 0);
    }
    c.read(section, "bullet", m_bullet_max, 1);
    c.read(section, "clip", m_clip_max, 1);
    c.read(section, "reload", static_reload_time, 0.0f);
    c.read(section, "design_interval", static_design_interval, 0.0f, true);
    m_bullet_num = m_bullet_max;
    m_clip_num = m_clip_max;
}

void gun_base::fill_bullet() {
    m_clip_num = m_clip_max;
    m_bullet_num = m_bullet_max;
    play_audio(m_reload_audio2);
    set_pose();
}

engine::SceneObject* gun_base::create_bullet() {
    engine::SceneObject* shot = nullptr;
    for (const auto& entry : m_bullet_res) {
        bullet* candidate = entry ? entry->get_component<bullet>() : nullptr;
        // Free means both signs together: the flight is marked finished and the object is
        // inactive. Reuse must clear the mark and restore the life, or the new flight would start
        // with what the last one left.
        if (candidate && candidate->m_destroy && !entry->active_self()) {
            candidate->m_destroy = false;
            candidate->m_time = 2.0f;
            shot = entry.get();
            break;
        }
    }
    if (!shot) {
        if (!m_bullet) {
            return nullptr;
        }
        shot = &new_bullet();
        m_bullet_res.emplace_back(shot);
    }
    place_at_muzzle(*shot);
    return shot;
}

// The rapid guns hold their flash and shell stream while they fire: they show no copies.
void gun_base::make_shot_copies_ahead() {
    const auto* blink =
        m_gun_fire_effect ? m_gun_fire_effect->get_component<MuzzleFlashAnimateEx>() : nullptr;
    if (!blink || blink->m_copy_seconds <= 0.0f) {
        return;
    }
    m_flash_copies.make_ahead(world(), m_gun_fire_effect.get(), kFlashesAhead);
    m_case_copies.make_ahead(world(), m_bullet_case.get(), kCasesAhead);
}

// Dereferences m_bullet, so the caller checks it first, as create_bullet does.
engine::SceneObject& gun_base::new_bullet() {
    sys* game = sys::instance();
    engine::SceneObject* parent = game ? &game->object() : nullptr;
    if (engine::SceneObject* kept = m_reserve ? m_reserve->take(*m_bullet, parent) : nullptr) {
        return *kept;
    }
    return world().instantiate(*m_bullet, parent);
}

void gun_base::place_at_muzzle(engine::SceneObject& shot) const {
    // A new copy starts from the muzzle too, so that its origin is this shot's.
    if (auto* flight = shot.get_component<bullet>(); flight && m_gun_fire_root) {
        flight->SetPosition(m_gun_fire_root->transform());
    }
}

void gun_base::laser() {
    const gun_carrier* owner = unit();
    if (owner && m_laser && !m_laser->active_self() && owner->laser_on()) {
        m_laser->set_active(true);
    }
}

// The saved share applies only to a unit named "player". With a reload time of 2.0 and a share of
// 0.25, t is 1.5: the magazine fills and the idle state returns at 1.3, while m_reload_continued
// keeps ready false until 1.5.
void gun_base::reload() {
    float t = static_reload_time;
    gun_carrier* owner = unit();
    if (owner && m_unit->name() == "player") {
        t -= t * owner->get_time_out();
    }
    m_reload_continued = t;
    if (has_reload_anims()) {
        invoke("play_reload_anim", kReloadAnimDelay);
        invoke("play_idle_anim", t - kRefillLead);
    }
    invoke("end_reload", t - kRefillLead);
    if (owner) {
        owner->UpdateShowReload(kReloadText, t);
    }
    play_audio(m_reload_audio2);
}

void gun_base::end_reload() {
    m_bullet_num = m_bullet_max;
}

void gun_base::play_anim(const std::string& name) {
    // An unset state name (the gun zombies' guns) plays nothing.
    if (engine::Animator* states = animator(); states && !name.empty()) {
        states->play(name);
    }
}

const std::string& gun_base::idle_anim() const {
    static const std::string none;
    return none;
}

void gun_base::end_fire() {
    if (m_gun_fire_effect) {
        m_gun_fire_effect->set_active(false);
    }
}

void gun_base::on_start() {
    engine::guarded("gun_base::load_config", [this] { load_config(); });
    if (auto* bus = cmessage_center::instance(); bus && bus_handler()) {
        bus->add_handle(bus_handler());
        // Lets on_destroy take the handler off the bus only if it was put there, since a gun may
        // go before it has started.
        m_registered = true;
    }
}

void gun_base::on_enable() {
    set_pose();
    play_anim(idle_anim());
    // Drops the pending calls of a reload begun before the gun was disabled, so its refill does
    // not come; an empty magazine then starts a new reload at the next attempt to fire.
    cancel_invoke();
}

// The bullets live under sys, which outlives the gun: they go with the gun that made them,
// or every play would leave its last ones behind.
void gun_base::on_destroy() {
    if (auto* bus = cmessage_center::instance(); bus && m_registered) {
        bus->remove_handle(bus_handler());
    }
    // The bullets live under sys, which outlasts the level scene that holds the gun.
    for (const engine::Ref<engine::SceneObject>& shot : m_bullet_res) {
        if (shot) {
            world().destroy(*shot);
        }
    }
    m_case_copies.release(world());
    m_flash_copies.release(world());
}

gun_carrier* gun_base::unit() const {
    return m_unit ? m_unit->get_component<gun_carrier>() : nullptr;
}

engine::Animator* gun_base::animator() const {
    return m_unit ? m_unit->get_component<engine::Animator>() : nullptr;
}

void gun_base::set_pose() {
    if (engine::Animator* states = animator()) {
        states->set_float("Head_Horizontal_f", m_Head_Horizontal);
        states->set_float("Body_Horizontal_f", m_Body_Horizontal);
    }
}

void gun_base::play_audio(const engine::ClipPtr& clip) const {
    if (sys* game = sys::instance(); game && clip) {
        game->play_sound(clip);
    }
}

// A timer stops at or just below zero and the overshoot is lost, because the next shot assigns a
// full interval. An interval of 0.1 with frames of 0.04 goes 0.06, 0.02, -0.02, so shots come
// every 0.12 s.
void gun_base::count_down(float dt) {
    if (m_reload_continued > 0.0f) {
        m_reload_continued -= dt;
    }
    if (design_interval > 0.0f) {
        design_interval -= dt;
    }
}

// m_start_fire remembers the last state, so each edge is reported once. A gun without a unit
// counts as not firing.
bool gun_base::follow_trigger(bool& fell) {
    const gun_carrier* owner = unit();
    const bool fire = owner && owner->m_fire;
    fell = false;
    if (fire && !m_start_fire) {
        m_start_fire = true;
        return true;
    }
    if (!fire && m_start_fire) {
        m_start_fire = false;
        fell = true;
    }
    return false;
}

bool gun_base::ready() const {
    return m_start_fire && m_reload_continued <= 0.0f && design_interval <= 0.0f;
}

// Takes a round without checking, so the caller makes sure that one is left. The round pays for
// all the pellets, each with its own bullet and its own spread. With second_state false the name
// gets "1", and the next shot gets "0".
bool gun_base::shoot_alternating(const std::string& shoot_anim, bool& second_state, int pellets,
                                 const engine::ClipPtr& audio) {
    play_anim(shoot_anim + (second_state ? "0" : "1"));
    second_state = !second_state;
    m_bullet_num -= 1;
    for (int i = 0; i < pellets; ++i) {
        fire_bullet(create_bullet(), spread(), 0.0f);
    }
    m_case_copies.show(world(), m_bullet_case.get());
    play_audio(audio);
    return m_bullet_num > 0;
}

void gun_base::show_flash_copy(engine::SceneObject* parent) {
    m_flash_copies.show(world(), m_gun_fire_effect.get(), parent);
}

void gun_base::fire_bullet(engine::SceneObject* shot, float yaw, float pitch) {
    if (!shot) {
        return;
    }
    shot->set_active(true);
    // The turn is added to the muzzle's pose, which create_bullet has just set, so the turns of
    // earlier flights do not add up.
    engine::Vec3 angles = shot->transform().euler_angles();
    angles.y += yaw;
    angles.x += pitch;
    shot->transform().set_euler_angles(angles);
}

float gun_base::spread() {
    return world().random().range(-m_rand.x, m_rand.x);
}

bool gun_base::handle_message(const s_message& message, bool start_end, bool full) {
    // The handler stays on the bus while the gun is inactive, so a gun that is put away must
    // ignore messages here.
    if (!object().active_in_hierarchy()) {
        return false;
    }
    const std::string& type = message.m_type;
    if (start_end && type == "start_fire") {
        m_start_fire = true;
    } else if (start_end && type == "end_fire") {
        m_start_fire = false;
        end_fire();
    } else if (type == "reload") {
        end_fire();
        reload();
    } else if (full && type == "full_gun") {
        fill_bullet();
    } else {
        return false;
    }
    return true;
}

}  // namespace bulwark
