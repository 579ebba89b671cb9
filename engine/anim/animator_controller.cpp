/*
 * Looks up an animator's states, parameters and clips by name, and builds that content through
 * chained calls. The builder appends to one shared controller without checking names, so states,
 * clips, parameters and transitions may refer to each other in any order; only the transition
 * modifiers need a transition before them. build() then resolves the names, drops or clears what
 * it cannot find, and hands the controller out. m_state_clips runs parallel to m_states, so a
 * state's clip is found by index without comparing strings.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

namespace {

// Searches in stored order, so among duplicate names the first one wins and the later ones are not
// reachable by name.
template <class T>
int index_by_name(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

int AnimatorController::state_index(std::string_view state) const {
    return index_by_name(m_states, state);
}

int AnimatorController::parameter_index(std::string_view parameter) const {
    return index_by_name(parameters, parameter);
}

// The result is borrowed: m_clips owns the clip, so the pointer is good only while something still
// holds that clip.
AnimationClip* AnimatorController::clip(std::string_view clip_name) const {
    for (const AnimationClipPtr& c : m_clips) {
        if (c && c->name() == clip_name) {
            return c.get();
        }
    }
    return nullptr;
}

// Reads the link that link_clips() stored. An index out of range gives null, including the -1 that
// state_index() returns for an unknown name.
AnimationClip* AnimatorController::state_clip(int state) const {
    if (state < 0 || state >= static_cast<int>(m_state_clips.size())) {
        return nullptr;
    }
    return m_state_clips[static_cast<std::size_t>(state)];
}

// A clip of zero length also counts as 1 second, so the result is above zero and can be divided
// by.
float AnimatorController::state_length(int state) const {
    const AnimationClip* c = state_clip(state);
    return c && c->length() > 0.0f ? c->length() : 1.0f;
}

bool AnimatorController::state_loops(int state) const {
    const AnimationClip* c = state_clip(state);
    return c && c->loop();
}

// A default name that matches no state falls back to index 0.
int AnimatorController::default_state_index() const {
    const int named = state_index(default_state);
    return named >= 0 ? named : (m_states.empty() ? -1 : 0);
}

// Pushes an entry for each state, null when there is no clip, so that entry i belongs to state i.
// The raw pointers survive growth of m_clips, since that moves only the shared pointers and not
// the clips.
void AnimatorController::link_clips() {
    m_state_clips.clear();
    for (const AnimatorState& state : m_states) {
        m_state_clips.push_back(state.clip.empty() ? nullptr : clip(state.clip));
    }
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name)
    : m_controller(std::make_shared<AnimatorController>()) {
    m_controller->name = std::move(name);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::clip(std::string name, float length,
                                                           ClipWrap wrap) {
    return clip(std::make_shared<AnimationClip>(std::move(name), length, wrap));
}

// A null clip is ignored. Relinking is needed here because a state added earlier may already name
// this clip.
AnimatorControllerBuilder& AnimatorControllerBuilder::clip(AnimationClipPtr clip) {
    if (clip) {
        m_controller->m_clips.push_back(std::move(clip));
        m_controller->link_clips();
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::state(std::string name, std::string clip,
                                                            float speed) {
    m_controller->m_states.push_back({std::move(name), std::move(clip), speed});
    m_controller->link_clips();
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::default_state(std::string name) {
    m_controller->default_state = std::move(name);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::float_parameter(std::string name,
                                                                      float value) {
    m_controller->parameters.push_back({std::move(name), ParameterType::float_value, value});
    return *this;
}

// The value is kept as a float, which holds whole numbers exactly up to 16777216; 16777217 would
// be stored as 16777216.
AnimatorControllerBuilder& AnimatorControllerBuilder::integer_parameter(std::string name,
                                                                        int value) {
    m_controller->parameters.push_back(
        {std::move(name), ParameterType::integer, static_cast<float>(value)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::bool_parameter(std::string name, bool value) {
    m_controller->parameters.push_back(
        {std::move(name), ParameterType::boolean, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::trigger_parameter(std::string name) {
    m_controller->parameters.push_back({std::move(name), ParameterType::trigger, 0.0f});
    return *this;
}

// Neither name is looked up until build(), so both states may be declared later.
AnimatorControllerBuilder& AnimatorControllerBuilder::transition(std::string from, std::string to,
                                                                 float duration) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.duration = duration;
    m_controller->transitions.push_back(std::move(t));
    return *this;
}

// `from` stays empty, and build() skips its check because from_any is set.
AnimatorControllerBuilder& AnimatorControllerBuilder::any_state_transition(std::string to,
                                                                           float duration) {
    AnimatorTransition t;
    t.from_any = true;
    t.to = std::move(to);
    t.duration = duration;
    m_controller->transitions.push_back(std::move(t));
    return *this;
}

// The pointer goes into a vector, so the next transition added may invalidate it; use it at once
// and do not keep it. On null the calling modifier does nothing and the chain goes on.
AnimatorTransition* AnimatorControllerBuilder::last_transition() {
    if (m_controller->transitions.empty()) {
        DebugLog::write("animator controller '" + m_controller->name +
                        "': transition modifier without a transition");
        return nullptr;
    }
    return &m_controller->transitions.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::when(std::string parameter,
                                                           ConditionMode mode, float threshold) {
    if (AnimatorTransition* t = last_transition()) {
        t->conditions.push_back({std::move(parameter), mode, threshold});
    }
    return *this;
}

// The flag is set apart from the value because exit_time is 1 by default, which alone would not
// show whether one was asked for.
AnimatorControllerBuilder& AnimatorControllerBuilder::exit_time(float normalized_time) {
    if (AnimatorTransition* t = last_transition()) {
        t->has_exit_time = true;
        t->exit_time = normalized_time;
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::duration(float seconds) {
    if (AnimatorTransition* t = last_transition()) {
        t->duration = seconds;
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::behaviour(
    std::string state, AnimatorController::BehaviourFactory make) {
    m_controller->behaviours.push_back({std::move(state), std::move(make)});
    return *this;
}

// The clip names of the states are settled first, then transitions and behaviours are filtered,
// and the links are made again last. The caller receives the builder's own controller, not a copy,
// so later calls on the same builder change it too.
AnimatorControllerPtr AnimatorControllerBuilder::build() {
    AnimatorController& c = *m_controller;
    const std::string where = "animator controller '" + c.name + "': ";
    for (AnimatorState& state : c.m_states) {
        // For example, state("Idle") with a clip named "Idle" has an empty clip name and a null
        // link until this line fills in the name.
        if (state.clip.empty() && c.clip(state.name)) {
            state.clip = state.name;
        } else if (!state.clip.empty() && !c.clip(state.clip)) {
            DebugLog::write(where + "state '" + state.name + "' names no clip '" + state.clip +
                            "'");
            // Cleared so that the state counts as having no clip. The fallback to a clip named
            // like the state is not tried for it in this pass.
            state.clip.clear();
        }
    }
    std::erase_if(c.transitions, [&](const AnimatorTransition& t) {
        const bool known_states =
            c.state_index(t.to) >= 0 && (t.from_any || c.state_index(t.from) >= 0);
        // A transition without conditions passes, as all_of is true for an empty range.
        const bool known_parameters = std::all_of(
            t.conditions.begin(), t.conditions.end(),
            [&](const auto& condition) { return c.parameter_index(condition.parameter) >= 0; });
        if (!known_states || !known_parameters) {
            DebugLog::write(where + "transition " + (t.from_any ? "(any)" : t.from) + " -> " +
                            t.to + " dropped: unknown state or parameter");
        }
        return !known_states || !known_parameters;
    });
    // A slot with an empty factory is dropped as well, so each remaining one can be called.
    std::erase_if(c.behaviours, [&](const AnimatorController::BehaviourSlot& slot) {
        const bool keep = slot.make && c.state_index(slot.state) >= 0;
        if (!keep) {
            DebugLog::write(where + "behaviour on unknown state '" + slot.state + "' dropped");
        }
        return !keep;
    });
    // The loop over the states may have changed their clip names since the last linking, so the
    // stored pointers would be out of date without this.
    c.link_clips();
    // Only logged: the name is kept, and default_state_index() falls back to the first state.
    if (!c.default_state.empty() && c.state_index(c.default_state) < 0) {
        DebugLog::write(where + "no default state '" + c.default_state + "'");
    }
    return m_controller;
}

}  // namespace engine
