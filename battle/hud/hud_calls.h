#pragma once

#include <string>

#include "core/hud_calls.h"

namespace engine {
class World;
}

namespace bulwark {

// The HUD classes as the game state asks for them: HUDPlayer for "player", HUDFort for
// "fort", HudBase for every other unit, and the damage number's start.
class battle_hud_calls final : public hud_calls {
public:
    void add_hud_component(engine::SceneObject& hud, const std::string& type) override;
    void init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) override;
    engine::SceneObject* oldest_damage_text(engine::SceneObject& root) override;
};

// Provides the HUD calls as the world's service; called once at start-up.
void install_battle_hud_calls(engine::World& world);

}  // namespace bulwark
