/*
 * Shows a question and keeps the two messages that may answer it until a button is pressed.
 * message checks the request in full, hides the common UI, fills in the label and stores both
 * answers; click posts one of them and swaps the panel for the common UI again.
 */
#include "screens/story/select_dialog_box.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/base/log.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "select_dialog_box";

// Null when the entry holds something other than a message. The index must be in range, which the
// caller ensures by testing the size first.
message_ptr kept_message(const s_message& message, std::size_t index) {
    const auto* kept = std::get_if<message_ptr>(&message.m_object[index]);
    return kept ? *kept : nullptr;
}

void show_root(const engine::Ref<engine::SceneObject>& root, bool shown) {
    if (root && !root->is_destroying()) {
        root->set_active(shown);
    }
}

}  // namespace

const engine::MethodTable& select_dialog_box::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &select_dialog_box::click);
    return table;
}

void select_dialog_box::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_des);
    v(m_common_root);
}

void select_dialog_box::on_destroy() {
    leave_bus(*this);
}

void select_dialog_box::message(const s_message& message) {
    if (message.m_type != msg::show_select_dialog || !has_texts(message, 1, kPanel)) {
        return;
    }
    message_ptr ok = message.m_object.size() >= 2 ? kept_message(message, 0) : nullptr;
    message_ptr no = message.m_object.size() >= 2 ? kept_message(message, 1) : nullptr;
    // This comes before any change, so a refused request leaves a question already on screen with
    // its text and answers.
    if (!ok || !no) {
        engine::DebugLog::write(std::string(kPanel) +
                                ": \"show_select_dialog\" carries no two messages to answer "
                                "with; ignored");
        return;
    }
    show_root(m_common_root, false);
    set_label_text(m_des.get(), message.m_string[0]);
    m_ok_message = std::move(ok);
    m_no_message = std::move(no);
    object().set_active(true);
}

void select_dialog_box::click(engine::SceneObject* pressed) {
    // A press without an object counts as "no", as does a button with any name but "ok".
    const message_ptr& answer = pressed && pressed->name() == "ok" ? m_ok_message : m_no_message;
    if (answer) {
        cmessage_center::post(answer);
    }
    // This runs even when there was no answer to post, so a press always closes the panel and
    // brings the common UI back.
    object().set_active(false);
    show_root(m_common_root, true);
}

}  // namespace bulwark
