#pragma once

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class UiLabel;
class UiProgressBar;
}  // namespace engine

namespace bulwark {
class ui_bar_anim;
class ui_num_anim;
}  // namespace bulwark

namespace bulwark::content {

// Hands the number a screen writes into a hidden label to a counter that counts to it. The
// counter starts on the first number it is given; a change it cannot step to (one smaller than
// a step, or to 0, where its step is 0) shows at once.
class ui_num_feed : public engine::Component {
    BULWARK_COMPONENT(ui_num_feed)

public:
    engine::Ref<engine::UiLabel> m_source;
    engine::Ref<ui_num_anim> m_counter;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;

private:
    bool m_started = false;
};

// Hands the value of a bar to an easing bar behind it, which follows it down (or up) at its
// own pace.
class ui_bar_feed : public engine::Component {
    BULWARK_COMPONENT(ui_bar_feed)

public:
    engine::Ref<engine::UiProgressBar> m_source;
    engine::Ref<ui_bar_anim> m_trail;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

// The counter label's states: at rest, and the pulse its counter plays on arrival, which
// swells the label and brings it back to its size.
engine::AnimatorControllerPtr counter_pulse_states();

}  // namespace bulwark::content
