#pragma once

#include "engine/math/mat4.h"
#include "engine/render/mesh.h"

namespace bulwark::view {

// A coarse copy of a mesh, for objects only a few pixels across: the vertices falling in one
// cell of a grid of cubes laid over the mesh's box (cells along its longest side) merge into
// the one nearest their average, and the triangles whose corners end in fewer than three
// cells go. Null when that would not at least halve the triangles (a box, say, whose corners
// each keep a cell), and null, logged, when a triangle points past the vertices.
engine::MeshPtr coarse_mesh(const engine::Mesh& mesh, int cells);

// The smallest sphere about the vertices' box centre: its centre and radius in mesh space.
struct BoundingSphere {
    engine::Vec3 centre;
    float radius = 0.0f;
};
BoundingSphere bounding_sphere(const engine::Mesh& mesh);

// A camera's view volume as six planes taken from its view-projection matrix.
class ViewVolume {
public:
    explicit ViewVolume(const engine::Mat4& view_projection);
    // False only when the sphere lies wholly outside one of the planes.
    bool may_see(engine::Vec3 centre, float radius) const;

private:
    engine::Vec4 m_planes[6];
};

// The largest stretch a model matrix gives a length: its longest axis.
float largest_scale(const engine::Mat4& model);

}  // namespace bulwark::view
