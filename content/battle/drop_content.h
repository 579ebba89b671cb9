#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

// Hands the drops to the game state and registers the ground pickup templates
// ("item/pickup_refill", "item/pickup_heal", "item/pickup_grenade", "item/pickup_landmine",
// "item/pickup_shotgun").
void register_drop_content(engine::World& world);

// Fills the pool templates "coin" (gold), "dia" (diamonds) and "Drone_white" (the bonus drone)
// among the children of the pool owner; a template that is not there is skipped.
void build_drop_templates(engine::SceneObject& pools);

}  // namespace bulwark::content
