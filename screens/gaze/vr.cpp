/*
 * Drives a gaze pointer whose marker and progress object belong to the sys game state and not to
 * the component. Bus messages show or hide m_show_select, and update() takes a step only while
 * that object is shown. A step casts toward the marker, eases the marker to the depth of the first
 * hit and hands the hits to gaze_dwell. Without a marker or a hit the selection is dropped.
 */
#include "screens/gaze/vr.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr gaze_dwell::Reach kVrReach{
    true, engine::layer_bit(vr::kClickLayerA) | engine::layer_bit(vr::kClickLayerB)};

}  // namespace

const engine::MethodTable& vr::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("ui", &vr::ui)
                                                 .add("restart", &vr::restart);
    return table;
}

void vr::on_start() {
    cmessage_center::register_handler(this);
}

void vr::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void vr::message(const s_message& message) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    if (message.m_type == msg::show_head_point) {
        set_shown(game->m_show_select.get(), true);
    } else if (message.m_type == msg::hide_head_point) {
        set_shown(game->m_show_select.get(), false);
    }
}

void vr::update() {
    const sys* game = sys::instance();
    if (game && game->m_show_select && sys::is_show(game->m_show_select.get())) {
        ui();
    }
}

void vr::ui() {
    sys* game = sys::instance();
    engine::SceneObject* marker = game ? game->m_look_at.get() : nullptr;
    // May be null; the helpers that fill and show it accept that.
    engine::SceneObject* wait_show = game ? game->m_wait_show.get() : nullptr;
    if (!marker || !cast_toward(marker->transform().position())) {
        lose_selection(wait_show, kVrReach);
        return;
    }
    // The distance has to be read before dwell_on_hits() empties the hit list.
    move_marker(*marker, m_rayhit.front().distance);
    dwell_on_hits(wait_show, kVrReach);
}

void vr::move_marker(engine::SceneObject& marker, float distance) {
    engine::Transform& t = marker.transform();
    engine::Vec3 position = t.local_position();
    // Closes only a part of the gap per frame: from z = 2 toward a distance of 10, a frame of 0.02
    // seconds gives 2.16, and the scale across becomes 2.592.
    position.z += (distance - position.z) * world().clock().delta_time();
    t.set_local_position(position);
    const engine::Vec3 scale = t.local_scale();
    t.set_local_scale({kMarkerScale * position.z, kMarkerScale * position.z, scale.z});
}

void vr::restart() {
    transform().set_local_rotation(engine::Quat::identity());
    if (m_base) {
        m_base->transform().set_local_position(kBaseRestPosition);
    }
}

}  // namespace bulwark
