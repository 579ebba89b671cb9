/*
 * Runs the player's character through a level. Each frame, update either handles the death, once
 * the hit points are 0, or sets the lamp, walks, holds the character inside m_rect and applies the
 * knock-back. Walking and aiming exclude each other: walk clears m_fire while the stick is moved
 * and calls AT when it rests. Messages trigger init and revive, and init restarts the routine that
 * lures zombies. AT and the lure fill the same m_nearby list, so its contents last only until the
 * next query.
 */
#include "battle/units/unit_ex.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/hud/hud_base.h"
#include "battle/joystick.h"
#include "battle/units/zombie.h"
#include "battle/weapons/gun_base.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

const engine::Vec3 kLevelStart{0.0f, 0.5f, 0.0f};
constexpr float kWalkAnimSpeed = 0.5f;
constexpr float kStepDistance = 3.0f;
constexpr float kStepVolume = 0.5f;
constexpr float kDarkness = 0.5f;
constexpr float kNoTarget = 99999.0f;
constexpr int kPistol = 1;

sys& game() {
    sys* g = sys::instance();
    if (!g) {
        throw std::runtime_error("unit_ex: no game state");
    }
    return *g;
}

const config& tables() {
    sys& g = game();
    if (!g.m_config) {
        throw std::runtime_error("unit_ex: no configuration");
    }
    return *g.m_config;
}

void play(engine::Animator* animator, std::string_view state) {
    if (animator) {
        animator->play(state);
    }
}

// Below the lower bound gives the lower bound, else above the upper bound the upper one, so
// that bounds given the other way round (a back edge ahead of the origin: a negative w) still
// put the character on the edge it crossed.
float onto_edge(float value, float low, float high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

}  // namespace

const engine::MethodTable& unit_ex::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&unit_base::method_table())
                                                 .add("init", &unit_ex::init)
                                                 .add("fill_bullet", &unit_ex::fill_bullet)
                                                 .add("press", &unit_ex::press)
                                                 .add("release", &unit_ex::release)
                                                 .add("fire", &unit_ex::fire);
    return table;
}

void unit_ex::visit_refs(engine::RefVisitor& v) {
    unit_base::visit_refs(v);
    v(m_move_joystick);
    v(m_units);
    v(m_guns);
    v(m_bak_guns);
    v(m_gun_base);
    v(m_player_gun);
    v(m_uplevel_effect);
    v(m_spot_light);
    v(m_sun);
    v(_cont);
    v(m_animator);
}

void unit_ex::on_create() {
    m_animator = get_component<engine::Animator>();
    // The aim's sphere query fills this every frame: room for a crowd, made once.
    m_nearby.reserve(kNearbyRoom);
}

void unit_ex::on_start() {
    game().add_unit(&object());
    load_config();
    m_cur_hp = get_max_hp();
    cmessage_center::register_handler(this);
    read_exps();
    SetPlayerRect(std::string("rect_player"));
    _cont = get_component<engine::CharacterController>();
}

void unit_ex::on_destroy() {
    unit_base::on_destroy();
    cmessage_center::unregister_handler(this);
}

// exp_max is a count, not the last index: a value of 3 reads exp_0, exp_1 and exp_2. The list is
// cleared first, so reading again does not double it.
void unit_ex::read_exps() {
    m_exps.clear();
    const config& c = tables();
    const int count = to_int(c.get_config_value("exp", "exp_max"));
    for (int i = 0; i < count; ++i) {
        m_exps.push_back(to_int(c.get_config_value("exp", "exp_" + std::to_string(i))));
    }
}

void unit_ex::message(const s_message& message) {
    if (message.m_type == msg::restart_game) {
        init();
    } else if (message.m_type == msg::revive_player) {
        revive();
    } else if (message.m_type == msg::login) {
        // The character waits on the field for the next level, and its bar would be drawn
        // over the menu; the restart that follows the menu's message keeps it hidden.
        m_at_menu = true;
        if (m_hud_player) {
            m_hud_player->set_active(false);
        }
    } else if (message.m_type == msg::start_game) {
        m_at_menu = false;
        show_hud();
    }
}

