/*
 * Runs an armed survivor's life: set-up from the configuration tables, luring and finding zombies,
 * shooting with magazine and reload, and the return to its pool. InitFortDate must come first, as
 * it fills the hit points and magazine and starts the lure routine. From then on shooting_step
 * drives the frame: death check, target search, then Attack, which turns to the target and has
 * add_bullet fire. An empty magazine leads to reload, whose delayed calls give firing back. The
 * flag fort_IsStatic holds back both lure and fighting, and m_found is the query buffer they
 * share.
 */
#include "battle/survivors/surviving_base.h"

#include <stdexcept>

#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_damage.h"
#include "battle/hud/hud_base.h"
#include "battle/units/unit_base.h"
#include "battle/units/zombie.h"
#include "battle/weapons/bullet.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Starting bound of the nearest-target search; a zombie must be closer than this to be chosen at
// all.
constexpr float kNoBound = 99999.0f;
constexpr int kDeathDraws = 100;
constexpr int kSecondDeathUpTo = 50;

// Throws instead of returning defaults. In InitFortDate this happens after start_life and the new
// fort_type, so those two are already in effect when the exception leaves.
const config& tables() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        throw std::runtime_error("SurvivingBase: no configuration");
    }
    return *game->m_config;
}

// Null both for a missing HUD object and for one without a HudBase, so callers need a single test.
HudBase* hud_of(const engine::Ref<engine::SceneObject>& hud) {
    return hud ? hud->get_component<HudBase>() : nullptr;
}

}  // namespace

const engine::MethodTable& SurvivingBase::method_table() {
    // reload() starts these three by name through invoke, so the strings here and there must
    // match. The entries are pointers to virtual methods, so a kind's override is the one that
    // runs.
    static const engine::MethodTable table =
        engine::MethodTable(&FortBase::method_table())
            .add("play_reload_anim", &SurvivingBase::play_reload_anim)
            .add("play_idle_anim", &SurvivingBase::play_idle_anim)
            .add("end_reload", &SurvivingBase::end_reload);
    return table;
}

void SurvivingBase::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    v(_target_unit);
    v(m_gun_fire_root);
    v(m_bullet);
    v(m_hud_player);
}

// ---- set-up ------------------------------------------------------------------------------

// A value that does not parse ends the set-up there; what came before it stays set.
// design_interval is kept, so the first shot of a new life may leave at once.
void SurvivingBase::InitFortDate(int type) {
    engine::DebugLog::info("SurvivingBase");
    start_life();
    fort_type = type;
    const config& c = tables();
    const auto value = [&c, type](std::string_view key) {
        return c.get_surviving_props_value(type, key);
    };
    fort_Max_hp = to_int(value("hp"));
    surviving_speed = to_float(value("speed"));
    fort_IsSuffer = to_int(value("suffer")) == 1;
    attack_range = to_float(value("attack_range"));
    guard_range = to_float(value("guard_range"));
    attack_speed = to_float(value("attack_speed"));
    isWoman = to_int(value("is_woman")) == 1;
    fort_IsObstruct = true;
    fort_enemy_bullet = true;
    start_pos = engine::Vec3::zero();
    fort_IsPenetrate = false;
    // The hit points are refilled only after the new maximum has been parsed.
    fort_hp = fort_Max_hp;

    if (!m_hud) {
        m_hud = object().find_child("fort_hud");
    }
    if (m_hud) {
        m_hud->set_active(true);
        ShowEidtHUD();
    }
    // Holds back lure, search and shooting, which all test this flag, until the survivor is
    // confirmed.
    fort_IsStatic = false;
    fort_IsDestroy = false;
    temp_shake_intensity = 0.0f;
    fort_material_time = 0.0f;
    show_plane(true);
    enable_box_collider();

    load_config();

    if (!m_hud_player) {
        m_hud_player = make_unit_hud(object());
    }
    if (m_hud_player) {
        m_hud_player->set_active(true);
    }
    // Comes after the HUD has been made or found, since without one the update is silently
    // dropped.
    UpdateHPSliderAndText(fort_Max_hp);

    // A survivor set up again may still have routines from before; stopping them first prevents a
    // second lure loop beside the new one.
    stop_all_routines();
    start_routine(IEnumeratorUpdate(kLureSeconds, &SurvivingBase::lure));
}

