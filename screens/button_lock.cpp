/*
 * Writes the grey parameter once per enabling, to the sprite on the button's own object or,
 * failing that, to one found among its children, inactive ones included.
 */
#include "screens/button_lock.h"

#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"

namespace bulwark {

void button_lock::on_enable() {
    auto* sprite = get_component<engine::UiSprite>();
    if (!sprite) {
        sprite = object().get_component_in_children<engine::UiSprite>(engine::IncludeInactive::yes);
    }
    if (!sprite) {
        return;
    }
    const auto* collider = get_component<engine::UiCollider>();
    sprite->set_material_float(kGreyParameter, collider && collider->enabled() ? 0.0f : 1.0f);
}

}  // namespace bulwark
