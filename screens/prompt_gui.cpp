/*
 * Shows and times the prompt toast, and connects the game state's prompt calls to it and to the
 * two-button box. m_timer holds the one running hide timer; showing or hiding the toast stops it
 * first.
 */
#include "screens/prompt_gui.h"

#include <string>
#include <utility>

#include "core/sys.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"
#include "screens/double_box.h"
#include "screens/screen_state.h"

namespace bulwark {

// m_timer is left out on purpose and starts empty, so the copy cannot stop the original's routine.
PromptGUI::PromptGUI(const PromptGUI& other)
    : engine::Component(other), m_text(other.m_text), m_time(other.m_time) {}

const engine::MethodTable& PromptGUI::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("HidePromptGUI", &PromptGUI::HidePromptGUI);
    return table;
}

void PromptGUI::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_text);
}

void PromptGUI::ShowPromptGUI(int id) {
    engine::Trace::record("prompt", engine::JsonObject().field("id", id));
    // Hiding first makes the toast's show effects start again.
    if (object().active_self()) {
        object().set_active(false);
    }
    stop_routine(std::exchange(m_timer, {}));
    object().set_active(true);
    if (engine::UiLabel* label = text_label()) {
        label->set_text(screen_language(id));
    }
    // Started only after the object is active again, with the old timer already stopped, so a
    // single timer runs.
    m_timer = start_routine(StartTime(kShowSeconds));
}

void PromptGUI::HidePromptGUI() {
    stop_routine(std::exchange(m_timer, {}));
    object().set_active(false);
}

engine::Routine PromptGUI::StartTime(float duration) {
    m_time = world().clock().real_time_since_startup();
    // Started at 10.0 s, the toast hides in the first frame past 13.0 s.
    while (world().clock().real_time_since_startup() - m_time <= duration) {
        co_await engine::end_of_frame();
    }
    // The routine is about to end, so its handle is cleared before hiding.
    m_timer = {};
    object().set_active(false);
}

engine::UiLabel* PromptGUI::text_label() {
    if (!m_text) {
        if (engine::SceneObject* child = object().find_child(kLabelPath)) {
            m_text = child->get_component<engine::UiLabel>();
        }
    }
    return m_text.get();
}

void screen_prompt_calls::ShowPromptGUI(sys& game, int id) {
    if (game.m_promptGUI) {
        game.m_promptGUI->ShowPromptGUI(id);
    }
}

// Returns false when the object has no double_box; the message is then dropped.
bool screen_prompt_calls::SetDoubleBoxMessage(engine::SceneObject& box, message_ptr msg) {
    auto* dialog = box.get_component<double_box>();
    if (!dialog) {
        return false;
    }
    dialog->m_msg = std::move(msg);
    return true;
}

void install_screen_prompt_calls(engine::World& world) {
    // Static, because the world is given only a pointer to it.
    static screen_prompt_calls calls;
    world.provide<prompt_calls>(&calls);
}

}  // namespace bulwark
