#pragma once

#include <string>

#include "core/sys.h"

namespace bulwark {

// The HUD classes as the game state asks for them: HUDPlayer for "player", HUDFort for
// "fort", HudBase for every other unit, and the damage number's start.
class BattleHudClasses final : public sys::HudClasses {
public:
    void add_hud_component(engine::SceneObject& hud, const std::string& type) override;
    void init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) override;
};

// Hands the HUD classes to the game state; called once at start-up, before any level runs.
void register_hud_classes();

}  // namespace bulwark
