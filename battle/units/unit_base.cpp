/*
 * Holds the state and shared behaviour of a battle unit: hit points and their bar, pushes, slows,
 * thrown props, blood decals and upgrades. load_config() fills the base values from the
 * configuration section named after the object; the lv_ methods keep bonuses beside them, and the
 * getters combine the two when asked. Damage and healing change m_cur_hp and then redraw the bar
 * through m_hud_player. A push is only recorded by to_force() or add_force(); apply_force()
 * carries it out call by call. Loading or a player upgrade without a configuration throws.
 */
#include "battle/units/unit_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/hud/hud_base.h"
#include "battle/weapons/throw_pools.h"
#include "core/config.h"
#include "core/parse.h"
#include "core/saturating.h"
#include "core/sys.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "engine/render/decal_painter.h"
#include "engine/scene/world.h"
#include "engine/services/screen_damage.h"
#include "engine/ui/ui_follow_target.h"

namespace bulwark {

namespace {

constexpr float kMaxExplosionPush = 4.0f;
constexpr float kMaxBulletPush = 2.0f;
constexpr float kPushScale = 50.0f;
constexpr float kSlowSeconds = 1.0f;
constexpr float kPropDelay = 0.01f;
constexpr int kHealAmount = 400;
constexpr float kHealEffectSeconds = 0.6f;
constexpr float kGrenadeThrow = 300.0f;
const engine::Vec3 kGrenadeLift{0.0f, 2.0f, 0.0f};
const engine::Vec3 kGrenadeTorque{20.0f, 0.0f, 20.0f};
const engine::Vec3 kBloodLift{0.0f, 2.0f, 0.0f};
constexpr float kBloodSizePerScale = 20.0f;
const engine::Color kDamageColour{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kDoubleDamageColour{1.0f, 1.0f, 0.0f, 1.0f};
constexpr std::string_view kPropertySteps = "property_addition";
constexpr float kPrecisionStep = 1.15f;
constexpr int kPrecisionPerLevel = 20;

const config& tables() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        throw std::runtime_error("unit: no configuration");
    }
    return *game->m_config;
}

// A step of the upgrades, read at the moment it is applied; "null" when missing.
std::string step_of(std::string_view key) {
    return tables().get_config_value(kPropertySteps, key);
}

HudBase* hud_of(const engine::Ref<engine::SceneObject>& hud) {
    return hud ? hud->get_component<HudBase>() : nullptr;
}

}  // namespace

engine::SceneObject* make_unit_hud(engine::SceneObject& unit) {
    sys* game = sys::instance();
    if (!game || !game->m_HUD_item) {
        return nullptr;
    }
    engine::SceneObject* hud = game->AddUnitHUD(unit.name());
    if (auto* follow = hud ? hud->get_component<engine::UiFollowTarget>() : nullptr) {
        follow->set_target(&unit);
    }
    return hud;
}

const engine::MethodTable& unit_base::method_table() {
    // These strings are the names for calls by string, such as the one UserActiveProps() makes, so
    // renaming a method must leave its string as it is.
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("grenade", &unit_base::grenade)
                                                 .add("landmine", &unit_base::landmine)
                                                 .add("AddHp", &unit_base::AddHp)
                                                 .add("terrain_blood", &unit_base::terrain_blood);
    return table;
}

void unit_base::on_destroy() {
    // The bar is an object of its own, made through the game state, so the unit has to take it
    // along when it goes.
    if (engine::SceneObject* hud = m_hud_player.get()) {
        world().destroy(*hud);
    }
}

void unit_base::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_meshs);
    v(m_mesh);
    v(m_grenade);
    v(m_landmine);
    v(m_hud_player);
}

std::string_view unit_base::section() const {
    constexpr std::string_view kCloneMark = "(Clone)";
    std::string_view name = object().name();
    // A copy of a copy carries the mark more than once, hence the loop: "soldier(Clone)(Clone)"
    // gives "soldier". The result is a view into the name, not a copy.
    while (name.ends_with(kCloneMark)) {
        name.remove_suffix(kCloneMark.size());
    }
    return name;
}

