/*
 * Runs the speech line and the answer buttons of a dialogue. message sorts the requests: speak
 * fills and animates the line, while offer keeps the whole message and sets up as many buttons as
 * there are answers. A later click uses the button's number to find the script reference in that
 * kept message, so offer has to come before click. Apart from this, update can hide the speech
 * after a set time.
 */
#include "screens/story/speak_gui_ex.h"

#include "core/message_types.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "speak_gui_ex";
// Each answer takes three texts: label, script reference and one not read.
constexpr std::size_t kTextsPerAnswer = 3;
const engine::Vec3 kSpeechSlide{0.0f, 100.0f, 0.0f};
const engine::Vec3 kAnswerSlide{-100.0f, 0.0f, 0.0f};

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && !object->is_destroying()) {
        object->set_active(shown);
    }
}

}  // namespace

const engine::MethodTable& speak_gui_ex::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("click", &speak_gui_ex::click);
    return table;
}

void speak_gui_ex::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_speak_text);
    for (auto& button : m_selects) {
        v(button);
    }
}

void speak_gui_ex::on_start() {
    join_bus(*this);
}

void speak_gui_ex::on_destroy() {
    leave_bus(*this);
}

void speak_gui_ex::message(const s_message& message) {
    const std::string& type = message.m_type;
    if (type == msg::show_speak_text) {
        speak(message);
    } else if (type == msg::hide_speak_text) {
        show(m_speak_text, false);
    } else if (type == msg::load_scene) {
        // The speech is hidden by itself as well, so that a later offer, which activates the
        // panel, does not bring the old line back.
        show(m_speak_text, false);
        object().set_active(false);
    } else if (type == msg::select_text_3) {
        offer(message, 3);
    } else if (type == msg::select_text_2) {
        offer(message, 2);
    }
}

void speak_gui_ex::speak(const s_message& message) {
    // The line is the third text; the first two are required but not read here.
    if (!has_texts(message, 3, kPanel)) {
        return;
    }
    object().set_active(true);
    // Without a speech object the panel still becomes active.
    if (!m_speak_text) {
        return;
    }
    m_speak_text->set_active(true);
    set_label_text(m_speak_text->find_child("Label"), message.m_string[2]);
    slide_in(*m_speak_text, kSpeechSeconds, kSpeechSlide, 0.0f);
    fade_in(*m_speak_text, kSpeechSeconds, 0.0f);
}

// Two answers need 3 x 2 - 1 = 5 texts, since the last one read is text 4; three answers need 8.
// The unread third text of the last answer may therefore be left out.
void speak_gui_ex::offer(const s_message& message, std::size_t answers) {
    // The last answer's script reference is the last text read.
    if (!has_texts(message, kTextsPerAnswer * answers - 1, kPanel)) {
        return;
    }
    object().set_active(true);
    // Kept because click needs the script references after this handler has returned.
    m_message = message.share();
    for (std::size_t i = 0; i < m_selects.size(); ++i) {
        engine::SceneObject* button = m_selects[i].get();
        if (!button || button->is_destroying()) {
            continue;
        }
        // Buttons past the number of answers are switched off, so the third one does not linger
        // from an earlier request for three.
        button->set_active(i < answers);
        if (i >= answers) {
            continue;
        }
        // Labels are texts 0, 3 and 6, each followed by its script reference.
        set_label_text(button->find_child("text"), message.m_string[kTextsPerAnswer * i]);
        const float delay = kStagger * static_cast<float>(i);
        fade_in(*button, kAnswerSeconds, delay);
        slide_in(*button, kAnswerSeconds, kAnswerSlide, delay);
    }
}

void speak_gui_ex::click(engine::SceneObject* pressed) {
    if (!m_message) {
        engine::DebugLog::write(std::string(kPanel) + ": an answer before any was offered; " +
                                "ignored");
        return;
    }
    const std::optional<std::size_t> index = cell_index(pressed, kPanel);
    if (!index) {
        return;
    }
    // The button named "1" leads to text 3 x 1 + 1 = 4.
    const std::size_t at = kTextsPerAnswer * *index + 1;
    // The number comes from an object's name and may exceed the answers given: "2" asks for text
    // 7, which a message of five texts does not have.
    if (at >= m_message->m_string.size()) {
        engine::DebugLog::write(std::string(kPanel) + ": no answer " + std::to_string(*index) +
                                "; ignored");
        return;
    }
    // If the reference has no comma nothing starts, and the answers stay up to be pressed again.
    if (post_script_reference(m_message->m_string[at], kPanel)) {
        hide_answers();
    }
}

// Only the buttons go; the speech, the panel and the kept message stay.
void speak_gui_ex::hide_answers() {
    for (const auto& button : m_selects) {
        show(button, false);
    }
}

void speak_gui_ex::update() {
    // At 0 or below the countdown is off. speak does not restart it, so a line shown after it has
    // run out stays until a message hides it.
    if (m_hide_time <= 0.0f) {
        return;
    }
    m_hide_time -= world().clock().delta_time();
    if (m_hide_time <= 0.0f) {
        show(m_speak_text, false);
    }
}

}  // namespace bulwark
