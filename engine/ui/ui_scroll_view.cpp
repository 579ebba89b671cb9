/*
 * Scrolls by moving the content object. The setters and scroll_by change m_offset and then call
 * place, which derives the content's position from it and updates the scroll bar. The content's
 * bounds are measured anew each time, but the content moves only when one of these calls runs.
 * UiDragScroll hands drags on a cell to its view.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"

namespace engine {

UiScrollView::Extent UiScrollView::content_extent() const {
    const SceneObject* content = m_content.get();
    if (!content) {
        return {};
    }
    bool any = false;
    UiRect bounds{};
    for (const UiWidget* widget : content->get_components_in_children<UiWidget>()) {
        const UiRect r = widget->rect_in(content->transform());
        // The first widget replaces the zero rectangle; uniting with it would pull the point (0,
        // 0) into the bounds.
        bounds = any ? bounds.united(r) : r;
        any = true;
    }
    if (!any) {
        return {};
    }
    // y points up, so the top edge, where vertical scrolling starts, is the largest y.
    if (m_axis == Axis::vertical) {
        return {bounds.max.y, bounds.height()};
    }
    return {bounds.min.x, bounds.width()};
}

float UiScrollView::range() const {
    const float view = m_axis == Axis::vertical ? height() : width();
    // Content 500 long in a view of 300 can scroll by 200; content shorter than the view gives 0,
    // not a negative range.
    return std::max(0.0f, content_extent().length - view);
}

float UiScrollView::scroll_value() const {
    const float r = range();
    return r > 0.0f ? m_offset / r : 0.0f;
}

void UiScrollView::set_scroll_value(float value) {
    m_offset = ui_clamp01(value) * range();
    place();
}

void UiScrollView::reset_position() {
    m_offset = 0.0f;
    place();
}

void UiScrollView::scroll_by(Vec2 movement) {
    const UiRoot* root = this->root();
    // The movement goes through world space into the view's own space, so the content keeps pace
    // with the pointer when the view is scaled against the root: at twice the scale, 10 root units
    // become 5 here.
    const Vec3 world = root ? root->transform().transform_vector({movement.x, movement.y, 0.0f})
                            : Vec3(movement.x, movement.y, 0.0f);
    const Vec3 local = transform().inverse_transform_vector(world);
    // Dragging up or to the left raises the offset, hence the minus for x.
    const float along = m_axis == Axis::vertical ? local.y : -local.x;
    m_offset = std::clamp(m_offset + along, 0.0f, range());
    place();
}

void UiScrollView::place() {
    SceneObject* content = m_content.get();
    if (!content) {
        return;
    }
    const Extent extent = content_extent();
    const UiRect view = local_rect();
    Vec3 p = content->transform().local_position();
    if (m_axis == Axis::vertical) {
        // With the view's top at 150 and the content's top at 20 in its own space, offset 0 gives
        // y = 130, which brings the two edges together; offset 40 lifts the content to 170.
        p.y = view.max.y - extent.start + m_offset;
    } else {
        p.x = view.min.x - extent.start - m_offset;
    }
    content->transform().set_local_position(p);
    if (UiProgressBar* bar = m_scroll_bar.get()) {
        bar->set_value(scroll_value());
    }
}

void UiScrollView::on_pointer_drag_start() {
    invoke_all(m_on_drag_started, CallArg{&object()});
}

void UiScrollView::visit_refs(RefVisitor& v) {
    UiPanel::visit_refs(v);
    v(m_content);
    v(m_scroll_bar);
    visit_callback_refs(v, m_on_drag_started);
}

UiScrollView* UiDragScroll::view() const {
    if (UiScrollView* view = m_view.get()) {
        return view;
    }
    return object().get_component_in_parent<UiScrollView>();
}

// Only this component's own enabled flag is asked, not the view's.
void UiDragScroll::on_pointer_drag_start() {
    if (UiScrollView* v = view(); v && enabled()) {
        v->on_pointer_drag_start();
    }
}

void UiDragScroll::on_pointer_drag(Vec2 delta) {
    if (UiScrollView* v = view(); v && enabled()) {
        v->scroll_by(delta);
    }
}

}  // namespace engine
