#include "content/battle/model_parts.h"

#include <memory>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace bulwark::content {

void add_mesh(engine::SceneObject& object, engine::MeshPtr mesh, engine::Color colour) {
    object.add_component<engine::MeshFilter>(std::move(mesh));
    auto material = std::make_shared<engine::Material>();
    material->set_color(colour);
    object.add_component<engine::MeshRenderer>(material);
}

engine::SceneObject& add_model(engine::SceneObject& parent, const std::string& name,
                               engine::MeshPtr mesh, engine::Color colour, engine::Vec3 position,
                               engine::Vec3 scale) {
    engine::SceneObject& model = parent.create_child(name);
    model.transform().set_local_position(position);
    model.transform().set_local_scale(scale);
    add_mesh(model, std::move(mesh), colour);
    return model;
}

}  // namespace bulwark::content