// The attack stays this survivor's own and goes into each of its shots when it fires: the
// bullet template is shared by every copy of the kind (and a reused bullet by every kind).
void SurvivingBase::load_config() {
    const config& c = tables();
    // The section is named after the object, not after the type number that InitFortDate uses for
    // its values.
    const std::string section = without_clone(object().name());
    c.read(section, "attack", m_damage, 0);
    c.read(section, "design_interval", static_design_interval, 0.0f, true);
    c.read(section, "bullet", m_bullet_max, 1);
    c.read(section, "reload", static_reload_time, 0.0f);
    m_start_fire = true;
    // Must follow the read of "bullet", or the magazine would start with the previous maximum.
    m_bullet_num = m_bullet_max;
}

// Never ends by itself; it runs until the routines are stopped. The wait comes before the call, so
// with 0.5 s the first callback is at 0.5 s, not at the start.
engine::Routine SurvivingBase::IEnumeratorUpdate(float time, void (SurvivingBase::*callback)()) {
    for (;;) {
        co_await engine::wait_seconds(time);
        if (callback) {
            (this->*callback)();
        }
    }
}

// Zombies whose solid collider reaches within the lure's range are offered the survivor; their
// own tracking rules decide whether they turn to it.
void SurvivingBase::lure() {
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics || !fort_IsStatic) {
        return;
    }
    const int enemy = physics->layers().name_to_layer("enemy");
    physics->overlap_sphere(transform().position(), kLureRange, engine::every_layer_except(enemy),
                            m_found, engine::HitTriggers::no);
    // The loop walks a copy, so a query that refills m_found while TrackPlayer runs cannot upset
    // the iteration.
    const std::vector<engine::Collider*> found = m_found;
    for (engine::Collider* collider : found) {
        engine::SceneObject& other = collider->object();
        if (&other == &object() || !other.active_in_hierarchy()) {
            continue;
        }
        if (auto* unit = other.get_component<zombie>()) {
            unit->TrackPlayer(
                engine::Vec3::distance(other.transform().position(), transform().position()),
                &object(), true);
        }
    }
}

// ---- hit points and death ----------------------------------------------------------------

void SurvivingBase::cost_hp(int value, bool explosion, bool double_damage) {
    // The base takes the damage first, so the bar shows the hit points left after it.
    FortBase::cost_hp(value, explosion, double_damage);
    UpdateHPSliderAndText(fort_hp, fort_Max_hp);
}

void SurvivingBase::UpdateHPSliderAndText(int max_hp) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->UpdateHPSliderAndText(max_hp, max_hp);
    }
}

// The argument order differs between the overloads: this one takes current then maximum, while the
// HUD and the three-argument form take maximum then current. For 30 of 100 points, call (30, 100)
// here or (100, 30, n) there; both reach the HUD as (100, 30).
void SurvivingBase::UpdateHPSliderAndText(int cur_hp, int max_hp) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->UpdateHPSliderAndText(max_hp, cur_hp);
    }
}

void SurvivingBase::UpdateHPSliderAndText(int max_hp, int cur_hp, int) {
    UpdateHPSliderAndText(cur_hp, max_hp);
}

void SurvivingBase::update() {
    // Both conditions are needed: no hit points left and the destroyed flag set. Clearing the flag
    // below makes die() run once, although the hit points stay at 0 in the following frames.
    if (get_hp() > 0 || !fort_IsDestroy) {
        return;
    }
    fort_IsDestroy = false;
    die();
}

void SurvivingBase::die() {
    const int r = world().random().range(0, kDeathDraws);
    // The boundary belongs to the second animation: a draw of 50 plays Death_02, 51 plays
    // Death_01.
    play_anim(r <= kSecondDeathUpTo ? "Death_02" : "Death_01");
    // Ends the lure, and has to precede start_routine, or it would cancel the delayed return as
    // well.
    stop_all_routines();
    // The callback holds a Ref and tests it, because the survivor may be destroyed during the 2 s
    // wait.
    start_routine(sys::DelayFunc(kDeathSeconds, [self = engine::Ref<SurvivingBase>(this)] {
        if (self) {
            self->hide_unit_hud();
            self->RecyclingFort();
        }
    }));
}

