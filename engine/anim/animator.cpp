/*
 * Runs a state machine over two playheads: the playing state, and the incoming one while a fade
 * lasts. Game code sets parameters or asks for a state, which moves the playheads at once but only
 * queues the hooks. The advance method then runs due hooks, moves the playheads while collecting
 * clip events, finishes a fade or looks for a transition, runs hooks again, and last sends the
 * events and calls the look-at handlers. Parameter values sit in a list parallel to the
 * controller's parameters, and states are handled by index, with -1 for none.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/animation_system.h"
#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {

Animator::Animator(AnimatorControllerPtr controller) {
    set_controller(std::move(controller));
}

// Parameter values, playheads and look-at settings are not taken over: set_controller builds them
// afresh, with new behaviour instances.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), update_mode(other.update_mode) {
    set_controller(other.m_controller);
}

// States of the old controller get no exit hooks, since their behaviours are replaced and reset
// drops the queued exits.
void Animator::set_controller(AnimatorControllerPtr controller) {
    m_controller = std::move(controller);
    bind_behaviours();
    reset();
}

void Animator::bind_behaviours() {
    m_behaviours.clear();
    if (!m_controller) {
        return;
    }
    for (const auto& slot : m_controller->behaviours) {
        // The state name is resolved to its index here, once, so that call_hooks only compares
        // integers in each step.
        m_behaviours.push_back({m_controller->state_index(slot.state), slot.make()});
    }
}

// Starts over without calling hooks: queued exits are dropped, and the default state's enter hook
// waits for the next advance. One value is pushed per controller parameter, which keeps m_values
// aligned with the parameter indices.
void Animator::reset() {
    m_values.clear();
    m_current = {};
    m_next = {};
    m_exits_due.clear();
    // A change of state leaves at most the playing and the incoming state: room for both from
    // the start, so that an animator's first change (a counter's first pulse well into a
    // level) allocates nothing.
    m_exits_due.reserve(2);
    m_exits_running.reserve(2);
    m_fade_duration = 0.0f;
    m_fade_elapsed = 0.0f;
    if (!m_controller) {
        return;
    }
    for (const AnimatorParameter& p : m_controller->parameters) {
        // A trigger starts unset whatever its default value says.
        m_values.push_back(p.type == ParameterType::trigger ? 0.0f : p.default_value);
    }
    m_current = start(m_controller->default_state_index(), 0.0f);
}

// ---- parameters ---------------------------------------------------------------------------

void Animator::report(std::string_view problem, std::string_view name) const {
    // The key joins problem and name, so one name can be logged once as unknown and once more as
    // having another type. The list belongs to this animator; another one logs the same problem
    // again.
    std::string key = std::string(problem) + ": " + std::string(name);
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) {
        return;
    }
    DebugLog::write("animator: " + key);
    m_reported.push_back(std::move(key));
}

// Turns a name into an index valid for both the controller's parameters and m_values. It gives -1
// for an unknown name or a type that does not fit, so callers must check before indexing.
int Animator::parameter(std::string_view name, Kind kind) const {
    const int index = m_controller ? m_controller->parameter_index(name) : -1;
    if (index < 0) {
        report("no parameter", name);
        return -1;
    }
    const ParameterType type = m_controller->parameters[static_cast<std::size_t>(index)].type;
    const bool fits = kind == Kind::number
                          ? (type == ParameterType::float_value || type == ParameterType::integer)
                      : kind == Kind::boolean ? type == ParameterType::boolean
                                              : type == ParameterType::trigger;
    if (!fits) {
        report("parameter of another type", name);
        return -1;
    }
    return index;
}

void Animator::set_float(std::string_view name, float value) {
    const int i = parameter(name, Kind::number);
    if (i >= 0) {
        const bool integer =
            m_controller->parameters[static_cast<std::size_t>(i)].type == ParameterType::integer;
        // Truncation goes towards zero: 2.7 is stored as 2 and -2.7 as -2.
        m_values[static_cast<std::size_t>(i)] = integer ? std::trunc(value) : value;
    }
}

float Animator::get_float(std::string_view name) const {
    const int i = parameter(name, Kind::number);
    return i >= 0 ? m_values[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::set_integer(std::string_view name, int value) {
    const int i = parameter(name, Kind::number);
    if (i >= 0) {
        // All values are kept as floats, so integers are exact only up to 16777216 in size;
        // 16777217 reads back as 16777216.
        m_values[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
}

int Animator::get_integer(std::string_view name) const {
    return static_cast<int>(get_float(name));
}

void Animator::set_bool(std::string_view name, bool value) {
    const int i = parameter(name, Kind::boolean);
    if (i >= 0) {
        m_values[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

bool Animator::get_bool(std::string_view name) const {
    const int i = parameter(name, Kind::boolean);
    return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::set_trigger(std::string_view name) {
    const int i = parameter(name, Kind::trigger);
    if (i >= 0) {
        m_values[static_cast<std::size_t>(i)] = 1.0f;
    }
}

void Animator::reset_trigger(std::string_view name) {
    const int i = parameter(name, Kind::trigger);
    if (i >= 0) {
        m_values[static_cast<std::size_t>(i)] = 0.0f;
    }
}

bool Animator::get_trigger(std::string_view name) const {
    const int i = parameter(name, Kind::trigger);
    return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0.0f;
}

// ---- states -------------------------------------------------------------------------------

int Animator::find_state(std::string_view state, int layer) const {
    // Both -1 and 0 mean the single layer; another number is reported and treated like an unknown
    // state.
    if (layer != -1 && layer != 0) {
        report("no layer", std::to_string(layer));
        return -1;
    }
    const int index = m_controller ? m_controller->state_index(state) : -1;
    if (index < 0) {
        report("no state", state);
    }
    return index;
}

// Converts a normalised time to seconds of the state: 1.5 in a state 2 seconds long starts at 3.
// NaN, the keep_time default, starts at 0. The new playhead is fresh and not entered, so events at
// its start time and its enter hook are still to come.
Animator::Playhead Animator::start(int state, float normalized_time) const {
    Playhead playhead;
    playhead.state = state;
    if (state >= 0) {
        const float at = std::isnan(normalized_time) ? 0.0f : normalized_time;
        playhead.time = at * m_controller->state_length(state);
    }
    return playhead;
}

void Animator::leave(Playhead& playhead) {
    // An exit is queued only if the enter hooks were due and handled, so a state left before its
    // first step gets neither. The info is taken now because the playhead is cleared next.
    if (playhead.state >= 0 && playhead.entered) {
        m_exits_due.emplace_back(playhead.state, info(playhead));
    }
    playhead = {};
}

void Animator::play(std::string_view state, int layer, float normalized_time) {
    const int index = find_state(state, layer);
    if (index < 0) {
        return;
    }
    // Asking for the current state without a time only cancels a running fade; the state plays on
    // from where it is.
    if (std::isnan(normalized_time) && index == m_current.state) {
        leave(m_next);
        return;
    }
    leave(m_next);
    leave(m_current);
    m_current = start(index, normalized_time);
}

void Animator::cross_fade(std::string_view state, float duration, int layer,
                          float normalized_time) {
    const int index = find_state(state, layer);
    if (index < 0) {
        return;
    }
    // During a fade the destination is what counts, so fading back to the state being left is a
    // real change and goes ahead.
    const bool same = is_in_transition() ? index == m_next.state : index == m_current.state;
    if (same && std::isnan(normalized_time)) {
        return;
    }
    fade_to(index, duration, normalized_time);
}

void Animator::fade_to(int state, float duration, float normalized_time) {
    // Only two playheads exist, so a fade that interrupts another drops the oldest state: during A
    // to B, a fade to C leaves A, makes B current and brings C in.
    if (is_in_transition()) {
        leave(m_current);
        m_current = std::exchange(m_next, {});
    }
    if (duration <= 0.0f) {
        leave(m_current);
        m_current = start(state, normalized_time);
        return;
    }
    m_next = start(state, normalized_time);
    m_fade_duration = duration;
    m_fade_elapsed = 0.0f;
}

// The incoming playhead is moved over whole, with its time and its entered flag, so the state
// plays on and is not entered twice. Emptying m_next is what ends the transition.
void Animator::finish_transition() {
    leave(m_current);
    m_current = std::exchange(m_next, {});
}

// The result is not wrapped: 2.5 means halfway through the third pass of a looping state.
float Animator::normalized(const Playhead& playhead) const {
    return playhead.state >= 0 ? playhead.time / m_controller->state_length(playhead.state) : 0.0f;
}

AnimatorStateInfo Animator::info(const Playhead& playhead) const {
    AnimatorStateInfo out;
    if (playhead.state < 0 || !m_controller) {
        return out;
    }
    const AnimatorState& state = m_controller->states()[static_cast<std::size_t>(playhead.state)];
    out.name = state.name;
    out.hash = string_to_hash(state.name);
    out.normalized_time = normalized(playhead);
    out.length = m_controller->state_length(playhead.state);
    out.speed = state.speed;
    out.loop = m_controller->state_loops(playhead.state);
    return out;
}

std::string Animator::current_state_name() const {
    return std::string(current_state_view());
}
std::string_view Animator::current_state_view() const {
    if (m_current.state < 0 || !m_controller) {
        return {};
    }
    return m_controller->states()[static_cast<std::size_t>(m_current.state)].name;
}
int Animator::current_state_hash() const {
    return info(m_current).hash;
}
float Animator::normalized_time() const {
    return normalized(m_current);
}
AnimatorStateInfo Animator::current_state_info() const {
    return info(m_current);
}
std::string Animator::next_state_name() const {
    return info(m_next).name;
}
AnimatorStateInfo Animator::next_state_info() const {
    return info(m_next);
}

float Animator::clip_length(std::string_view clip) const {
    const AnimationClip* c = m_controller ? m_controller->clip(clip) : nullptr;
    return c ? c->length() : 0.0f;
}

bool Animator::add_event(std::string_view clip, float time, std::string operation,
                         std::string text) {
    AnimationClip* c = m_controller ? m_controller->clip(clip) : nullptr;
    if (!c) {
        report("no clip", clip);
        return false;
    }
    c->add_event(time, std::move(operation), std::move(text));
    return true;
}

void Animator::set_look_at_weight(float weight, float body, float head, float eyes, float clamp) {
    m_look_at.weight = weight;
    m_look_at.body = body;
    m_look_at.head = head;
    m_look_at.eyes = eyes;
    m_look_at.clamp = clamp;
}

int Animator::string_to_hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// ---- the step -----------------------------------------------------------------------------

void Animator::call_hooks(const Playhead& playhead,
                          void (StateBehaviour::*hook)(Animator&, const AnimatorStateInfo&)) {
    const int state = playhead.state;
    // Most states have no behaviour: their info (a copy of the name among it) is made only for
    // a state that has one.
    const auto has_behaviour = [state](const Behaviour& b) { return b.state == state; };
    if (std::none_of(m_behaviours.begin(), m_behaviours.end(), has_behaviour)) {
        return;
    }
    // Taken once before the hooks run, so each behaviour of the state sees the same info even if
    // an earlier hook changes the state.
    const AnimatorStateInfo state_info = info(playhead);
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        if (m_behaviours[i].state != state) {
            continue;
        }
        StateBehaviour* behaviour = m_behaviours[i].instance.get();
        guarded([&] { return "state behaviour of " + state_info.name; },
                [&] { (behaviour->*hook)(*this, state_info); });
    }
}

void Animator::run_hooks_for_changes() {
    // The hooks may leave states again; those exits wait in the emptied list for the next
    // round. Swapping with a kept list lets both keep their storage; most steps leave no
    // state, and the kept list is not read then.
    if (!m_exits_due.empty()) {
        m_exits_running.swap(m_exits_due);
        for (const auto& [state, state_info] : m_exits_running) {
            Playhead left;
            left.state = state;
            // The time is rebuilt from the stored info so that call_hooks reports the position at
            // which the state was left: 0.5 of a length of 2 gives 1 second, which normalises to
            // 0.5 again.
            left.time = state_info.normalized_time * state_info.length;
            call_hooks(left, &StateBehaviour::on_state_exit);
        }
        m_exits_running.clear();
    }
    for (Playhead* playhead : {&m_current, &m_next}) {
        if (playhead->state >= 0 && !playhead->entered) {
            // Set before the hooks run: if an enter hook leaves this state, the leave method must
            // see it as entered and queue its exit. A state that such a hook puts in m_current is
            // entered in the next round, as the loop has already passed that playhead.
            playhead->entered = true;
            call_hooks(*playhead, &StateBehaviour::on_state_enter);
        }
    }
}

// Only collects the events passed; advance sends them once the state changes are done. Events of
// one step are appended, so those of the current state come before those of the incoming one.
void Animator::move(Playhead& playhead, float delta, std::vector<AnimationEvent>& events) {
    if (playhead.state < 0) {
        return;
    }
    const float step =
        delta * m_controller->states()[static_cast<std::size_t>(playhead.state)].speed;
    // Playheads never run backwards. A step of 0 also leaves the fresh flag set, so an event at
    // the start time still fires once time moves on.
    if (step <= 0.0f) {
        return;
    }
    // Most clips have no events: their crossing is not looked for.
    const AnimationClip* clip = m_controller->state_clip(playhead.state);
    if (clip && !clip->events().empty()) {
        // The fresh flag includes the start time in the first move only. Later moves exclude it,
        // as the move before has already covered that point, and an event there would fire twice.
        auto crossed = clip->events_crossed(playhead.time, playhead.time + step, playhead.fresh);
        events.insert(events.end(), crossed.begin(), crossed.end());
    }
    playhead.time += step;
    playhead.fresh = false;
}

// All conditions must hold, and a transition without conditions passes. An unknown parameter reads
// as 0, so is_false holds for it and is_true does not.
bool Animator::conditions_hold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& c : transition.conditions) {
        const int i = m_controller->parameter_index(c.parameter);
        const float v = i >= 0 ? m_values[static_cast<std::size_t>(i)] : 0.0f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::greater:
                holds = v > c.threshold;
                break;
            case ConditionMode::less:
                holds = v < c.threshold;
                break;
            case ConditionMode::equals:
                holds = v == c.threshold;
                break;
            case ConditionMode::is_true:
            case ConditionMode::trigger:
                holds = v != 0.0f;
                break;
            case ConditionMode::is_false:
                holds = v == 0.0f;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::exit_time_reached(const AnimatorTransition& transition, float before,
                                 float after) const {
    const float exit = transition.exit_time;
    if (m_controller->state_loops(m_current.state) && exit < 1.0f) {
        // Catches an exit time passed within a step that also wraps. With exit 0.75, a step from
        // 0.7 to 1.1 gives floor(0.35) = 0 against floor(-0.05) = -1, so it counts although the
        // new loop is only at 0.1.
        const bool crossed = std::floor(after - exit) > std::floor(before - exit);
        // The second test keeps the transition open for the rest of the loop, so conditions that
        // come true at 0.9 still count for an exit time of 0.75.
        return crossed || after - std::floor(after) >= exit;
    }
    // Here the unwrapped time is compared, so an exit time of 2 on a looping state means two full
    // passes, and it stays reached from then on.
    return after >= exit;
}

// Triggers are used up only when their transition is taken; until then they stay set across steps.
// The index needs no check, because conditions_hold has just read a non-zero value through it.
void Animator::begin_transition(const AnimatorTransition& transition) {
    for (const TransitionCondition& c : transition.conditions) {
        if (c.mode == ConditionMode::trigger) {
            m_values[static_cast<std::size_t>(m_controller->parameter_index(c.parameter))] = 0.0f;
        }
    }
    // The explicit time 0 and the direct call to fade_to skip cross_fade's check for the same
    // state, so a transition from a state to itself restarts it.
    fade_to(m_controller->state_index(transition.to), transition.duration, 0.0f);
}

void Animator::evaluate_transitions(float before, float after) {
    const std::string& current =
        m_controller->states()[static_cast<std::size_t>(m_current.state)].name;
    // Transitions from any state are checked first.
    for (bool from_any : {true, false}) {
        for (const AnimatorTransition& t : m_controller->transitions) {
            // A transition from any state is skipped when it leads to the current one; otherwise
            // it would restart that state in each step in which its conditions hold.
            if (t.from_any != from_any || (from_any ? t.to == current : t.from != current)) {
                continue;
            }
            if (t.has_exit_time && !exit_time_reached(t, before, after)) {
                continue;
            }
            if (conditions_hold(t)) {
                begin_transition(t);
                // The first match in list order wins, and at most one transition starts per step.
                return;
            }
        }
    }
}

void Animator::advance(float dt) {
    if (!m_controller || m_current.state < 0) {
        return;
    }
    const float delta = dt * speed;
    // Settles changes made since the last step, among them the first entry after reset, so that a
    // state's enter hooks come before its playhead moves.
    run_hooks_for_changes();
    std::vector<AnimationEvent> events;
    // While a fade runs no transitions are evaluated; only play, cross_fade or a reset can
    // interrupt it. The fade time is scaled by speed too: a fade of 0.25 with steps of 0.1 ends in
    // the third step, at 0.3.
    if (is_in_transition()) {
        move(m_current, delta, events);
        move(m_next, delta, events);
        m_fade_elapsed += delta;
        if (m_fade_elapsed >= m_fade_duration) {
            finish_transition();
        }
    } else {
        // Only the transitions read where the step began and ended.
        const float before = normalized(m_current);
        move(m_current, delta, events);
        evaluate_transitions(before, normalized(m_current));
    }
    // Runs the hooks for what this step changed, so a state reached by a transition gets its enter
    // and its first update in the same step.
    run_hooks_for_changes();
    call_hooks(m_current, &StateBehaviour::on_state_update);
    if (is_in_transition()) {
        call_hooks(m_next, &StateBehaviour::on_state_update);
    }
    // Sent after the hooks, from a local list, so a handler that changes the state does not affect
    // which events of this step go out.
    for (const AnimationEvent& event : events) {
        object().send_message(event.operation, CallArg{event.text});
    }
    run_look_at_pass();
}

bool Animator::has_look_at_handlers() {
    // The search is a cross cast over every component, and most objects have no handler: it
    // runs again only when the object's components change.
    const std::uint64_t version = object().component_version();
    if (version != m_handlers_version) {
        m_handlers_version = version;
        const auto& components = object().components();
        m_has_handlers = std::any_of(components.begin(), components.end(), [](const auto& c) {
            return dynamic_cast<AnimatorLookAtHandler*>(c.get()) != nullptr;
        });
    }
    return m_has_handlers;
}

void Animator::run_look_at_pass() {
    if (!has_look_at_handlers()) {
        return;
    }
    // The handlers are gathered before the first call because a handler may add or remove
    // components, which would disturb a loop over the object's own list. Each is then checked
    // again just before its turn, as an earlier one may have disabled it.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object().components()) {
        if (dynamic_cast<AnimatorLookAtHandler*>(c.get())) {
            handlers.emplace_back(c.get());
        }
    }
    for (auto& ref : handlers) {
        if (Component* c = ref.get(); c && c->is_active_and_enabled()) {
            dynamic_cast<AnimatorLookAtHandler*>(c)->on_animator_look_at(*this, 0);
        }
    }
}

// The state is reset even without an animation system in the world; the animator is then ready but
// not registered with one here.
void Animator::on_enable() {
    reset();
    if (auto* system = world().find_service<AnimationSystem>()) {
        system->add(*this);
    }
}

void Animator::on_disable() {
    // Looked up again rather than remembered, as the system may have withdrawn its service since
    // this animator was enabled.
    if (auto* system = world().find_service<AnimationSystem>()) {
        system->remove(*this);
    }
}

}  // namespace engine
