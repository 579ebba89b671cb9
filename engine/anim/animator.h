#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_behaviour.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// Where a character looks, recorded for the player's pose solver.
struct LookAtRequest {
    float weight = 0.0f;
    float body = 0.0f;
    float head = 1.0f;
    float eyes = 0.0f;
    float clamp = 0.5f;
    Vec3 position;
};

class Animator;

// Components beside an animator that implement this take part in its look-at pass: after each
// advance, once per layer (the controllers have one, layer 0), so that they can set the look-at
// position and weights the pose uses.
class AnimatorLookAtHandler {
public:
    virtual ~AnimatorLookAtHandler() = default;
    virtual void on_animator_look_at(Animator& animator, int layer) = 0;
};

// Plays a controller's states on its object: parameters by name, transitions, cross-fades,
// clip events and state behaviours. One layer (0). No root motion: the animation never moves
// the object.
//
// AnimationSystem advances it in the animation phase by the scaled frame time (the unscaled one
// in unscaled_time mode) times `speed`. Enabling it (also re-activating its object) starts the
// default state from its beginning with every parameter at its default.
//
// Numbers convert between float and integer parameters (set_float(8) on an integer parameter
// stores 8); other mismatches and unknown names are logged once per name and ignored.
//
// Calls from game code that change the state (play, cross_fade) take effect at once; the
// state hooks they cause run in the next animation step.
class Animator : public Component {
    BULWARK_COMPONENT(Animator)
public:
    enum class UpdateMode { normal, unscaled_time };
    static constexpr float keep_time = std::numeric_limits<float>::quiet_NaN();

    float speed = 1.0f;
    UpdateMode update_mode = UpdateMode::normal;

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);
    // A copy uses the same controller with fresh state and its own behaviours.
    Animator(const Animator& other);

    const AnimatorControllerPtr& controller() const { return m_controller; }
    void set_controller(AnimatorControllerPtr controller);

    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool get_trigger(std::string_view name) const;

    // Switches to the state at once. Without a normalised time, playing the state that is
    // already current does nothing; with one, the state (re)starts there. Layer -1 or 0.
    void play(std::string_view state, int layer = -1, float normalized_time = keep_time);
    // Blends into the state over duration seconds (at once for 0 or less). Fading to the
    // current state (or to the one already being faded to) does nothing.
    void cross_fade(std::string_view state, float duration, int layer = -1,
                    float normalized_time = keep_time);

    // Empty without a controller or states.
    std::string current_state_name() const;
    // The same name without a copy, for callers that read it every frame; it lasts while the
    // controller does.
    std::string_view current_state_view() const;
    int current_state_hash() const;
    float normalized_time() const;
    AnimatorStateInfo current_state_info() const;
    bool is_in_transition() const { return m_next.state >= 0; }
    // The destination of the running transition; empty when none.
    std::string next_state_name() const;
    AnimatorStateInfo next_state_info() const;

    // 0 when the controller has no clip of that name.
    float clip_length(std::string_view clip) const;
    // Adds an event to the controller's clip, so every animator sharing it sees it.
    bool add_event(std::string_view clip, float time, std::string operation, std::string text = {});

    void set_look_at_weight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f,
                            float clamp = 0.5f);
    void set_look_at_position(Vec3 position) { m_look_at.position = position; }
    const LookAtRequest& look_at() const { return m_look_at; }

    // This animator's instance of a behaviour class, or null.
    template <class T>
    T* get_behaviour() const;

    // A stable 32-bit hash of a state name (FNV-1a over its bytes).
    static int string_to_hash(std::string_view name);

    // One animation step of dt seconds (AnimationSystem calls it).
    void advance(float dt);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    struct Playhead {
        int state = -1;
        float time = 0.0f;  // seconds of the state's clip, not wrapped
        bool fresh = true;  // nothing crossed yet: events at the start time still fire
        bool entered = false;
    };
    struct Behaviour {
        int state;
        std::unique_ptr<StateBehaviour> instance;
    };

    void bind_behaviours();
    bool has_look_at_handlers();
    void run_look_at_pass();
    void reset();
    enum class Kind { number, boolean, trigger };
    int parameter(std::string_view name, Kind kind) const;
    void report(std::string_view problem, std::string_view name) const;
    int find_state(std::string_view state, int layer) const;
    Playhead start(int state, float normalized_time) const;
    void leave(Playhead& playhead);
    float normalized(const Playhead& playhead) const;
    AnimatorStateInfo info(const Playhead& playhead) const;
    void run_hooks_for_changes();
    void call_hooks(const Playhead& playhead,
                    void (StateBehaviour::*hook)(Animator&, const AnimatorStateInfo&));
    void move(Playhead& playhead, float delta, std::vector<AnimationEvent>& events);
    void evaluate_transitions(float before, float after);
    bool conditions_hold(const AnimatorTransition& transition) const;
    bool exit_time_reached(const AnimatorTransition& transition, float before, float after) const;
    void begin_transition(const AnimatorTransition& transition);
    void fade_to(int state, float duration, float normalized_time);
    void finish_transition();

    // What every step reads comes first, so that it spans as few cache lines as it can.
    AnimatorControllerPtr m_controller;
    Playhead m_current;
    Playhead m_next;
    float m_fade_duration = 0.0f;
    float m_fade_elapsed = 0.0f;
    // The object's count of component changes when it was last searched for look-at handlers.
    std::uint64_t m_handlers_version = ~std::uint64_t{0};
    bool m_has_handlers = false;
    std::vector<Behaviour> m_behaviours;
    // States left since the last hooks ran, whose on_state_exit is still due.
    std::vector<std::pair<int, AnimatorStateInfo>> m_exits_due;
    std::vector<float> m_values;
    std::vector<std::pair<int, AnimatorStateInfo>> m_exits_running;
    LookAtRequest m_look_at;
    mutable std::vector<std::string> m_reported;
};

template <class T>
T* Animator::get_behaviour() const {
    for (const Behaviour& b : m_behaviours) {
        if (auto* found = dynamic_cast<T*>(b.instance.get())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
