#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_behaviour.h"

namespace engine {

enum class ParameterType { float_value, integer, boolean, trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::float_value;
    // The default: the number for float and integer parameters, non-zero for true otherwise.
    float default_value = 0.0f;
};

enum class ConditionMode { greater, less, equals, is_true, is_false, trigger };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::is_true;
    float threshold = 0.0f;
};

// From a state (or from any state) to another when every condition holds, and, with an exit
// time, once the source state's normalised time has reached exit_time (for a looping state
// and an exit time below 1: in each loop, from that fraction on). Over `duration` seconds.
struct AnimatorTransition {
    std::string from;  // empty with from_any
    bool from_any = false;
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1.0f;
    float duration = 0.0f;
};

// A state plays its clip (looping as the clip does) at `speed`. A state without a clip lasts
// 1 second and does not loop.
struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

// The content of an animator: states, parameters, transitions, clips and per-state behaviours.
// Shared by every animator that uses it; clips are shared with it.
//
// States and clips are only read once made (the builder alone adds them): each state's clip is
// found by name as the builder adds states and clips, not on each of the animators' frames.
class AnimatorController {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;
    struct BehaviourSlot {
        std::string state;
        BehaviourFactory make;
    };

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::vector<BehaviourSlot> behaviours;
    std::string default_state;

    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimationClipPtr>& clips() const { return m_clips; }

    // -1 when absent.
    int state_index(std::string_view state) const;
    int parameter_index(std::string_view parameter) const;
    AnimationClip* clip(std::string_view clip_name) const;
    // The clip a state plays, or null.
    AnimationClip* state_clip(int state) const;
    // The state's clip length, 1 without a clip.
    float state_length(int state) const;
    bool state_loops(int state) const;
    // The default state, else the first; -1 without states.
    int default_state_index() const;

private:
    friend class AnimatorControllerBuilder;

    // Finds each state's clip again: after any change to the states or the clips.
    void link_clips();

    std::vector<AnimatorState> m_states;
    std::vector<AnimationClipPtr> m_clips;
    // By state index: the clip its name finds, or null.
    std::vector<AnimationClip*> m_state_clips;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

// Declares a controller in code:
//   AnimatorControllerBuilder("zombie")
//       .clip("run", 1.0f, ClipWrap::loop).state("Z_Run", "run")
//       .float_parameter("Speed_f").trigger_parameter("die")
//       .any_state_transition("Death_01").when("die", ConditionMode::trigger)
//       .build();
// Modifiers (when, exit_time, duration) apply to the transition added last. build() checks the
// names: a transition naming a missing state or parameter is dropped and logged, as is a state
// naming a missing clip (it then plays without one).
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name = {});

    AnimatorControllerBuilder& clip(std::string name, float length, ClipWrap wrap);
    AnimatorControllerBuilder& clip(AnimationClipPtr clip);
    // Without a clip name, the clip named like the state when there is one.
    AnimatorControllerBuilder& state(std::string name, std::string clip = {}, float speed = 1.0f);
    AnimatorControllerBuilder& default_state(std::string name);
    AnimatorControllerBuilder& float_parameter(std::string name, float value = 0.0f);
    AnimatorControllerBuilder& integer_parameter(std::string name, int value = 0);
    AnimatorControllerBuilder& bool_parameter(std::string name, bool value = false);
    AnimatorControllerBuilder& trigger_parameter(std::string name);
    AnimatorControllerBuilder& transition(std::string from, std::string to, float duration = 0.0f);
    AnimatorControllerBuilder& any_state_transition(std::string to, float duration = 0.0f);
    AnimatorControllerBuilder& when(std::string parameter, ConditionMode mode,
                                    float threshold = 0.0f);
    AnimatorControllerBuilder& exit_time(float normalized_time);
    AnimatorControllerBuilder& duration(float seconds);
    AnimatorControllerBuilder& behaviour(std::string state,
                                         AnimatorController::BehaviourFactory make);
    template <class T>
    AnimatorControllerBuilder& behaviour(std::string state) {
        return behaviour(std::move(state), [] { return std::make_unique<T>(); });
    }

    AnimatorControllerPtr build();

private:
    AnimatorTransition* last_transition();

    AnimatorControllerPtr m_controller;
};

}  // namespace engine
