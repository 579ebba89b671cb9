/*
 * Works out an object's hit box and depth, turning to widgets for what they can supply, and notes
 * when it was enabled.
 */
#include "engine/ui/ui_collider.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/ui_widget.h"

namespace engine {

void UiCollider::on_enable() {
    m_shown_at = world().clock().real_time_precise();
    m_shown_frame = world().clock().frame_count();
}

UiRect UiCollider::local_box() const {
    if (m_size.x == 0.0f && m_size.y == 0.0f) {
        if (const UiWidget* widget = get_component<UiWidget>()) {
            return widget->local_rect();
        }
    }
    // A zero size without a widget also ends here, as an empty box at the center.
    const Vec2 half = m_size * 0.5f;
    return {m_center - half, m_center + half};
}

int UiCollider::depth() const {
    if (const UiWidget* widget = get_component<UiWidget>()) {
        return widget->depth();
    }
    const auto widgets = object().get_components_in_children<UiWidget>();
    int depth = 0;
    bool found = false;
    for (const UiWidget* w : widgets) {
        // The first depth is taken as it is, so -5 and -3 give -3, not 0.
        depth = found ? std::max(depth, w->depth()) : w->depth();
        found = true;
    }
    return depth;
}

}  // namespace engine
