/*
 * Turns two-axis input into a speed and a signed turn and feeds them to a locomotion controller
 * each frame. on_start() looks for an animator on the object and its children and builds the
 * controller on it. Until both exist, along with a main camera, update() does nothing.
 */
#include "samples/locomotion/locomotion_player.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/locomotion/orlo_joystick.h"

namespace bulwark {

// The controller is tied to the source's animator and owned by a unique_ptr, so neither is copied.
// on_start() has to run on the copy before it can move.
LocomotionPlayer::LocomotionPlayer(const LocomotionPlayer& other)
    : Component(other), speed(other.speed), direction(other.direction), joystick(other.joystick) {}

void LocomotionPlayer::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(animator);
    v(joystick);
}

void LocomotionPlayer::on_start() {
    animator = object().get_component_in_children<engine::Animator>();
    if (engine::Animator* a = animator.get()) {
        locomotion = std::make_unique<engine::LocomotionController>(*a);
    }
}

void LocomotionPlayer::update() {
    engine::Camera* cam = engine::Camera::main(world());
    if (!animator.get() || !locomotion || !cam) {
        return;
    }
    const auto* input = world().find_service<engine::Input>();
    float h = input ? input->axis("Horizontal") : 0.0f;
    float v = input ? input->axis("Vertical") : 0.0f;
    if (h == 0.0f && v == 0.0f) {
        if (const OrloJoystick* stick = joystick.get()) {
            h = stick->position.x;
            v = stick->position.y;
        }
    }
    Handle(transform(), cam->transform(), h, v);
    // Full speed becomes 6, and a direction of 0.5 becomes 90 degrees.
    locomotion->drive(speed * 6.0f, direction * 180.0f, world().clock().delta_time());
}

void LocomotionPlayer::Handle(const engine::Transform& character, const engine::Transform& camera,
                              float h, float v) {
    engine::Vec3 camera_forward = camera.forward();
    camera_forward.y = 0.0f;
    // A camera looking straight down has no forward on the ground: take the world's.
    const engine::Quat turn =
        camera_forward.sqr_magnitude() > 1e-8f
            ? engine::Quat::from_to_rotation(engine::Vec3::forward(), camera_forward.normalized())
            : engine::Quat::identity();
    const engine::Vec3 wanted = turn * engine::Vec3(h, 0.0f, v);
    // Two keys at once give a length of about 1.41, which the clamp brings back to 1.
    speed = std::clamp(engine::Vec2(h, v).magnitude(), 0.0f, 1.0f);
    if (speed > 0.01f) {
        const engine::Vec3 forward = character.forward();
        const float angle = engine::Vec3::angle(forward, wanted) / 180.0f;
        // The angle has no sign, so the cross product's y supplies it: a quarter turn to the right
        // gives 0.5, to the left -0.5.
        direction = engine::Vec3::cross(forward, wanted).y < 0.0f ? -angle : angle;
    } else {
        direction = 0.0f;
    }
}

}  // namespace bulwark
