/*
 * Runs a countdown that begins and ends with messages. One message stores the script reference in
 * m_director, and another stores the waiting time and caption and shows the object. From then on
 * update counts m_time down, turns the hands and rewrites the labels until the time runs out. Both
 * that moment and a press end in arrive, which reads m_director only then, so the reference may
 * come after the countdown has started.
 */
#include "screens/story/wait_gui.h"

#include <cmath>
#include <cstdint>

#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_panel.h"
#include "screens/ad_time.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "wait_gui";
constexpr float kShowSeconds = 1.0f;
const engine::Vec3 kSlide{100.0f, 0.0f, 0.0f};

void turn(const engine::Ref<engine::SceneObject>& hand, float degrees) {
    if (hand) {
        hand->transform().rotate({0.0f, 0.0f, degrees});
    }
}

}  // namespace

const engine::MethodTable& wait_gui::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &wait_gui::click)
                                                 .add("arrive", &wait_gui::arrive);
    return table;
}

void wait_gui::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_show_text);
    v(m_time_text);
    v(m_Progress);
    v(m_h);
    v(m_m);
    v(m_s);
}

void wait_gui::on_destroy() {
    leave_bus(*this);
}

const char* wait_gui::dots(float seconds_left) {
    // The cast drops the fraction, so 5.7 gives 5 % 4 = 1 and two dots. A last frame at -0.01
    // truncates to 0 and still shows three.
    switch (static_cast<long>(seconds_left) % 4) {
        case 0:
            return "...";
        case 1:
            return "..";
        case 2:
            return ".";
        default:
            return "";
    }
}

std::string wait_gui::time_text(float seconds_left) {
    // The last frame usually overshoots to a negative time. Converting a negative float to an
    // unsigned type is undefined, hence the clamp to 0 below.
    const float ms = std::floor(seconds_left * 1000.0f);
    return ad_time::get_time_show(ms > 0.0f ? static_cast<std::uint64_t>(ms) : 0);
}

void wait_gui::message(const s_message& message) {
    if (message.m_type == msg::wait_gui_direct) {
        if (has_texts(message, 1, kPanel)) {
            m_director = message.m_string[0];
        }
    } else if (message.m_type == msg::wait_gui) {
        start(message);
    }
}

void wait_gui::start(const s_message& message) {
    // Both checks come before any field changes, so a rejected message leaves a running countdown
    // as it was. A NaN or infinite time would never count down to 0.
    if (message.m_floats.empty() || !std::isfinite(message.m_floats[0])) {
        engine::DebugLog::write(std::string(kPanel) +
                                ": \"wait_gui\" carries no waiting time; ignored");
        return;
    }
    if (!has_texts(message, 1, kPanel)) {
        return;
    }
    object().set_active(true);
    m_wait_time_lenght = m_time = message.m_floats[0];
    m_show = message.m_string[0];
    fade_in(object(), kShowSeconds, 0.0f);
    slide_in(object(), kShowSeconds, kSlide, 0.0f);
    if (auto* panel = get_component<engine::UiPanel>()) {
        panel->set_alpha(0.0f);
    }
}

void wait_gui::update() {
    if (m_time <= 0.0f) {
        return;
    }
    const float dt = world().clock().delta_time();
    turn(m_h, kHourHand * dt);
    turn(m_m, kMinuteHand * dt);
    turn(m_s, kSecondHand * dt);
    m_time -= dt;
    if (m_Progress) {
        m_Progress->set_value(engine::UiProgressBar::fraction(m_time, m_wait_time_lenght));
    }
    if (m_show_text) {
        m_show_text->set_text(m_show + dots(m_time));
    }
    if (m_time_text) {
        m_time_text->set_text(time_text(m_time));
    }
    // This holds on one frame per countdown, because the test at the top returns on later frames.
    if (m_time <= 0.0f) {
        arrive();
    }
}

void wait_gui::arrive() {
    // If posting fails the clock stays visible, and a press tries again.
    if (!m_director.empty() && !post_script_reference(m_director, kPanel)) {
        return;
    }
    object().set_active(false);
}

void wait_gui::click(engine::SceneObject*) {
    arrive();
}

}  // namespace bulwark
