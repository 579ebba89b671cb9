/*
 * Copies a vertex stream into a mesh that is created on first need and given to the object's
 * filter.
 */
#include "engine/render/streamed_mesh.h"

#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/vertex_stream.h"

namespace engine {

void StreamedMesh::late_update() {
    const auto* stream = object().get_component<VertexStream>();
    // m_seen starts at 0, so a stream whose count is still 0 makes no mesh.
    if (!stream || stream->writes == m_seen) {
        return;
    }
    if (!m_mesh) {
        m_mesh = std::make_shared<Mesh>("streamed");
        auto* filter = object().get_component<MeshFilter>();
        (filter ? *filter : object().add_component<MeshFilter>()).set_shared_mesh(m_mesh);
    }
    // The vertices first: triangles are checked against them.
    m_mesh->set_vertices(stream->positions);
    // Equal triangles leave the mesh's uv and triangle data as they are.
    if (m_mesh->triangles() != stream->triangles) {
        m_mesh->set_uv(stream->uv);
        m_mesh->set_triangles(stream->triangles);
    }
    m_mesh->recalculate_bounds();
    m_seen = stream->writes;
}

}  // namespace engine
