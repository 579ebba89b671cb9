/*
 * Two components turn pointer callbacks into named calls on scene objects. A callback is mapped to
 * a UiEventKind and handed to the class's own fire(), which checks enabled() and picks what
 * matches that kind. Both classes end in call_on, which settles the receiver and sends the
 * message.
 */
#include "engine/ui/ui_event_binding.h"

namespace engine {

namespace {

// The argument is the component's own object even when the message goes to another target. An
// empty method, or a receiver being destroyed, makes this a no-op.
void call_on(SceneObject* target, SceneObject& own, const std::string& method) {
    SceneObject* receiver = target ? target : &own;
    if (!method.empty() && !receiver->is_destroying()) {
        receiver->send_message(method, CallArg{&own});
    }
}

UiEventKind hover_kind(bool over) {
    return over ? UiEventKind::hover_over : UiEventKind::hover_out;
}
UiEventKind press_kind(bool pressed) {
    return pressed ? UiEventKind::press : UiEventKind::release;
}

}  // namespace

void UiEventBinding::add(UiEventKind kind, SceneObject* target, std::string method) {
    m_entries.push_back({kind, target, std::move(method)});
}

void UiEventBinding::on_pointer_hover(bool over) {
    fire(hover_kind(over));
}
void UiEventBinding::on_pointer_press(bool pressed) {
    fire(press_kind(pressed));
}

void UiEventBinding::fire(UiEventKind kind) {
    if (!enabled()) {
        return;
    }
    // A call may add entries (or clear them): the ones there now, each read before its call,
    // and only its method copied (a short name, which needs no heap).
    const std::size_t count = m_entries.size();
    // Both bounds matter: with 3 entries, a call that adds a fourth still ends the loop at 3, and
    // a call that clears the list ends it at size 0.
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        if (m_entries[i].kind == kind) {
            SceneObject* target = m_entries[i].target.get();
            const std::string method = m_entries[i].method;
            call_on(target, object(), method);
        }
    }
}

void UiEventBinding::visit_refs(RefVisitor& v) {
    for (Entry& entry : m_entries) {
        v(entry.target);
    }
}

void UiButtonMessage::send() {
    call_on(m_target.get(), object(), m_function);
}

void UiButtonMessage::on_pointer_hover(bool over) {
    fire(hover_kind(over));
}
void UiButtonMessage::on_pointer_press(bool pressed) {
    fire(press_kind(pressed));
}

void UiButtonMessage::fire(UiEventKind kind) {
    if (enabled() && kind == m_trigger) {
        send();
    }
}

}  // namespace engine