bool unit_base::is_player() const {
    // Goes by the object's name, while cost_hp() and UpdateShowReload() go by the tag; the two
    // tests are independent.
    return object().name() == "player";
}

void unit_base::load_config() {
    const config& c = tables();
    const std::string_view name = section();
    c.read(name, "hp", m_max_hp, 1);
    c.read(name, "speed", m_speed, 0.0f);
    c.read(name, "range", m_range, 0.0f);
    m_retard = 1.0f;
    if (is_player()) {
        // Loading resets these bonuses and the upgrade levels, so it has to come before the
        // upgrades that are meant to last.
        m_receive_range = 0.0f;
        m_addition_fort_HP = 0.0f;
        m_addition_hp = 0;
        m_addition_range = 0.0f;
        m_addition_time_out = 0.0f;
        m_addition_gold = 0.0f;
        unit_property_level = {};
    } else {
        c.read(name, "gold", m_gold, 0);
        c.read(name, "index", m_index, std::numeric_limits<int>::min());
        c.read(name, "attack", m_damage, 0);
        // Written as an integer.
        int bomb_range = static_cast<int>(m_bomb_range);
        c.read(name, "bomb_range", bomb_range, 0);
        m_bomb_range = static_cast<float>(bomb_range);
        c.read(name, "bomb_attack", m_bomb_attack, 0);
        c.read(name, "track_range", m_track_range, 0.0f);
    }
    m_isLoadXml = true;
}

void unit_base::set_hp(int value) {
    m_cur_hp = value;
}

int unit_base::get_max_hp() const {
    return saturating_add(m_max_hp, m_addition_hp);
}

int unit_base::get_damage() const {
    return saturating_add(m_damage, m_addition_damage);
}

float unit_base::get_speed() const {
    // The level bonus is in percent: a base of 2 with a bonus of 25 gives 2.5. The slow in
    // m_retard is not part of the result.
    return m_lv_speed > 0.0f ? m_speed * (1.0f + m_lv_speed / 100.0f) : m_speed;
}

float unit_base::get_range() const {
    return m_range + m_addition_range;
}

// The bar is measured against the maximum with the bonus, so that a unit given extra hit
// points does not show an overfull bar.
void unit_base::cost_hp(int value, bool explosion, bool double_damage) {
    // A unit already dead takes no further hit, so its sound, damage text and death flag are not
    // triggered again.
    if (m_cur_hp < 1) {
        return;
    }
    // Subtracted in 64 bits and then limited to int, since the result may pass the range of int.
    // It may go below 0: 30 points less 50 leaves -20.
    m_cur_hp = saturated(static_cast<std::int64_t>(m_cur_hp) - value);
    sys* game = sys::instance();
    if (object().compare_tag("player")) {
        if (auto* overlay = world().find_service<engine::ScreenDamageOverlay>()) {
            overlay->show(0, world().clock().real_time_precise());
        }
        if (game) {
            game->play_resources_sound("player_suffer");
        }
    }
    // Three arguments select the overload that takes the maximum first; the one with two takes the
    // current value first. Swapping the pair still compiles.
    UpdateHPSliderAndText(get_max_hp(), m_cur_hp, saturated(-static_cast<std::int64_t>(value)));
    if (game) {
        game->creat_damage_text(object(), value,
                                double_damage ? kDoubleDamageColour : kDamageColour);
    }
    // Only the hit that kills decides this, so an explosion survived earlier leaves no mark.
    if (m_cur_hp <= 0 && explosion) {
        m_is_body_explosion = true;
    }
}

void unit_base::add_hp(int value) {
    // The sum is capped at the maximum, but the outer max keeps healing from lowering hit points
    // already above it: 900 of 1000 plus 400 gives 1000, while 1100 of 1000 stays 1100.
    m_cur_hp = std::max(m_cur_hp, std::min(saturating_add(m_cur_hp, value), get_max_hp()));
    UpdateHPSliderAndText(m_cur_hp, get_max_hp());
}

