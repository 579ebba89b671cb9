/*
 * Moves the battle camera after its target each frame and passes edit-mode changes on to the drag
 * component and to message listeners. The follow position, the shake offset and the allowed
 * rectangle are kept apart and joined in late_update, so neither shake nor clamping feeds back
 * into the following. The shake amplitude lives in sys and is worn down here.
 */
#include "battle/placement/cam_control.h"

#include <algorithm>

#include "battle/placement/model_drage.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

void cam_control::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_unit);
    v(m_ModelCamera);
}

void cam_control::on_create() {
    // A drag component that is already set wins over the one looked up by path.
    if (m_ModelCamera) {
        return;
    }
    if (engine::SceneObject* edit = object().find_child(kEditCameraPath)) {
        m_ModelCamera = edit->get_component<ModelDrage>();
    }
}

void cam_control::on_start() {
    // Taken before the rectangle is read, so that a bad table value, which throws, cannot leave
    // the follow position unset.
    m_pos = transform().position();
    SetCameraRect(kRectSection);
}

void cam_control::SetCameraRect(const std::string& section) {
    const sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    const config& tables = *game->m_config;
    // The four values are all parsed before the assignment, so a throw leaves the former rectangle
    // whole.
    m_rect = engine::Vec4(to_float(tables.get_config_value(section, "x")),
                          to_float(tables.get_config_value(section, "y")),
                          to_float(tables.get_config_value(section, "z")),
                          to_float(tables.get_config_value(section, "w")));
}

// After every other per-frame step, so that the camera shows where things ended the frame.
void cam_control::late_update() {
    if (!m_unit) {
        return;
    }
    const float dt = world().clock().delta_time();
    // Closes a share of the gap each frame: at speed 1 and a frame of 0.02 s, a gap of 10 shrinks
    // by 0.2.
    m_pos = m_pos + (m_unit->transform().position() - m_pos) * (dt * m_speed);
    sys* game = sys::instance();
    const float shake = game ? game->m_cam_shake : 0.0f;
    if (shake > 0.0f) {
        engine::Random& random = world().random();
        const float x = random.range(-shake, shake);
        const float y = random.range(-shake, shake);
        const float z = random.range(-shake, shake);
        m_add = engine::Vec3(x, y, z);
        // The last step may end below zero, as 0.05 less 3 * 0.02 gives -0.01; the test above then
        // treats it as no shake.
        game->m_cam_shake -= kShakeFall * dt;
    } else {
        m_add = engine::Vec3::zero();
    }
    engine::Vec3 at = m_pos + m_add;
    // Clamped after the shake is added, so a shake at the edge cannot push the camera out. Height
    // is not limited.
    at.x = std::min(std::max(at.x, m_rect.x), m_rect.y);
    at.z = std::min(std::max(at.z, m_rect.z), m_rect.w);
    transform().set_position(at);
}

void cam_control::SetTaget(engine::SceneObject* obj) {
    if (obj) {
        m_unit = obj;
    }
}

void cam_control::StartEditModel() {
    if (m_ModelCamera) {
        m_ModelCamera->isEditModel = true;
    }
    // Posted even when there is no drag component to switch.
    cmessage_center::post(make_message(msg::start_edit_model));
}

void cam_control::EndEditModel() {
    if (m_ModelCamera) {
        m_ModelCamera->isEditModel = false;
    }
    cmessage_center::post(make_message(msg::end_edit_model));
}

engine::SceneObject* cam_control::GetFort() const {
    return m_ModelCamera ? m_ModelCamera->GetFort() : nullptr;
}

engine::SceneObject* cam_control::GetDestroy() const {
    return m_ModelCamera ? m_ModelCamera->GetDestroy() : nullptr;
}

}  // namespace bulwark
