/*
 * Builds the primitive shapes from two kinds of surface, a curved or flat grid and a disc,
 * gathered in a Builder and turned into a mesh by finish. Each shape supplies positions and
 * outward normals as a function of u and v. The winding is derived from those normals, so a wrong
 * normal also turns its triangles round.
 */
#include "engine/render/mesh_factory.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/scalar.h"

namespace engine {

namespace {

constexpr int around_segments = 12;
constexpr int sphere_rings = 8;

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

// Vertex lists gathered while a primitive is built.
struct Builder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;

    // The three vertex lists grow together, so the returned index is good for all of them.
    int add(Vec3 p, Vec3 n, Vec2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(positions.size()) - 1;
    }

    // Adds the triangle wound clockwise seen from its vertices' normals (so that the cross
    // product of its first two edges points along them).
    void triangle(int a, int b, int c) {
        const Vec3 facing = Vec3::cross(positions[b] - positions[a], positions[c] - positions[a]);
        const Vec3 normal = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the cross product. A triangle without area gives 0 and
        // keeps its order.
        if (Vec3::dot(facing, normal) < 0.0f) {
            std::swap(b, c);
        }
        triangles.insert(triangles.end(), {a, b, c});
    }

    // A surface over u, v in 0..1 with columns x rows cells.
    void grid(int columns, int rows, const std::function<Vertex(float, float)>& surface) {
        // Indices count from here, so several surfaces can share one builder.
        const int first = static_cast<int>(positions.size());
        // Both ends are included: 12 x 8 cells take 13 x 9 = 117 vertices. Around a closed shape
        // the first and last columns coincide, but keep u = 0 and u = 1 so that the texture does
        // not run backwards across the seam.
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(columns);
                const float v = static_cast<float>(j) / static_cast<float>(rows);
                const Vertex vertex = surface(u, v);
                add(vertex.position, vertex.normal, {u, v});
            }
        }
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // With 12 columns and first = 0, the cell j = 1, i = 2 has a = 15, b = 16, c = 28
                // and d = 29; a to d is the shared diagonal.
                const int a = first + j * (columns + 1) + i;
                const int b = a + 1;
                const int c = a + columns + 1;
                const int d = c + 1;
                triangle(a, b, d);
                triangle(a, d, c);
            }
        }
    }

    // A flat disc at height y facing up (1) or down (-1).
    void disc(float y, float radius, float facing) {
        const Vec3 normal{0.0f, facing, 0.0f};
        const int centre = add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        const int first = static_cast<int>(positions.size());
        // The rim closes with a repeated vertex, so first + i + 1 below stays in range for the
        // last triangle.
        for (int i = 0; i <= around_segments; ++i) {
            const float angle =
                2.0f * math::pi * static_cast<float>(i) / static_cast<float>(around_segments);
            const float x = std::cos(angle);
            const float z = std::sin(angle);
            add({x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (int i = 0; i < around_segments; ++i) {
            triangle(centre, first + i, first + i + 1);
        }
    }

    MeshPtr finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->set_vertices(std::move(positions));
        mesh->set_normals(std::move(normals));
        mesh->set_uv(std::move(uv));
        // Must follow set_vertices, as the mesh rejects indices beyond its vertex count. The lists
        // are moved out, so a builder finishes one mesh.
        mesh->set_triangles(std::move(triangles));
        mesh->recalculate_bounds();
        return mesh;
    }
};

// A point on the unit circle around y at u in 0..1.
Vec3 around(float u) {
    const float angle = 2.0f * math::pi * u;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// The band of a sphere of the given radius between the polar fractions v_from and v_to (0 the
// bottom pole, 1 the top), raised by lift.
void sphere_band(Builder& builder, float radius, float lift, float v_from, float v_to) {
    // A full sphere gets 8 rings and a half 4. The product is cut to a whole number, so the band
    // should span a whole number of eighths.
    const int rings = static_cast<int>(static_cast<float>(sphere_rings) * (v_to - v_from));
    builder.grid(around_segments, rings, [=](float u, float v) {
        // Runs from -pi/2 at the bottom pole through 0 at the equator to pi/2 at the top. The
        // grid's own v still covers 0..1 over each band, and so does the texture.
        const float polar = math::pi * (math::lerp(v_from, v_to, v) - 0.5f);
        const Vec3 normal = around(u) * std::cos(polar) + Vec3::up() * std::sin(polar);
        return Vertex{normal * radius + Vec3::up() * lift, normal};
    });
}

}  // namespace

MeshPtr MeshFactory::create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::cube:
            return cube();
        case PrimitiveType::sphere:
            return sphere();
        case PrimitiveType::capsule:
            return capsule();
        case PrimitiveType::cylinder:
            return cylinder();
        case PrimitiveType::plane:
            return plane();
        case PrimitiveType::quad:
            return quad();
    }
    // Reached only by a value outside the enumerators.
    return cube();
}

MeshPtr MeshFactory::cube() {
    Builder builder;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in turn: for x these are y and z. Each face has its own four
        // vertices, 24 in all, because corners shared between faces could not hold three different
        // normals.
        const Vec3 s = axes[(axis + 1) % 3];
        const Vec3 t = axes[(axis + 2) % 3];
        for (float facing : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * facing;
            builder.grid(1, 1, [=](float u, float v) {
                return Vertex{normal * 0.5f + s * (u - 0.5f) + t * (v - 0.5f), normal};
            });
        }
    }
    return builder.finish("Cube");
}

MeshPtr MeshFactory::sphere() {
    Builder builder;
    sphere_band(builder, 0.5f, 0.0f, 0.0f, 1.0f);
    return builder.finish("Sphere");
}

MeshPtr MeshFactory::capsule() {
    Builder builder;
    // The halves are centred at y = -0.5 and 0.5, so with radius 0.5 the ends reach -1 and 1 and
    // the side between them is 1 tall. Normals at the joins are horizontal on both parts, which
    // keeps the shading smooth.
    sphere_band(builder, 0.5f, -0.5f, 0.0f, 0.5f);
    sphere_band(builder, 0.5f, 0.5f, 0.5f, 1.0f);
    builder.grid(around_segments, 1, [](float u, float v) {
        const Vec3 normal = around(u);
        return Vertex{normal * 0.5f + Vec3::up() * (v - 0.5f), normal};
    });
    return builder.finish("Capsule");
}

MeshPtr MeshFactory::cylinder() {
    Builder builder;
    builder.grid(around_segments, 1, [](float u, float v) {
        const Vec3 normal = around(u);
        return Vertex{normal * 0.5f + Vec3::up() * (v * 2.0f - 1.0f), normal};
    });
    // The caps add their own rim vertices, as their normals differ from the side's.
    builder.disc(1.0f, 0.5f, 1.0f);
    builder.disc(-1.0f, 0.5f, -1.0f);
    return builder.finish("Cylinder");
}

MeshPtr MeshFactory::plane() {
    Builder builder;
    // Cells are 1 unit wide, with 121 vertices in all.
    builder.grid(10, 10, [](float u, float v) {
        return Vertex{{(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, Vec3::up()};
    });
    return builder.finish("Plane");
}

MeshPtr MeshFactory::quad() {
    Builder builder;
    // The first triangle's cross product comes out along +z, against the normal, so the builder
    // swaps its corners.
    builder.grid(1, 1, [](float u, float v) {
        return Vertex{{u - 0.5f, v - 0.5f, 0.0f}, Vec3::back()};
    });
    return builder.finish("Quad");
}

}  // namespace engine
