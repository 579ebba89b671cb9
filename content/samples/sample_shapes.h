#pragma once

#include <string>

#include "engine/render/mesh.h"
#include "engine/scene/world.h"

namespace bulwark::content {

// A new object showing the mesh in one plain colour, at the position and of the size, under
// the parent when one is given.
engine::SceneObject& shape(engine::World& world, const std::string& name,
                           const engine::MeshPtr& mesh, engine::Color colour, engine::Vec3 at,
                           engine::Vec3 size, engine::SceneObject* parent = nullptr);

}  // namespace bulwark::content
