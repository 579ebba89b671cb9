#pragma once

#include <string>

namespace engine {

class Animator;

// What a hook learns about the state it runs for.
struct AnimatorStateInfo {
    std::string name;
    int hash = 0;
    // Time in state lengths since the state began: 2.5 is halfway through its third loop.
    // A state that does not loop keeps counting past 1 while it holds its last pose.
    float normalized_time = 0.0f;
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = false;
};

// Game code hooked onto a state of a controller. Each animator makes its own instances, so a
// behaviour may keep per-animator fields. Within an animation step: on_state_enter when the
// state begins (also as a transition's destination), on_state_update every step the state
// plays (both states during a transition) except the step that leaves it, and on_state_exit
// once it has been left. A state that is left before any step ran for it gets none of them.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void on_state_enter(Animator&, const AnimatorStateInfo&) {}
    virtual void on_state_update(Animator&, const AnimatorStateInfo&) {}
    virtual void on_state_exit(Animator&, const AnimatorStateInfo&) {}
};

}  // namespace engine
