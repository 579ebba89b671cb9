/*
 * Checks triangle lists against the vertices and measures the box around them. Vertices have to be
 * set first, since both steps read the current positions.
 */
#include "engine/render/mesh.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {

bool Bounds::contains(Vec3 p) const {
    const Vec3 d = p - center;
    // Points on a face count as inside.
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
           std::fabs(d.z) <= extents.z;
}

bool Mesh::set_triangles(std::vector<int> triangles) {
    // An empty list passes and clears the triangles.
    bool valid = triangles.size() % 3 == 0;
    for (int index : triangles) {
        valid = valid && index >= 0 && index < vertex_count();
    }
    if (!valid) {
        DebugLog::write("mesh '" + m_name + "': triangle list rejected (" +
                        std::to_string(triangles.size()) + " indices for " +
                        std::to_string(vertex_count()) + " vertices)");
        return false;
    }
    m_triangles = std::move(triangles);
    return true;
}

void Mesh::recalculate_bounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starting from a vertex, not from zero, keeps the origin from stretching the box: x from 1 to
    // 3 gives centre 2 and extent 1.
    Vec3 low = m_vertices.front();
    Vec3 high = low;
    for (Vec3 v : m_vertices) {
        low = Vec3::min(low, v);
        high = Vec3::max(high, v);
    }
    m_bounds = Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

}  // namespace engine
