/*
 * Implements the geometry and fading shared by UI widgets. Sizes and alpha are cleaned as they are
 * set, so local_rect() and the colour methods work from stored values without checking them again.
 * The rectangle is derived from size and pivot on each call, and rect_in() carries it through
 * world space into another transform.
 */
#include "engine/ui/ui_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"

namespace engine {

namespace {
float non_negative(float value) {
    // NaN fails the comparison and so becomes 0 as well.
    return value > 0.0f ? value : 0.0f;
}
}  // namespace

float ui_clamp01(float value) {
    // std::clamp would hand NaN back, since its comparisons with NaN are false.
    if (std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

void UiWidget::set_width(float width) {
    m_width = non_negative(width);
}
void UiWidget::set_height(float height) {
    m_height = non_negative(height);
}

void UiWidget::set_size(float width, float height) {
    set_width(width);
    set_height(height);
}

void UiWidget::set_pivot(Vec2 pivot) {
    // At width 100, moving pivot x from 0.5 to 0 gives a shift of -50; scaled and rotated into the
    // parent's axes, it puts the origin on the old left edge.
    const Vec2 shift{(pivot.x - m_pivot.x) * m_width, (pivot.y - m_pivot.y) * m_height};
    const Vec3 scale = transform().local_scale();
    const Vec3 offset =
        transform().local_rotation() * Vec3(shift.x * scale.x, shift.y * scale.y, 0.0f);
    transform().set_local_position(transform().local_position() + offset);
    m_pivot = pivot;
}

void UiWidget::set_alpha(float alpha) {
    m_alpha = ui_clamp01(alpha);
}

float UiWidget::effective_alpha() const {
    float alpha = m_alpha;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        for (const UiPanel* panel : o->get_components<UiPanel>()) {
            // A panel's own alpha is already in the starting value, so counting it here would
            // square it.
            if (panel == this || !panel->enabled()) {
                continue;
            }
            if (panel->culled()) {
                return 0.0f;
            }
            alpha *= panel->alpha();
        }
    }
    return alpha;
}

Color UiWidget::effective_color() const {
    Color c = m_color;
    c.a *= effective_alpha();
    return c;
}

UiRect UiWidget::local_rect() const {
    const Vec2 min{-m_pivot.x * m_width, -m_pivot.y * m_height};
    return {min, min + Vec2(m_width, m_height)};
}

UiRect UiWidget::rect_in(const Transform& space) const {
    const UiRect r = local_rect();
    const Vec2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    UiRect out{};
    for (int i = 0; i < 4; ++i) {
        const Vec3 world = transform().transform_point(Vec3(corners[i].x, corners[i].y, 0.0f));
        const Vec3 p = space.inverse_transform_point(world);
        const UiRect point{{p.x, p.y}, {p.x, p.y}};
        // The first corner starts the bounds, so the initial value of out adds no point of its
        // own.
        out = i == 0 ? point : out.united(point);
    }
    return out;
}

UiRoot* UiWidget::root() const {
    return UiRoot::of(object());
}

}  // namespace engine
