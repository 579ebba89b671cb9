#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The mesh drawn in one plain colour, with a material of its own.
void add_mesh(engine::SceneObject& object, engine::MeshPtr mesh, engine::Color colour);

// A child drawing the mesh in the colour at the local position and scale.
engine::SceneObject& add_model(engine::SceneObject& parent, const std::string& name,
                               engine::MeshPtr mesh, engine::Color colour, engine::Vec3 position,
                               engine::Vec3 scale);

}  // namespace bulwark::content