void unit_base::AddHp() {
    add_hp(kHealAmount);
    if (engine::SceneObject* effect = world().templates().get("effect/WarpGreen")) {
        engine::SceneObject& copy = world().instantiate(*effect, &object());
        copy.transform().set_local_position(engine::Vec3::zero());
        copy.set_active(true);
        world().destroy(copy, kHealEffectSeconds);
    }
    if (sys* game = sys::instance()) {
        game->play_sound(std::string("sound/Modified Sound"));
    }
}

void unit_base::UpdateHPSliderAndText(int max_hp, int cur_hp, int) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->UpdateHPSliderAndText(max_hp, cur_hp);
    }
}

void unit_base::UpdateHPSliderAndText(int max_hp) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->UpdateHPSliderAndText(max_hp, max_hp);
    }
}

void unit_base::UpdateHPSliderAndText(int cur_hp, int max_hp) {
    if (HudBase* hud = hud_of(m_hud_player)) {
        hud->UpdateHPSliderAndText(max_hp, cur_hp);
    }
}

void unit_base::UpdateShowReload(int language, float time) {
    if (HudBase* hud = hud_of(m_hud_player); hud && object().compare_tag("player")) {
        hud->ShowReload(language, time);
    }
}

void unit_base::to_force(engine::Vec3 pos, float force) {
    engine::Vec3 away = transform().position() - pos;
    away.y = 0.0f;
    m_force_pos = away.normalized();
    // Taller units move less: a force of 37 is capped at 4, giving 0.08 at scale 1 and 0.04 at
    // scale 2. The new push replaces one still running.
    m_force_value = std::min(force, kMaxExplosionPush) / kPushScale / transform().local_scale().y;
}

void unit_base::add_force(engine::Vec3 dir, float force) {
    m_force_pos = dir.normalized();
    m_force_value = std::min(force, kMaxBulletPush) / kPushScale;
}

void unit_base::apply_force(float dt, engine::CharacterController* controller) {
    // The push loses the fraction dt of itself per call and ends once it is no larger than dt.
    // With frames of 0.02 s, 0.08 becomes 0.0784, then about 0.0768. The move is not scaled by dt,
    // so the value is a distance per call.
    if (m_force_value > dt) {
        m_force_value = m_force_value - dt * m_force_value;
        if (controller) {
            controller->move(m_force_pos * m_force_value);
        }
    } else {
        m_force_value = 0.0f;
    }
}

// The count is not checked: a prop bought for this level may be thrown before it is counted,
// and the count then goes below 0 until the purchase adds it.
void unit_base::grenade() {
    if (!m_grenade) {
        return;
    }
    engine::SceneObject& copy = take_copy(world(), *m_grenade);
    const engine::Transform& own = transform();
    copy.transform().set_position(own.position() + own.forward() + kGrenadeLift);
    // A pooled copy's body joins the world as it is shown, and only then takes the throw.
    copy.set_active(true);
    if (auto* body = copy.get_component<engine::Rigidbody>()) {
        // Equal parts forward and up throw the grenade at 45 degrees above the unit's heading.
        body->add_force((own.forward() + own.up()) * kGrenadeThrow, engine::ForceMode::force);
        body->add_torque(kGrenadeTorque, engine::ForceMode::force);
    }
    --m_grenade_num;
}

void unit_base::landmine() {
    if (!m_landmine) {
        return;
    }
    engine::SceneObject& copy = take_copy(world(), *m_landmine);
    copy.transform().set_position(transform().position() + transform().forward());
    copy.set_active(true);
    --m_landmine_num;
}

// Each slow schedules its own restore, so an earlier restore can end a later slow early.
void unit_base::RetardStatus(float retard) {
    // A retard of 30 leaves a factor of 0.7, and 100 leaves 0. A new slow replaces the factor, it
    // does not multiply with the old one.
    m_retard = (100.0f - retard) / 100.0f;
    start_routine(restore_speed_after(kSlowSeconds));
}

// A routine of the unit's own rather than a delayed call: its frame comes from the routines'
// free lists, where a callback holding a reference to the unit would take the heap at each
// slow. It ends with the unit, as the delayed call did.
engine::Routine unit_base::restore_speed_after(float seconds) {
    co_await engine::wait_seconds(seconds);
    m_retard = 1.0f;
}

void unit_base::FrozenStatic(float) {}

