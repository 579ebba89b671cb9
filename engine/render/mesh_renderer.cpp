/*
 * Connects an object's mesh and material to what draws them, sharing both until someone asks to
 * edit. The shared setters drop the owning mark, and the first call of mesh() or material() after
 * that makes a private copy, or a new default one when there was none.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/scene_object.h"

namespace engine {

void MeshFilter::set_shared_mesh(MeshPtr mesh) {
    m_mesh = std::move(mesh);
    m_owns_mesh = false;
}

Mesh& MeshFilter::mesh() {
    if (!m_owns_mesh) {
        m_mesh = m_mesh ? std::make_shared<Mesh>(*m_mesh) : std::make_shared<Mesh>();
        m_owns_mesh = true;
    }
    return *m_mesh;
}

// The owning mark is not copied: both renderers now hold the same material.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), m_material(other.m_material) {}

void MeshRenderer::set_shared_material(MaterialPtr material) {
    m_material = std::move(material);
    m_owns_material = false;
}

Material& MeshRenderer::material() {
    if (!m_owns_material) {
        m_material =
            m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_owns_material = true;
    }
    return *m_material;
}

// Looked up on each call; null without a filter or when the filter holds no mesh.
const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = object().get_component<MeshFilter>();
    return filter ? filter->shared_mesh().get() : nullptr;
}

MeshRenderer& add_plain_mesh(SceneObject& object, MeshPtr mesh, Color colour) {
    object.add_component<MeshFilter>(std::move(mesh));
    auto material = std::make_shared<Material>();
    material->set_color(colour);
    return object.add_component<MeshRenderer>(std::move(material));
}

}  // namespace engine