// Several deaths may ask for it in one frame (the flame's contacts): only the first of a life
// counts, so a survivor handed out again is never taken back by a late one.
void SurvivingBase::RecyclingFort() {
    if (!claim_return()) {
        return;
    }
    if (sys* game = sys::instance()) {
        game->lost_while_placed(object());
    }
    if (CreageFort* pools = CreageFort::find(world(), sys::instance())) {
        pools->PushSurviving(fort_type, &object());
    }
    trace_fort("pooled", type_name(), fort_type);
}

void SurvivingBase::hide_unit_hud() {
    if (m_hud_player) {
        m_hud_player->set_active(false);
    }
}

void SurvivingBase::on_destroy() {
    if (m_hud_player) {
        world().destroy(*m_hud_player);
    }
    FortBase::on_destroy();
}

// ---- the edit HUD's buttons --------------------------------------------------------------

void SurvivingBase::DefineFort(engine::SceneObject* button) {
    // Base first, so that start_pos records the position as the confirmation leaves it.
    FortBase::DefineFort(button);
    start_pos = transform().position();
}

void SurvivingBase::CancelFort(engine::SceneObject* button) {
    FortBase::CancelFort(button);
    leave_grid();
}

void SurvivingBase::DestroyFort(engine::SceneObject* button) {
    FortBase::DestroyFort(button);
    leave_grid();
}

std::string_view SurvivingBase::placed_message() const {
    return msg::open_surviving;
}

std::string SurvivingBase::placed_sound() const {
    return isWoman ? "woman_complete" : "man_complete";
}

void SurvivingBase::cancel_placing(sys& game) const {
    game.CancelSurviving();
}

void SurvivingBase::demolish_picked(sys& game) const {
    game.DestroySurviving();
}

void SurvivingBase::leave_grid() {
    hide_unit_hud();
    // This also ends the lure; InitFortDate starts it again and shows the HUD when the survivor is
    // next set up.
    stop_all_routines();
}

// ---- search and shooting -----------------------------------------------------------------

void SurvivingBase::play_anim(const std::string& name) {
    // An empty name is accepted and leaves the current animation running, so a kind may leave a
    // state unnamed.
    if (engine::Animator* states = animator(); states && !name.empty()) {
        states->play(name);
    }
}

engine::Animator* SurvivingBase::animator() const {
    return get_component<engine::Animator>();
}

zombie* SurvivingBase::target_zombie() const {
    return _target_unit ? _target_unit->get_component<zombie>() : nullptr;
}

bool SurvivingBase::AT() {
    // The old target is dropped before the search, so a failed search, or a world without physics,
    // leaves none.
    _target_unit = nullptr;
    if (auto* physics = world().find_service<engine::PhysicsWorld>()) {
        const int enemy = physics->layers().name_to_layer("enemy");
        physics->overlap_sphere(transform().position(), guard_range,
                                engine::every_layer_except(enemy), m_found,
                                engine::HitTriggers::no);
        const engine::Vec3 own = transform().position();
        float bound = kNoBound;
        for (engine::Collider* collider : m_found) {
            engine::SceneObject& other = collider->object();
            if (!other.compare_tag("enemy") || &other == &object()) {
                continue;
            }
            const float distance = engine::Vec3::distance(own, other.transform().position());
            // Each accepted zombie tightens the bound: at distances 6, 4 and 5 it goes 99999, 6,
            // 4, and the third is refused. On equal distances the first one found stays. The
            // distance is tested first, so live_zombie is asked only about a closer candidate.
            if (distance < bound && live_zombie(&other, 1)) {
                bound = distance;
                _target_unit = &other;
            }
        }
    }
    if (_target_unit) {
        return true;
    }
    play_anim(m_idle_anim);
    return false;
}

