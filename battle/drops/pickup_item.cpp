/*
 * Animates a ground pickup and pays it out on contact. A trigger from an object tagged "player"
 * applies the effect to the unit of the game's current m_player, with take_resource handling the
 * "res" type, and then destroys the pickup. It is also destroyed when its life runs out or the
 * restart message arrives.
 */
#include "battle/drops/pickup_item.h"

#include <algorithm>
#include <cmath>

#include "battle/units/unit_ex.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kSpinDegreesPerSecond = 180.0f;
// The model bobs kBobAmplitude around kBobHeight, kBobRate radians per second.
constexpr float kBobAmplitude = 0.5f;
constexpr float kBobHeight = 1.3f;
constexpr float kBobRate = 2.0f;

}  // namespace

void pickup_item::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_show_obj);
    v(m_end_effect);
}

void pickup_item::message(const s_message& message) {
    if (message.m_type != msg::restart_game) {
        return;
    }
    cmessage_center::unregister_handler(this);
    world().destroy(object());
}

void pickup_item::on_trigger_enter(engine::Collider& other) {
    // An object can still be present while it is being destroyed, so the is_destroying test keeps
    // a second contact from paying twice.
    if (!other.object().compare_tag("player") || object().is_destroying()) {
        return;
    }
    sys* game = sys::instance();
    engine::SceneObject* character = game ? game->m_player.get() : nullptr;
    unit_ex* unit = character ? character->get_component<unit_ex>() : nullptr;
    if (unit) {
        if (m_type == "gun" || m_type == "state") {
            unit->set_gun(m_value);
        } else if (m_type == "res") {
            take_resource(*unit);
        }
    }
    world().destroy(object());
}

void pickup_item::take_resource(unit_ex& unit) {
    switch (m_value) {
        case res_refill:
            unit.set_gun(unit.m_gun_id);
            break;
        case res_heal:
            // Taking the larger value means that health already above the maximum is not lowered.
            unit.m_cur_hp = std::max(unit.m_cur_hp, unit.get_max_hp());
            break;
        case res_grenade:
            ++unit.m_grenade_num;
            break;
        case res_landmine:
            ++unit.m_landmine_num;
            break;
        default:
            break;
    }
    if (m_end_effect) {
        engine::SceneObject& effect = world().instantiate(*m_end_effect, &unit.object());
        effect.transform().set_local_position(engine::Vec3::zero());
        effect.set_active(true);
    }
    if (m_audio) {
        // The game instance is known to exist: on_trigger_enter calls this method only with a unit
        // found through it.
        sys::instance()->play_sound(m_audio);
    }
}

void pickup_item::update() {
    const float dt = world().clock().delta_time();
    if (engine::SceneObject* model = m_show_obj.get()) {
        engine::Transform& shown = model->transform();
        shown.rotate(engine::Vec3(0.0f, kSpinDegreesPerSecond * dt, 0.0f), engine::Space::world);
        engine::Vec3 local = shown.local_position();
        // The sine swings the local height between 0.8 and 1.8, one full bob taking about 3.1
        // seconds.
        local.y = kBobAmplitude * std::sin(m_add_y) + kBobHeight;
        shown.set_local_position(local);
        m_add_y += kBobRate * dt;
    }
    // Life is counted down only from a positive value, so the pickup expires on the frame that
    // crosses zero.
    if (m_life > 0.0f) {
        m_life -= dt;
        if (m_life <= 0.0f) {
            world().destroy(object());
        }
    }
}

}  // namespace bulwark
