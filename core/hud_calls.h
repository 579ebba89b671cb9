#pragma once

#include <string>

namespace engine {
class SceneObject;
}

namespace bulwark {

// The HUD side of the game state's unit HUDs and damage numbers. The HUD classes are built
// above the game core, so the HUD library provides its implementation as a world service at
// start-up; without one sys makes the copy, leaves it bare and logs it.
class hud_calls {
public:
    virtual ~hud_calls() = default;
    // Adds to a new HUD object the HUD component of the unit type (an object name).
    virtual void add_hud_component(engine::SceneObject& hud, const std::string& type) = 0;
    // Readies a pooled damage number to follow the unit.
    virtual void init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) = 0;
    // The shown damage number under the root that has floated longest; null when none.
    virtual engine::SceneObject* oldest_damage_text(engine::SceneObject& root) = 0;
};

}  // namespace bulwark
