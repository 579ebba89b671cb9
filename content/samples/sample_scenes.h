#pragma once

#include "engine/scene/world.h"

namespace bulwark::content {

// The samples' scenes: the 2D shooter's "shooter_menu", "shooter_grass" and "shooter_road",
// and the others below.
void register_sample_scenes(engine::World& world);
// "locomotion": a character walked by the keys or a floating stick, and a navigation agent.
void register_locomotion_scene(engine::World& world);
// "crab_beach": wandering crabs, the camera-shake and time-scale test, placement by click;
// "tool_scripts": the tile recycler, time-scale keys, the direction pad and the placeholders.
void register_crab_scenes(engine::World& world);

}  // namespace bulwark::content
