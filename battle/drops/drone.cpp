#include "battle/drops/drone.h"

#include <algorithm>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/object_pool.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_root.h"

namespace bulwark {

namespace {

constexpr float kSweepTime = 10.0f;
// Where every sweep glides in from, above the right of the field.
constexpr engine::Vec3 kStartPosition{7.0f, 8.0f, 0.0f};
constexpr float kDepthPeriod = 0.5f;
// Share of the border past which the drone turns, so that the eased glide never stalls at it.
constexpr float kTurnShare = 0.85f;
// Leaving, it heads this many borders out and this much deeper.
constexpr float kLeaveBorders = 3.0f;
constexpr float kLeaveDepth = 10.0f;
constexpr float kLeaveTime = 3.0f;

}  // namespace

const engine::MethodTable& Drone::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("ReturnObject", &Drone::ReturnObject)
                                                 .add("OnClick", &Drone::OnClick)
                                                 .add("UpdatePosY", &Drone::UpdatePosY);
    return table;
}

void Drone::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_taget_transform);
}

void Drone::Pos(engine::Transform* target) {
    if (!target) {
        return;
    }
    m_time = kSweepTime;
    cancel_invoke();
    m_taget_transform = &target->object();
    isEnd = false;
    isLeft = true;
    // Timed calls need a live object, so the drone is shown before they are scheduled.
    object().set_active(true);
    UpdatePosY();
    invoke_repeating("UpdatePosY", kDepthPeriod, kDepthPeriod);
    transform().set_position(kStartPosition);
    m_taget_pos = engine::Vec3(-m_border, transform().local_position().y, m_localPosition_z);
    m_lerp_pos = 0.0f;
}

void Drone::ReturnObject() {
    cancel_invoke();
    return_to_parent_pool(object());
}

void Drone::OnClick(engine::SceneObject*) {
    cmessage_center::post(make_message(msg::show_double_glod));
    ReturnObject();
}

// The tracked element's screen point, seen from the main camera at depth 0.
void Drone::UpdatePosY() {
    const engine::SceneObject* element = m_taget_transform.get();
    const engine::UiRoot* root = element ? engine::UiRoot::of(*element) : nullptr;
    const engine::Camera* camera = engine::Camera::main(world());
    if (!root || !camera) {
        return;
    }
    const engine::Vec3 local =
        root->transform().inverse_transform_point(element->transform().position());
    const engine::Vec2 screen = root->layout_to_screen(engine::Vec2(local.x, local.y));
    // The depth is the distance of the drone's launch point along the view: on a perspective
    // camera depth 0 is the camera itself, where the drone could never be seen.
    const engine::Vec3 eye = camera->transform().position();
    const float depth = engine::Vec3::dot(kStartPosition - eye, camera->transform().forward());
    m_localPosition_z = camera->screen_to_world_point(engine::Vec3(screen.x, screen.y, depth)).z;
}

void Drone::update() {
    const float dt = world().clock().delta_time();
    const engine::Vec3 local = transform().local_position();
    const float x = local.x;
    const float far_edge = x > 0.0f ? -m_border : m_border;
    if (m_time > 0.0f) {
        const bool turn_left = x > kTurnShare * m_border && !isLeft;
        const bool turn_right = x < -kTurnShare * m_border && isLeft;
        if (turn_left || turn_right) {
            m_taget_pos = engine::Vec3(far_edge, local.y, m_localPosition_z);
            m_lerp_pos = 0.0f;
            isLeft = turn_left;
        }
    }

    m_lerp_pos += dt * m_speed;
    transform().set_local_position(
        engine::Vec3::lerp(local, m_taget_pos, std::min(m_lerp_pos, 1.0f)));

    if (m_time < 0.0f && !isEnd) {
        m_taget_pos =
            engine::Vec3(kLeaveBorders * far_edge, local.y, m_localPosition_z + kLeaveDepth);
        isEnd = true;
        m_lerp_pos = 0.0f;
        invoke("ReturnObject", kLeaveTime);
    } else {
        m_time -= dt;
    }
}

}  // namespace bulwark
