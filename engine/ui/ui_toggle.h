#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/ui_callback.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

// An on/off switch. A click flips it; in a group (group > 0) a click only turns it on, and
// turning one on turns every other toggle of the group in the world off first (inactive ones
// included). Each change shows or hides the checkmark and notifies the callbacks with the
// toggle's object, so a handler can read which toggle changed and to what.
class UiToggle : public Component, public UiPointerHandler {
    BULWARK_COMPONENT(UiToggle)
public:
    bool value() const { return m_value; }
    void set_value(bool value);
    int group() const { return m_group; }
    void set_group(int group) { m_group = group; }
    SceneObject* checkmark() const { return m_checkmark.get(); }
    void set_checkmark(SceneObject* checkmark);
    std::vector<UiCallback>& on_change() { return m_on_change; }

    void on_pointer_click() override;

    void visit_refs(RefVisitor& v) override;

private:
    void show_checkmark();

    bool m_value = false;
    int m_group = 0;
    Ref<SceneObject> m_checkmark;
    std::vector<UiCallback> m_on_change;
};

// A draggable item: reports the start and end of a drag on it, nothing more.
class UiDragItem : public Component, public UiPointerHandler {
    BULWARK_COMPONENT(UiDragItem)
public:
    std::vector<UiCallback>& on_drag_started() { return m_on_started; }
    std::vector<UiCallback>& on_drag_ended() { return m_on_ended; }

    void on_pointer_drag_start() override;
    void on_pointer_drag_end() override;

    void visit_refs(RefVisitor& v) override;

private:
    std::vector<UiCallback> m_on_started;
    std::vector<UiCallback> m_on_ended;
};

}  // namespace engine
