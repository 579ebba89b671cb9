#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

// An axis-aligned box by centre and half extents.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const;
};

// Triangle geometry: per-vertex positions, normals, texture coordinates and colours, and
// triangles as index triples. The per-vertex lists other than positions are either empty or
// as long as the positions; the player ignores one that is not. Bounds are kept as last
// computed: replacing the vertices leaves them until recalculate_bounds().
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    int vertex_count() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    void set_vertices(std::vector<Vec3> vertices) { m_vertices = std::move(vertices); }
    const std::vector<Vec3>& normals() const { return m_normals; }
    void set_normals(std::vector<Vec3> normals) { m_normals = std::move(normals); }
    const std::vector<Vec2>& uv() const { return m_uv; }
    void set_uv(std::vector<Vec2> uv) { m_uv = std::move(uv); }
    const std::vector<Color>& colors() const { return m_colors; }
    void set_colors(std::vector<Color> colors) { m_colors = std::move(colors); }

    const std::vector<int>& triangles() const { return m_triangles; }
    // Rejected (logged, triangles kept) when the count is not a multiple of 3 or an index
    // lies outside the vertices.
    bool set_triangles(std::vector<int> triangles);

    const Bounds& bounds() const { return m_bounds; }
    // The smallest box around the vertices; an empty box at the origin without vertices.
    void recalculate_bounds();

private:
    std::string m_name;
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec2> m_uv;
    std::vector<Color> m_colors;
    std::vector<int> m_triangles;
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