void SurvivingBase::shooting_step() {
    // The qualified name bypasses virtual dispatch; a kind whose update() calls this step would
    // otherwise recurse without end.
    SurvivingBase::update();
    if (get_hp() <= 0 || !fort_IsStatic) {
        return;
    }
    if (!_target_unit) {
        AT();
    }
    // The interval counts down by frame time: from 0.5 with frames of 0.2 it goes 0.3, 0.1, -0.1,
    // and the next frame fires. It keeps falling during a reload or without a target, so the first
    // shot afterwards need not wait.
    if (design_interval <= 0.0f && _target_unit && m_start_fire) {
        Attack();
        return;
    }
    design_interval -= world().clock().delta_time();
}

void SurvivingBase::Attack() {
    zombie* target = target_zombie();
    // A dead or vanished target costs this frame's shot but not the interval, which stays at or
    // below 0, so a newly found target can be fired at in the next frame.
    if (!target || target->get_hp() <= 0) {
        AT();
        return;
    }
    face_level(transform(), target->transform().position());
    play_anim(m_shoot_anim);
    add_bullet();
}

void SurvivingBase::add_bullet() {
    design_interval = static_design_interval;
    if (engine::SceneObject* shot = create_bullet()) {
        // Activated only now, after create_bullet has set its start and values.
        shot->set_active(true);
    }
    --m_bullet_num;
    play_shot_sound();
    // With a magazine of 3 the count goes 2, 1, 0, and the third shot starts the reload.
    if (m_bullet_num <= 0) {
        m_start_fire = false;
        reload();
    }
}

void SurvivingBase::play_shot_sound() const {
    sys* game = sys::instance();
    if (game && m_shoot_audio) {
        game->play_sound(m_shoot_audio);
    }
}

// A reused bullet keeps the model and speed of the template it was copied from; everything
// else of the shot is this survivor's, new copy or reused.
engine::SceneObject* SurvivingBase::create_bullet() {
    sys* game = sys::instance();
    engine::SceneObject* shot = nullptr;
    if (game) {
        for (const auto& entry : game->m_bullet_res) {
            bullet* candidate = entry ? entry->get_component<bullet>() : nullptr;
            // Both tests must hold: a bullet marked finished but still active is not taken yet.
            if (candidate && candidate->m_destroy && !entry->active_self()) {
                shot = entry.get();
                break;
            }
        }
    }
    if (!shot) {
        // Checked before copying, so that the bullet component used below is there on a new copy
        // just as on a reused one.
        if (!m_bullet || !m_bullet->get_component<bullet>()) {
            return nullptr;
        }
        shot = &world().instantiate(*m_bullet, game ? &game->object() : nullptr);
        // Without a game state the copy is not listed, so it cannot be reused later.
        if (game) {
            game->m_bullet_res.emplace_back(shot);
        }
    }
    auto* flight = shot->get_component<bullet>();
    // Without a muzzle object the shot starts from the survivor's own transform.
    flight->init(m_gun_fire_root ? m_gun_fire_root->transform() : transform());
    flight->m_damage = m_damage;
    flight->m_penetration = m_penetration;
    flight->m_repel = m_repel;
    flight->m_tag = "enemy";
    flight->m_shooter = type_name();
    return shot;
}

// ---- reload ------------------------------------------------------------------------------

// A time of 0 or less runs its calls at the next frame.
void SurvivingBase::reload() {
    // Set here too, since a kind may call reload directly. For a reload time of 2.0 s, the reload
    // animation starts at 0.1 s, idle and the refill come at 1.8 s, and the HUD display is given
    // the full 2.0 s.
    m_start_fire = false;
    invoke("play_reload_anim", kReloadAnimDelay);
    invoke("play_idle_anim", static_reload_time - kRefillLead);
    invoke("end_reload", static_reload_time - kRefillLead);
    UpdateShowReload(static_reload_time);
}

void SurvivingBase::play_reload_anim() {
    play_anim(m_reload_anim);
}

void SurvivingBase::play_idle_anim() {
    play_anim(m_idle_anim);
}

void SurvivingBase::end_reload() {
    // Until this runs, shooting_step only counts the interval down.
    m_start_fire = true;
    m_bullet_num = m_bullet_max;
}

void SurvivingBase::UpdateShowReload(float time) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->ShowReload(HudBase::kReloadText, time);
    }
}

}  // namespace bulwark