void unit_base::UserActiveProps(const std::string& founction) {
    invoke(founction, kPropDelay);
}

void unit_base::terrain_blood() {
    const sys* game = sys::instance();
    if (m_blood_textures.empty() || !game || !game->m_blood) {
        return;
    }
    auto* physics = world().find_service<engine::PhysicsWorld>();
    auto* painter = world().find_service<engine::DecalPainter>();
    if (!physics || !painter) {
        return;
    }
    const engine::Vec3 position = transform().position();
    physics->raycast_all(position, -transform().up(), engine::PhysicsWorld::infinity,
                         engine::all_layers, engine::HitTriggers::yes, m_ground_hits.items);
    const engine::Quat rotation = engine::Quat::euler(90.0f, transform().euler_angles().y, 0.0f);
    for (const engine::RaycastHit& hit : m_ground_hits.items) {
        if (!hit.object || !hit.object->compare_tag("terrain")) {
            continue;
        }
        // Each terrain hit gets its own draw. The upper end is exclusive, so the result is a valid
        // index; the empty list was turned away above.
        const int pick =
            world().effects_random().range(0, static_cast<int>(m_blood_textures.size()));
        painter->paint(m_blood_textures[static_cast<std::size_t>(pick)], *hit.object,
                       position + kBloodLift, rotation,
                       kBloodSizePerScale * transform().local_scale().x, 1.0f,
                       engine::DecalSides::front_only);
    }
}

void unit_base::lv_hp(int hp) {
    // The player's bonus grows by a table step at each call and the argument is ignored; another
    // unit's bonus is set to the argument, so repeated calls do not add up. lv_speed() follows the
    // same rule.
    if (is_player()) {
        m_addition_hp = saturating_add(m_addition_hp, to_int(step_of("addition_hp")));
    } else {
        m_addition_hp = hp;
    }
}

void unit_base::lv_speed(int speed) {
    if (is_player()) {
        m_lv_speed += static_cast<float>(to_int(step_of("addition_speed")));
    } else {
        m_lv_speed = static_cast<float>(speed);
    }
}

void unit_base::lv_damage(int damage) {
    m_addition_damage = damage;
}

void unit_base::lv_range() {
    // Other units have no such upgrade: this and the next methods up to lv_receive_range() leave
    // them unchanged.
    if (is_player()) {
        m_addition_range += to_float(step_of("addition_range"));
    }
}

void unit_base::lv_time_out() {
    if (is_player()) {
        m_addition_time_out += static_cast<float>(to_int(step_of("reload_time")));
    }
}

void unit_base::lv_addition_gold() {
    if (is_player()) {
        m_addition_gold += static_cast<float>(to_int(step_of("addition_gold")));
    }
}

void unit_base::lv_fort_HP() {
    if (is_player()) {
        m_addition_fort_HP += static_cast<float>(to_int(step_of("addition_fort_HP")));
    }
}

void unit_base::lv_receive_range() {
    if (is_player()) {
        m_receive_range += to_float(step_of("addition_receive_range"));
    }
}

void unit_base::lv_precision() {
    // Rounding up makes a small level rise at each call: 1, 2, 3, 4, 5, 6, 7, 9. A level of 0
    // stays 0.
    m_lv_precision =
        static_cast<int>(std::ceil(static_cast<float>(m_lv_precision) * kPrecisionStep));
}

float unit_base::get_time_out() const {
    // A bonus of 20 becomes the fraction 0.2, and a negative one counts as 0.
    return m_addition_time_out > 0.0f ? m_addition_time_out / 100.0f : 0.0f;
}

float unit_base::get_addition_gold() const {
    // Unlike get_time_out() and get_fort_HP() this is a factor, not a fraction: a bonus of 25
    // gives 1.25, and none gives 1.
    return m_addition_gold > 0.0f ? 1.0f + m_addition_gold / 100.0f : 1.0f;
}

float unit_base::get_fort_HP() const {
    return m_addition_fort_HP < 0.0f ? 0.0f : m_addition_fort_HP / 100.0f;
}

int unit_base::get_precision() const {
    return m_lv_precision * kPrecisionPerLevel;
}

}  // namespace bulwark
