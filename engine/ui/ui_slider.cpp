/*
 * Sets a bar's value from where the pointer lies. Press and drag both end in follow_pointer, which
 * reads the absolute position from the event system, so the drag's delta is not needed.
 */
#include "engine/ui/ui_slider.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"

namespace engine {

void UiSlider::on_pointer_press(bool pressed) {
    if (pressed) {
        follow_pointer();
    }
}

void UiSlider::on_pointer_drag(Vec2) {
    follow_pointer();
}

void UiSlider::follow_pointer() {
    const UiEventSystem* events = world().find_service<UiEventSystem>();
    const UiRoot* root = this->root();
    if (!enabled() || !events || !root) {
        return;
    }
    const Vec3 world_point = root->screen_to_world(events->current_touch().position);
    const Vec3 local = transform().inverse_transform_point(world_point);
    const UiRect rect = local_rect();
    // In a rectangle from -100 to 100, x = 50 gives 150 / 200 = 0.75. Positions beyond an edge are
    // clamped by set_value.
    set_value(rect.width() > 0.0f ? (local.x - rect.min.x) / rect.width() : 0.0f);
}

}  // namespace engine
