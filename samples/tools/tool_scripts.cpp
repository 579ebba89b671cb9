/*
 * A set of small components that do not depend on each other: an effect placed by clicking, a
 * steady rotation, a screenshot request, recycled ground tiles with mouse dragging, clock logging,
 * a look-at target and movement buttons. Most of the work happens in update, which fetches the
 * services it needs from the world each time and skips the steps whose services or references are
 * missing.
 */
#include "samples/tools/tool_scripts.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void PlayEffect_onCamera::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(Effect);
}

// Acts on the release of the left button. A ray from the main camera through the mouse finds the
// spot, and a copy of Effect is placed there with the rotation of the object that was hit. A ray
// that hits nothing leaves no effect.
void PlayEffect_onCamera::update() {
    const auto* input = world().find_service<engine::Input>();
    if (!input || !input->mouse_button_up(0)) {
        return;
    }
    engine::Camera* cam = engine::Camera::main(world());
    auto* physics = world().find_service<engine::PhysicsWorld>();
    engine::SceneObject* effect = Effect.get();
    if (!cam || !physics || !effect) {
        return;
    }
    const engine::Ray ray = cam->screen_point_to_ray(input->mouse_position());
    if (auto hit = physics->raycast(ray.origin, ray.direction)) {
        engine::SceneObject& copy = world().instantiate(*effect);
        copy.transform().set_position_and_rotation(hit->point, hit->object->transform().rotation());
    }
}

void Rotate::update() {
    // Scaled by the frame's time, so the speed does not depend on the frame rate: a rate of 90
    // over 0.02 seconds turns by axis * 1.8.
    transform().rotate(axis * (world().clock().delta_time() * rate));
}

void SceneScreenshot::on_start() {
    if (auto* render = world().find_service<engine::RenderSystem>()) {
        // Only queues a request under the file name; the render system owns the list.
        render->capture_requests().emplace_back(kFile);
    }
}

void terrain::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    for (auto& tile : m_lists) {
        v(tile);
    }
    v(m_cam);
    v(m_unit);
}

void terrain::update() {
    const auto* input = world().find_service<engine::Input>();
    auto* physics = world().find_service<engine::PhysicsWorld>();
    engine::Camera* cam = m_cam.get();
    for (auto& ref : m_lists) {
        engine::SceneObject* tile = ref.get();
        if (!tile) {
            continue;
        }
        engine::Vec3 local = tile->transform().local_position();
        // A tile that has passed -40 jumps ahead by 120. Adding the distance instead of setting a
        // fixed z keeps the overshoot and so the spacing between tiles: -41 becomes 79.
        if (local.z < -40.0f) {
            local.z += 120.0f;
            tile->transform().set_local_position(local);
        }
        auto* box = tile->get_component<engine::BoxCollider>();
        if (!cam || !input || !physics || !box) {
            continue;
        }
        const engine::Ray ray = cam->screen_point_to_ray(input->mouse_position());
        // Takes all hits along the ray, so an object in front of the tile does not hide it, and
        // keeps only the point on this tile's own box. If several tiles are hit, the last one in
        // the list decides m_pos.
        for (const engine::RaycastHit& hit :
             physics->raycast_all(ray.origin, ray.direction, 1000.0f)) {
            if (hit.collider == box) {
                m_pos = hit.point;
            }
        }
    }
    if (input && input->mouse_button_held(0)) {
        if (!m_mouse_down) {
            // Measured once, when the button goes down, so the unit does not jump to the cursor.
            // With the pointer at x = 10 and the unit at 4 the offset is 6, and m_pos becomes 10 -
            // 6 = 4, the unit's own place. Without a unit the origin is used.
            m_start_pos = m_pos - (m_unit.get() ? m_unit.get()->transform().position()
                                                : engine::Vec3::zero());
            m_mouse_down = true;
        }
        m_pos = m_pos - m_start_pos;
    } else if (input && input->mouse_button_up(0)) {
        // Lets the next press measure a new offset.
        m_mouse_down = false;
    }
}

void test1::update() {
    if (const auto* input = world().find_service<engine::Input>()) {
        engine::Clock& clock = world().clock();
        // The keys act on release and are tested in turn, so if several are released in one frame
        // the last test decides.
        if (input->key_up("a")) {
            clock.set_time_scale(1.0f);
        }
        if (input->key_up("s")) {
            clock.set_time_scale(2.0f);
        }
        if (input->key_up("d")) {
            clock.set_time_scale(0.0f);
        }
    }
    const engine::Clock& clock = world().clock();
    // A step of zero would divide by zero below, so the plain time is used then. Otherwise the
    // time is rounded down to a whole step: 0.05 with a step of 0.02 gives 2 * 0.02 = 0.04.
    const float step = clock.fixed_delta_time();
    // The time of the fixed step the frame has reached.
    const float fixed_time = step > 0.0f ? std::floor(clock.time() / step) * step : clock.time();
    engine::DebugLog::info("在Update中执行");
    engine::DebugLog::info("time:" + std::to_string(clock.time()));
    engine::DebugLog::info("deltatime" + std::to_string(clock.delta_time()));
    engine::DebugLog::info("fixedtime:" + std::to_string(fixed_time));
    engine::DebugLog::info("fixedDeltatimetime:" + std::to_string(step));
}

const engine::MethodTable& test2::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("StartBombing", &test2::StartBombing);
        return t;
    }();
    return table;
}

void test2::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(m_lookat);
}

void test2::on_start() {
    if (auto* animator = get_component<engine::Animator>()) {
        animator->set_look_at_weight(1.0f);
    }
}

void test2::on_animator_look_at(engine::Animator& animator, int layer) {
    // Other layers are ignored, so the target and weights are set only for layer 0.
    if (layer != 0) {
        return;
    }
    if (engine::SceneObject* target = m_lookat.get()) {
        animator.set_look_at_position(target->transform().position());
    }
    // Set even without a target, and replaces the weight of 1 given in on_start.
    animator.set_look_at_weight(0.8f, 0.1f, 0.8f, 0.8f, 0.8f);
}

// The argument is unused; the method is reached by name through the table above.
void test2::StartBombing(const std::string&) {
    engine::DebugLog::info("10");
}

const engine::MethodTable& move_ui::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("press", &move_ui::press);
        t.add("release", &move_ui::release);
        return t;
    }();
    return table;
}

// Finds the movement by the button object's name, so renaming a button in the scene breaks the
// match. An unknown name or a null button leaves m_type as it was; a second press replaces the
// first.
void move_ui::press(engine::SceneObject* button) {
    if (!button) {
        return;
    }
    static constexpr struct {
        const char* name;
        MoveType type;
    } kinds[] = {{"front", mv_front},
                 {"back", mv_back},
                 {"left", mv_left},
                 {"right", mv_right},
                 {"+", mv_fd},
                 {"-", mv_sx},
                 {"left_rot", mv_left_rot},
                 {"right_rot", mv_right_rot},
                 {"up", mv_up},
                 {"down", mv_down}};
    for (const auto& kind : kinds) {
        if (button->name() == kind.name) {
            m_type = kind.type;
        }
    }
}

// Takes no button, so releasing any one of them clears the movement, even if another was pressed
// later.
void move_ui::release() {
    m_type = mv_null;
}

}  // namespace bulwark