// Called for each restart message, possibly on a dead character, so it undoes the death
// (component, controller, m_is_die) as well as the bonuses of the last level.
void unit_ex::init() {
    set_enabled(true);
    m_grenade_num = 0;
    m_landmine_num = 0;
    m_receive_range = 0.0f;
    m_force_value = 0.0f;
    m_is_die = false;
    m_fire = false;
    m_lv_speed = 0.0f;
    m_lv_precision = 0;
    m_addition_time_out = 0.0f;
    m_addition_gold = 0.0f;
    m_addition_fort_HP = 0.0f;
    m_addition_hp = 0;
    m_addition_range = 0.0f;
    m_cur_hp = m_max_hp;
    game().SetmAlreadyGun(kPistol);
    m_level = 1;
    if (_cont) {
        _cont->set_enabled(true);
    }
    play(m_animator.get(), "Idle");
    play(m_animator.get(), "Alive");
    transform().set_position(kLevelStart);
    m_fire_range = m_range;
    if (!m_at_menu) {
        show_hud();
    }
    unit_property_level = {};
    _speed = get_speed();
    game().m_activeProps.clear();
    const auto* prefs = world().find_service<engine::PrefStore>();
    // A saved key switches the flag on; without the key, or without a store, the flag keeps the
    // value it had.
    if (prefs && prefs->has_key("gun6")) {
        m_laser = true;
    }
    if (prefs && prefs->has_key("gun7")) {
        m_light = true;
    }
    const int selected = prefs ? prefs->get_int("select_character", 0) : 0;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        if (m_units[i]) {
            m_units[i]->set_active(static_cast<int>(i) == selected);
        }
    }
    show_bak_gun(0);
    // Without the stop, each restart would add another lure loop beside the running one. Other
    // routines of this component end here too.
    stop_all_routines();
    start_routine(lure_loop());
}

void unit_ex::show_hud() {
    if (!m_hud_player) {
        m_hud_player = make_unit_hud(object());
        return;
    }
    m_hud_player->set_active(true);
    if (auto* hud = m_hud_player->get_component<HudBase>()) {
        hud->InitHUD(get_max_hp());
    }
}

// Brings the character back where it fell: unlike init, it leaves position, upgrades and guns
// alone. The hit points must be above 0 again, or the next update would go straight back to
// death_step.
void unit_ex::revive() {
    m_cur_hp = get_max_hp();
    if (m_hud_player) {
        if (auto* hud = m_hud_player->get_component<HudBase>()) {
            hud->InitHUD(m_cur_hp);
        }
    }
    play(m_animator.get(), "Idle");
    play(m_animator.get(), "Alive");
    m_is_die = false;
    m_fire = false;
    if (_cont) {
        _cont->set_enabled(true);
    }
    uplevel_effect();
}

// Waits first, so the first lure comes half a second after init. The loop has no end of its own;
// stop_all_routines in init ends it.
engine::Routine unit_ex::lure_loop() {
    while (true) {
        co_await engine::wait_seconds(kLurePeriod);
        lure_step();
    }
}

// Tells each active zombie within the fire range how far away the character is. The query skips
// triggers and the enemy layer, and the zombie component must sit on the collider's own object.
void unit_ex::lure_step() {
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return;
    }
    const engine::LayerMask mask =
        engine::every_layer_except(physics->layers().name_to_layer("enemy"));
    const engine::Vec3 own = transform().position();
    physics->overlap_sphere(own, m_fire_range, mask, m_nearby, engine::HitTriggers::no);
    for (engine::Collider* collider : m_nearby) {
        engine::SceneObject& other = collider->object();
        if (&other == &object()) {
            continue;
        }
        auto* target = other.get_component<zombie>();
        if (target && other.active_in_hierarchy()) {
            target->TrackPlayer(engine::Vec3::distance(own, other.transform().position()),
                                &object(), false);
        }
    }
}

// While the hit points are 0, only death_step runs. The knock-back comes after keep_in_rect, so a
// push over the edge is corrected in the next frame.
void unit_ex::update() {
    if (get_hp() == 0) {
        death_step();
        return;
    }
    const float dt = world().clock().delta_time();
    update_light();
    walk(dt);
    keep_in_rect();
    apply_force(dt, _cont.get());
}

