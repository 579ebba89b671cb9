/*
 * Chooses which of several bindings of one key acts. topmost scans the world's bindings afresh on
 * each call, filters them by key and by can_act, and compares the rest by depth.
 */
#include "engine/ui/ui_key_binding.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"

namespace engine {

bool UiKeyBinding::can_act() const {
    if (!enabled() || !object().active_in_hierarchy()) {
        return false;
    }
    const UiCollider* collider = object().get_component<UiCollider>();
    return !collider || collider->enabled();
}

int UiKeyBinding::depth() const {
    const UiCollider* collider = object().get_component<UiCollider>();
    return collider ? collider->depth() : 0;
}

UiKeyBinding* UiKeyBinding::topmost(const World& world, std::string_view key) {
    UiKeyBinding* top = nullptr;
    for (UiKeyBinding* binding : world.find_components<UiKeyBinding>()) {
        // The >= lets a later binding replace an equal one: of depths 3, 5 and 5, the third wins.
        if (binding->key() == key && binding->can_act() &&
            (!top || binding->depth() >= top->depth())) {
            top = binding;
        }
    }
    return top;
}

}  // namespace engine
