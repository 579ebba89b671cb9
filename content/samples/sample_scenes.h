#pragma once

#include "engine/scene/world.h"

namespace bulwark::content {

// The samples' scenes: the 2D shooter's "shooter_menu", "shooter_grass" and "shooter_road".
void register_sample_scenes(engine::World& world);

}  // namespace bulwark::content
