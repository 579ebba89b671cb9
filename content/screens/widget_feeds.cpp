/*
 * Passes values from one widget to another that animates them, and builds the states that make a
 * counter label swell. On each update a feed reads its source and writes to its target widget, and
 * does nothing while either reference is empty. The number feed also sets the counter's current
 * value when it must land at once.
 */
#include "content/screens/widget_feeds.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/parse.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "screens/widgets/value_anims.h"

namespace bulwark::content {

namespace {

constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseSwell = 0.3f;

class pulse_scale : public engine::StateBehaviour {
public:
    void on_state_update(engine::Animator& animator,
                         const engine::AnimatorStateInfo& state) override {
        // Held at 1 because past the end of the clip the sine would turn negative and shrink the
        // label.
        const float t = std::min(state.normalized_time, 1.0f);
        // Half a sine wave: scale 1 at the start, 1.3 at half time, 1 again at the end.
        const float s = 1.0f + kPulseSwell * std::sin(t * 3.14159265f);
        animator.transform().set_local_scale(engine::Vec3(s, s, 1.0f));
    }
    // The last update can fall short of the clip's end, so leaving the state restores the exact
    // size.
    void on_state_exit(engine::Animator& animator, const engine::AnimatorStateInfo&) override {
        animator.transform().set_local_scale(engine::Vec3::one());
    }
};

}  // namespace

void ui_num_feed::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_source);
    v(m_counter);
}

void ui_num_feed::update() {
    if (!m_source || !m_counter) {
        return;
    }
    // Text that does not parse as an integer leaves the counter's last target standing.
    const std::optional<int> number = parse_int(m_source->text());
    if (!number) {
        return;
    }
    ui_num_anim& counter = *m_counter;
    counter.m_target = static_cast<float>(*number);
    // For target 50, speed 2 and a 0.02 s frame the step is 0.5, so a counter at 49.6 lands on 50.
    const float step = world().clock().delta_time() * counter.m_target / counter.m_speed;
    // With a target of 0 the counter's step is 0 too: it could never get there.
    if (!m_started || step == 0.0f ||
        std::abs(counter.m_cur - counter.m_target) <= std::abs(step)) {
        counter.m_cur = counter.m_target;
        m_started = true;
    }
}

void ui_bar_feed::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_source);
    v(m_trail);
}

void ui_bar_feed::update() {
    if (m_source && m_trail) {
        m_trail->set_val(static_cast<double>(m_source->value()), 1.0);
    }
}

engine::AnimatorControllerPtr counter_pulse_states() {
    return engine::AnimatorControllerBuilder("counter")
        .clip("rest", 1.0f, engine::ClipWrap::loop)
        .clip("pulse", kPulseSeconds, engine::ClipWrap::once)
        .state("rest", "rest")
        .state(ui_num_anim::pulse_state, "pulse")
        .behaviour(ui_num_anim::pulse_state, [] { return std::make_unique<pulse_scale>(); })
        .transition(ui_num_anim::pulse_state, "rest")
        .exit_time(1.0f)
        .default_state("rest")
        .build();
}

}  // namespace bulwark::content
