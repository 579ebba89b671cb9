/*
 * Switches toggles on and off and reports drags on items. Clicks and direct calls both go through
 * set_value, which settles the group, the value and the checkmark before it runs the callbacks.
 */
#include "engine/ui/ui_toggle.h"

#include "engine/scene/world.h"

namespace engine {

void UiToggle::set_value(bool value) {
    if (value == m_value) {
        return;
    }
    if (value && m_group > 0) {
        for (UiToggle* other : world().find_components<UiToggle>(IncludeInactive::yes)) {
            if (other != this && other->m_group == m_group && other->m_value) {
                // The others' callbacks run while this toggle still reads off. The nested call
                // passes false, so it skips the group search and cannot recurse further.
                other->set_value(false);
            }
        }
    }
    m_value = value;
    show_checkmark();
    invoke_all(m_on_change, CallArg{&object()});
}

void UiToggle::set_checkmark(SceneObject* checkmark) {
    m_checkmark = checkmark;
    show_checkmark();
}

void UiToggle::on_pointer_click() {
    if (enabled()) {
        // Clicking the group's active toggle changes nothing, since set_value returns early on an
        // equal value; set_value(false) can still turn it off.
        set_value(m_group > 0 ? true : !m_value);
    }
}

void UiToggle::show_checkmark() {
    if (SceneObject* mark = m_checkmark.get()) {
        mark->set_active(m_value);
    }
}

void UiToggle::visit_refs(RefVisitor& v) {
    v(m_checkmark);
    visit_callback_refs(v, m_on_change);
}

void UiDragItem::on_pointer_drag_start() {
    if (enabled()) {
        invoke_all(m_on_started, CallArg{&object()});
    }
}

void UiDragItem::on_pointer_drag_end() {
    if (enabled()) {
        invoke_all(m_on_ended, CallArg{&object()});
    }
}

void UiDragItem::visit_refs(RefVisitor& v) {
    visit_callback_refs(v, m_on_started);
    visit_callback_refs(v, m_on_ended);
}

}  // namespace engine
