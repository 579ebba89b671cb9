#pragma once

#include "engine/scene/world.h"

namespace bulwark::content {

// Scenes "jc_swing", "jc_spheres", "jc_ik" and "jc_lookat".
void register_joint_chain_samples(engine::World& world);

}  // namespace bulwark::content
