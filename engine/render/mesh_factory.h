#pragma once

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { cube, sphere, capsule, cylinder, plane, quad };

// Meshes of the primitive shapes, each a new mesh with normals, texture coordinates and bounds.
// Triangles wind clockwise seen from the side their surface faces (the coordinates are
// left-handed: x right, y up, z forward). Sizes: cube 1 along each axis; sphere diameter 1;
// capsule and cylinder 2 tall along y with radius 0.5; plane 10 x 10 in x and z facing up; quad
// 1 x 1 in x and y facing -z. All centred on the origin.
class MeshFactory {
public:
    static MeshPtr create(PrimitiveType type);
    static MeshPtr cube();
    static MeshPtr sphere();
    static MeshPtr capsule();
    static MeshPtr cylinder();
    static MeshPtr plane();
    static MeshPtr quad();
};

}  // namespace engine
