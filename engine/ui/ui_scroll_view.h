#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui_callback.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_progress_bar.h"

namespace engine {

// A clipping panel that scrolls its content, a direct child, along one axis. The scroll
// offset runs from 0 (the content's top edge at the view's top, or its left edge at the view's
// left) to the content's extent beyond the view; the content's extent is the bounds of the
// active widgets in it. Dragging on the view (with a UiCollider) or on a cell with a
// UiDragScroll moves the content with the pointer, held within that range. The scroll bar,
// when set, mirrors the scroll value (offset over range, 0 when nothing can scroll).
class UiScrollView : public UiPanel, public UiPointerHandler {
    BULWARK_COMPONENT(UiScrollView)
public:
    enum class Axis { vertical, horizontal };

    UiScrollView() { set_clipping(true); }

    SceneObject* content() const { return m_content.get(); }
    void set_content(SceneObject* content) { m_content = content; }
    Axis axis() const { return m_axis; }
    void set_axis(Axis axis) { m_axis = axis; }
    UiProgressBar* scroll_bar() const { return m_scroll_bar.get(); }
    void set_scroll_bar(UiProgressBar* bar) { m_scroll_bar = bar; }
    // Notified with the view's object when a drag of the view or of a cell starts.
    std::vector<UiCallback>& on_drag_started() { return m_on_drag_started; }

    // How far the content can scroll, in the view's units.
    float range() const;
    float offset() const { return m_offset; }
    float scroll_value() const;
    // Places the content at value x range (value clamped to 0..1) at once.
    void set_scroll_value(float value);
    // Back to the start: offset 0.
    void reset_position();
    // Moves the content by a movement given in layout units of the root.
    void scroll_by(Vec2 movement);

    void on_pointer_drag_start() override;
    void on_pointer_drag(Vec2 delta) override { scroll_by(delta); }

    void visit_refs(RefVisitor& v) override;

private:
    struct Extent {
        float start = 0.0f;  // content edge where scrolling starts (top or left)
        float length = 0.0f;
    };
    Extent content_extent() const;
    void place();

    Ref<SceneObject> m_content;
    Axis m_axis = Axis::vertical;
    Ref<UiProgressBar> m_scroll_bar;
    std::vector<UiCallback> m_on_drag_started;
    float m_offset = 0.0f;
};

// On a cell inside a scroll view: drags that start on the cell scroll the view (the view
// given, else the nearest one above the cell). Disabled, it forwards nothing.
class UiDragScroll : public Component, public UiPointerHandler {
    BULWARK_COMPONENT(UiDragScroll)
public:
    UiScrollView* view() const;
    void set_view(UiScrollView* view) { m_view = view; }

    void on_pointer_drag_start() override;
    void on_pointer_drag(Vec2 delta) override;

    void visit_refs(RefVisitor& v) override { v(m_view); }

private:
    Ref<UiScrollView> m_view;
};

}  // namespace engine
