#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

enum class UiEventKind { click, double_click, press, release, hover_over, hover_out, drag_start };

// Pointer events of its object bound to operations by name: for each entry of the event's
// kind, the operation is called on every component of the target (its own object when the
// target is empty) with the pressed object, this component's object, as the argument.
// Disabled, it calls nothing.
class UiEventBinding : public Component, public UiPointerHandler {
    BULWARK_COMPONENT(UiEventBinding)
public:
    struct Entry {
        UiEventKind kind = UiEventKind::click;
        Ref<SceneObject> target;
        std::string method;
    };

    void add(UiEventKind kind, SceneObject* target, std::string method);
    const std::vector<Entry>& entries() const { return m_entries; }

    void on_pointer_hover(bool over) override;
    void on_pointer_press(bool pressed) override;
    void on_pointer_click() override { fire(UiEventKind::click); }
    void on_pointer_double_click() override { fire(UiEventKind::double_click); }
    void on_pointer_drag_start() override { fire(UiEventKind::drag_start); }

    void visit_refs(RefVisitor& v) override;

private:
    void fire(UiEventKind kind);

    std::vector<Entry> m_entries;
};

// Sends one message on one event: the operation function_name on every component of the
// target (its own object when empty), passing its own object. Disabled or without a function
// name, it sends nothing.
class UiButtonMessage : public Component, public UiPointerHandler {
    BULWARK_COMPONENT(UiButtonMessage)
public:
    SceneObject* target() const { return m_target.get(); }
    void set_target(SceneObject* target) { m_target = target; }
    const std::string& function_name() const { return m_function; }
    void set_function_name(std::string name) { m_function = std::move(name); }
    UiEventKind trigger() const { return m_trigger; }
    void set_trigger(UiEventKind trigger) { m_trigger = trigger; }

    void send();

    void on_pointer_hover(bool over) override;
    void on_pointer_press(bool pressed) override;
    void on_pointer_click() override { fire(UiEventKind::click); }
    void on_pointer_double_click() override { fire(UiEventKind::double_click); }
    void on_pointer_drag_start() override { fire(UiEventKind::drag_start); }

    void visit_refs(RefVisitor& v) override { v(m_target); }

private:
    void fire(UiEventKind kind);

    Ref<SceneObject> m_target;
    std::string m_function;
    UiEventKind m_trigger = UiEventKind::click;
};

}  // namespace engine
