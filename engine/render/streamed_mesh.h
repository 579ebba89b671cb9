#pragma once

#include <cstdint>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Shows the object's VertexStream (a cloth's nodes, say) as the mesh of its MeshFilter, added
// when missing: after the frame's steps and before drawing, a stream written since the last
// look is copied into the mesh, with fresh buffers so that the view uploads the new vertices,
// and the mesh's bounds are recalculated.
class StreamedMesh : public Component {
    BULWARK_COMPONENT(StreamedMesh)
public:
    StreamedMesh() = default;
    // A copy shows its own object's stream in a mesh of its own.
    StreamedMesh(const StreamedMesh& other) : Component(other) {}

protected:
    void late_update() override;

private:
    MeshPtr m_mesh;
    std::uint64_t m_seen = 0;
};

}  // namespace engine