void unit_ex::update_light() {
    if (!m_spot_light) {
        return;
    }
    bool wanted = false;
    if (m_light && m_sun) {
        const engine::Color c = m_sun->color;
        // Grey at 0.5 gives 1.5 * 0.33 = 0.495 and counts as dark; grey at 0.6 gives 0.594 and
        // does not.
        wanted = (c.r + c.g + c.b) * 0.33f < kDarkness;
    }
    // Acting only on a change keeps the sound from playing every frame; it is heard when the lamp
    // goes out as well.
    if (m_spot_light->active_self() != wanted) {
        game().play_sound(std::string("sound/light_on"));
        m_spot_light->set_active(wanted);
    }
}

void unit_ex::walk(float dt) {
    const engine::Vec3 stick = m_move_joystick ? m_move_joystick->m_position : engine::Vec3::zero();
    m_move = engine::Vec3(stick.x, m_move.y, stick.y);
    if (stick.x != 0.0f || stick.y != 0.0f) {
        m_fire = false;
        // Normalising removes the stick's tilt, so a light push walks as fast as a full one. The
        // condition above guarantees a non-zero vector.
        m_move.normalize();
        transform().look_at(transform().position() + m_move);
        if (_cont) {
            _cont->move(m_move * dt * _speed);
        }
        if (m_animator) {
            m_animator->set_float("Speed_f", kWalkAnimSpeed);
        }
        // dt times speed is the distance walked, so a faster character steps more often: at speed
        // 2 the sum passes 3 after about 1.5 s. Standing still keeps the sum.
        m_step_time += dt * _speed;
        if (m_step_time > kStepDistance) {
            m_step_time = 0.0f;
            if (!m_step_audios.empty()) {
                const int pick =
                    world().effects_random().range(0, static_cast<int>(m_step_audios.size()));
                if (engine::AudioSource* source =
                        game().play_sound(m_step_audios[static_cast<std::size_t>(pick)])) {
                    source->set_volume(kStepVolume);
                }
            }
        }
    } else {
        AT();
        if (m_animator) {
            m_animator->set_float("Speed_f", 0.0f);
        }
    }
}

void unit_ex::keep_in_rect() {
    engine::Transform& t = transform();
    const engine::Vec3 local = t.local_position();
    engine::Vec3 world_pos = t.position();
    bool moved = false;
    // The local position decides whether an edge was crossed, while the world position is what
    // gets corrected. With a half width of 4, a character at x 4.3 goes back to 4 when both agree.
    if (std::abs(local.x) > m_rect.x) {
        world_pos.x = onto_edge(world_pos.x, -m_rect.x, m_rect.x);
        moved = true;
    }
    if (local.z > m_rect.z) {
        world_pos.z = onto_edge(world_pos.z, -m_rect.z, m_rect.z);
        moved = true;
    } else if (local.z < -m_rect.w) {
        // With w = -2 the back edge lies at z = 2: a character at z 1 is behind it, and
        // onto_edge(1, 2, -2) returns the low bound 2.
        world_pos.z = onto_edge(world_pos.z, -m_rect.w, m_rect.w);
        moved = true;
    }
    if (moved) {
        t.set_position(world_pos);
    }
}

// Of two zombies at the same distance the first one found is kept, since a later one must be
// strictly closer. Without a physics world there is no target and the fire stops.
bool unit_ex::AT() {
    auto* physics = world().find_service<engine::PhysicsWorld>();
    engine::SceneObject* target = nullptr;
    if (physics) {
        const engine::LayerMask mask =
            engine::every_layer_except(physics->layers().name_to_layer("enemy"));
        const engine::Vec3 own = transform().position();
        float best = kNoTarget;
        physics->overlap_sphere(own, m_fire_range, mask, m_nearby, engine::HitTriggers::no);
        for (engine::Collider* collider : m_nearby) {
            engine::SceneObject& other = collider->object();
            if (&other == &object()) {
                continue;
            }
            const float d = engine::Vec3::distance(own, other.transform().position());
            auto* candidate = other.get_component<zombie>();
            if (d >= best || !candidate) {
                continue;
            }
            // Aiming also writes to the zombie: hit points below 0 become 0, and such a zombie is
            // not a target.
            if (candidate->m_cur_hp < 0) {
                candidate->m_cur_hp = 0;
            }
            if (candidate->m_cur_hp > 0) {
                target = &other;
                best = d;
            }
        }
    }
    if (!target) {
        m_fire = false;
        return false;
    }
    const engine::Vec3 aim = target->transform().position();
    // The target's height is replaced by the character's own, so the character turns without
    // tilting up or down.
    transform().look_at(engine::Vec3(aim.x, transform().position().y, aim.z));
    m_fire = true;
    return true;
}

