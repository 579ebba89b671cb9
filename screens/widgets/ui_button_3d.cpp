/*
 * Turns pointer and selection events into one named call on a target object. Each handler compares
 * its event with the single configured trigger and, if the component is enabled, goes through
 * Send.
 */
#include "screens/widgets/ui_button_3d.h"

#include "core/sys.h"
#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"

namespace bulwark {

void UIButton3D::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(target);
}

void UIButton3D::Send() {
    if (functionName.empty()) {
        return;
    }
    // The fallback is stored, so later calls and visit_refs see the button's own object as the
    // target.
    if (!target) {
        target = &object();
    }
    if (!target->is_destroying()) {
        target->send_message(functionName, engine::CallArg{&object()});
    }
}

void UIButton3D::on_pointer_hover(bool over) {
    if (enabled() &&
        ((over && trigger == Trigger::OnMouseOver) || (!over && trigger == Trigger::OnMouseOut))) {
        Send();
    }
}

void UIButton3D::on_pointer_press(bool pressed) {
    if (enabled() &&
        ((pressed && trigger == Trigger::OnPress) || (!pressed && trigger == Trigger::OnRelease))) {
        Send();
    }
}

void UIButton3D::on_pointer_click() {
    if (enabled() && trigger == Trigger::OnClick) {
        Send();
    }
    // The sound depends on neither enabled() nor the trigger, so an OnPress button calls its
    // handler on the press and still sounds on the click.
    if (sys* game = sys::instance()) {
        game->play_sound(m_sound.empty() ? std::string(default_sound) : m_sound);
    }
}

void UIButton3D::on_pointer_double_click() {
    if (enabled() && trigger == Trigger::OnDoubleClick) {
        Send();
    }
}

void UIButton3D::on_select(bool selected) {
    const auto* events = world().find_component<engine::UiEventSystem>();
    const bool controller =
        events && events->control_scheme() == engine::UiControlScheme::controller;
    // Losing selection always counts as the pointer leaving, but gaining it counts as hovering
    // only under the controller scheme.
    if (enabled() && (!selected || controller)) {
        on_pointer_hover(selected);
    }
}

}  // namespace bulwark
