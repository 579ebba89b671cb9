#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

inline constexpr const char* kSupplyCrate = "item/supply_crate";

// Hands the drops to the game state and registers the ground pickup templates
// ("item/pickup_refill", "item/pickup_heal", "item/pickup_grenade", "item/pickup_landmine",
// "item/pickup_shotgun") and the crate that comes down by parachute (kSupplyCrate).
void register_drop_content(engine::World& world);

// The level's item spawner, drawing from the pickups and the crate.
void build_item_spawner(engine::World& world);

// Fills the pool templates "coin" (gold), "dia" (diamonds) and "Drone_white" (the bonus drone)
// among the children of the pool owner; a template that is not there is skipped.
void build_drop_templates(engine::SceneObject& pools);

}  // namespace bulwark::content