// Does its work once per death: m_is_die blocks the following frames until init or revive clears
// it.
void unit_ex::death_step() {
    if (m_is_die) {
        return;
    }
    m_is_die = true;
    const int r = world().random().range(0, 100);
    play(m_animator.get(), r > 50 ? "Death_01" : "Death_02");
    const auto* prefs = world().find_service<engine::PrefStore>();
    const bool woman =
        prefs && prefs->has_key("select_character") && prefs->get_int("select_character") == 1;
    game().play_sound(std::string(woman ? "sound/woman_die" : "sound/man_die"));
    message_ptr end_fire = m_end_fire.take();
    end_fire->m_object.emplace_back(engine::Ref<engine::Component>(this));
    cmessage_center::post(std::move(end_fire));
    cmessage_center::post(m_hide_battle_ui.take());
    cmessage_center::post(m_game_over.take());
    m_fire = false;
}

// A bought gun with id 2 or more becomes m_gun_id and clears the back; the pistol leaves m_gun_id
// alone and shows that gun on the back. After gun 3, set_gun(1) puts entry 3 on the back, and
// set_gun(5), if bought, empties it again. Other guns not bought are refused.
void unit_ex::set_gun(int id) {
    const bool bought = game().GetmPaidGun(id);
    if (!bought && id != kPistol) {
        return;
    }
    int back_gun = m_gun_id;
    if (bought && id >= 2) {
        m_gun_id = id;
        back_gun = 0;
    }
    show_bak_gun(back_gun);
    if (m_gun_base) {
        const config& c = tables();
        std::vector<engine::SceneObject*> guns;
        for (engine::Transform* child : m_gun_base->transform().children()) {
            guns.push_back(&child->object());
        }
        for (engine::SceneObject* gun : guns) {
            const int index = to_int(c.get_config_value("gun_" + gun->name(), "index"));
            if (index == id) {
                gun->set_active(true);
                m_player_gun = gun->get_component<gun_base>();
                if (m_player_gun) {
                    m_player_gun->fill_bullet();
                }
            } else {
                gun->set_active(false);
            }
        }
    }
    cmessage_center::post(make_message(msg::set_player_gun));
}

// Goes back to the last big gun, also when the pistol is out, because set_gun is what fills the
// bullets.
void unit_ex::fill_bullet() {
    set_gun(m_gun_id);
}

// Searches only while no gun has been set; the last active entry of m_guns wins and is remembered.
gun_base* unit_ex::get_select_gun() {
    if (m_player_gun) {
        return m_player_gun.get();
    }
    for (auto it = m_guns.rbegin(); it != m_guns.rend(); ++it) {
        if (*it && (*it)->active_self()) {
            m_player_gun = (*it)->get_component<gun_base>();
            break;
        }
    }
    return m_player_gun.get();
}

// Starts at 1, so entry 0 is not touched and id 0 hides all the others.
void unit_ex::show_bak_gun(int id) {
    for (std::size_t i = 1; i < m_bak_guns.size(); ++i) {
        if (m_bak_guns[i]) {
            m_bak_guns[i]->set_active(static_cast<int>(i) == id);
        }
    }
}

void unit_ex::fire(bool start) {
    m_fire = start;
}

void unit_ex::press() {
    m_AT = true;
}

void unit_ex::release() {
    m_AT = false;
}

void unit_ex::SetPlayerRect(const std::string& section) {
    const config& c = tables();
    m_rect = engine::Vec4(
        to_float(c.get_config_value(section, "x")), to_float(c.get_config_value(section, "y")),
        to_float(c.get_config_value(section, "z")), to_float(c.get_config_value(section, "w")));
}

void unit_ex::SetPlayerRect(float x, float y, float z, float w) {
    m_rect = engine::Vec4(x, y, z, w);
}

// The copy becomes a child of the character, so it moves along with it, and it is placed before it
// is switched on.
void unit_ex::uplevel_effect() {
    if (!m_uplevel_effect) {
        return;
    }
    engine::SceneObject& copy = world().instantiate(*m_uplevel_effect, &object());
    copy.transform().set_local_position(engine::Vec3::zero());
    copy.set_active(true);
}

}  // namespace bulwark
