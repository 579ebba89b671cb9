#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Which mesh an object shows. Meshes are shared assets: the shared mesh is the one given, and
// mesh() gives this filter its own copy on first access (later accesses return the same copy),
// so editing it leaves every other user of the shared mesh alone. A copied filter (a template
// copy) starts on its original's current mesh, shared.
class MeshFilter : public Component {
    BULWARK_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : m_mesh(std::move(mesh)) {}
    MeshFilter(const MeshFilter& other) : Component(other), m_mesh(other.m_mesh) {}

    const MeshPtr& shared_mesh() const { return m_mesh; }
    // Assigning replaces this filter's own copy too.
    void set_shared_mesh(MeshPtr mesh);
    // This filter's own mesh; an empty mesh when it had none.
    Mesh& mesh();

private:
    MeshPtr m_mesh;
    bool m_owns_mesh = false;
};

// Draws its object's MeshFilter mesh with a material; hidden while disabled or inactive.
//
// Materials follow the same rule as meshes: renderers made from one template share the
// template's material; material() gives this renderer its own copy on first access, so a
// change through it (a flash on "_bright") shows on this renderer only. Changes through
// shared_material() show on every renderer still sharing it.
class MeshRenderer : public Component {
    BULWARK_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) : m_material(std::move(material)) {}
    MeshRenderer(const MeshRenderer& other);

    const MaterialPtr& shared_material() const { return m_material; }
    // Shares the given material; a later material() copies it again.
    void set_shared_material(MaterialPtr material);
    void set_material(MaterialPtr material) { set_shared_material(std::move(material)); }
    // This renderer's own material; a default one when it had none.
    Material& material();
    bool owns_material() const { return m_owns_material; }

    // The mesh of the MeshFilter on the same object, or null.
    const Mesh* mesh() const;

private:
    MaterialPtr m_material;
    bool m_owns_material = false;
};

// Gives the object the mesh and a renderer with a plain material of its own in the colour, the
// filter first; returns the renderer.
MeshRenderer& add_plain_mesh(SceneObject& object, MeshPtr mesh, Color colour);

}  // namespace engine
