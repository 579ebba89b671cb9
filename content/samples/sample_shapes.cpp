/*
 * Makes an object with a plain-coloured mesh and sets its position and scale as local values, so
 * under a parent both are relative to that parent.
 */
#include "content/samples/sample_shapes.h"

#include "engine/render/mesh_renderer.h"

namespace bulwark::content {

engine::SceneObject& shape(engine::World& world, const std::string& name,
                           const engine::MeshPtr& mesh, engine::Color colour, engine::Vec3 at,
                           engine::Vec3 size, engine::SceneObject* parent) {
    engine::SceneObject& o = world.create_object(name, parent);
    engine::add_plain_mesh(o, mesh, colour);
    o.transform().set_local_position(at);
    o.transform().set_local_scale(size);
    return o;
}

}  // namespace bulwark::content
