#pragma once

#include <memory>

#include "engine/anim/locomotion_controller.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace bulwark {

class OrloJoystick;

// Walks a character by the keyboard axes, or by the stick while the keys are idle: a speed and
// a turn relative to the camera, handed to a locomotion controller on the character's animator.
class LocomotionPlayer : public engine::Component {
    BULWARK_COMPONENT(LocomotionPlayer)
public:
    LocomotionPlayer() = default;
    // A copy finds its own animator and controller.
    LocomotionPlayer(const LocomotionPlayer& other);

    engine::Ref<engine::Animator> animator;
    std::unique_ptr<engine::LocomotionController> locomotion;
    float speed = 0.0f;
    float direction = 0.0f;
    engine::Ref<OrloJoystick> joystick;

    // Sets speed (0..1) and direction (-1..1, halves of a turn; positive to the right) from the
    // input h, v seen from the camera.
    void Handle(const engine::Transform& character, const engine::Transform& camera, float h,
                float v);

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bulwark
