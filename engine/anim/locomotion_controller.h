#pragma once

#include <string>

#include "engine/scene/ref.h"

namespace engine {

class Animator;

// Drives a character's animator from a speed and a turning direction: each call eases the
// animator's float parameters toward the values given (speed over speed_damp seconds,
// direction over direction_damp seconds), so that blend trees and transitions that read them
// move smoothly. The animator's controller decides what the values look like.
class LocomotionController {
public:
    static constexpr const char* speed_parameter = "Speed";
    static constexpr const char* direction_parameter = "Direction";

    explicit LocomotionController(Animator& animator, float speed_damp = 0.1f,
                                  float direction_damp = 0.25f);

    // Speed in units a second, direction in degrees (negative to the left). Non-finite values
    // count as 0. Nothing happens once the animator is gone.
    void drive(float speed, float direction, float dt);

    // What the animator holds now.
    float speed() const { return m_speed; }
    float direction() const { return m_direction; }
    // What the last call asked for.
    float wanted_speed() const { return m_wanted_speed; }
    float wanted_direction() const { return m_wanted_direction; }

private:
    Ref<Animator> m_animator;
    float m_speed_damp;
    float m_direction_damp;
    float m_speed = 0.0f;
    float m_direction = 0.0f;
    float m_wanted_speed = 0.0f;
    float m_wanted_direction = 0.0f;
};

}  // namespace engine
