#pragma once

#include <string>
#include <vector>

#include "core/hud_calls.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {
class World;
}

namespace bulwark {

class damage_text;

// The HUD classes as the game state asks for them: HUDPlayer for "player", HUDFort for
// "fort", HudBase for every other unit, and the damage number's start.
class battle_hud_calls final : public hud_calls {
public:
    void add_hud_component(engine::SceneObject& hud, const std::string& type) override;
    void init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) override;
    engine::SceneObject* oldest_damage_text(engine::SceneObject& root) override;

private:
    // The numbers under the root last asked about, in sibling order, with the root's children
    // as they stood: once the pool is spent every hit asks again, and finding each child's
    // damage_text anew read every number's object and components. In the object heap, so that
    // making it in the middle of a battle takes nothing from the program's heap.
    struct NumberList {
        engine::Ref<engine::SceneObject> root;
        engine::Transform::Children children;
        std::vector<engine::Ref<damage_text>, engine::ObjectHeapAllocator<engine::Ref<damage_text>>>
            texts;
    };

    // Fills the list for the root when its children changed or one of its numbers is gone.
    // False when a child has no damage_text: such a child may gain one, so the list is not
    // kept and the children are searched.
    bool list_numbers(engine::SceneObject& root);

    NumberList m_numbers;
};

// Provides the HUD calls as the world's service; called once at start-up.
void install_battle_hud_calls(engine::World& world);

}  // namespace bulwark
