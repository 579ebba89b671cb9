#include "app/view/mesh_lod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/base/log.h"

namespace bulwark::view {
namespace {

// One occupied grid cell. The index field has two uses: while a vertex is being chosen, -1 means
// none yet and 0 means one is held; afterwards it is the cell's vertex number in the copy.
struct Cell {
    engine::Vec3 sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    // The member nearest the members' average stands for them all: a point of the surface, so
    // that the copy neither shrinks nor loses its normals.
    std::size_t chosen = 0;
    float chosen_distance = 0.0f;
    int index = -1;
};

struct Box {
    engine::Vec3 min;
    engine::Vec3 max;
};

// Reads the first point unconditionally, so the list must not be empty; both callers check that
// first.
Box box_of(const std::vector<engine::Vec3>& points) {
    Box box{points.front(), points.front()};
    for (const engine::Vec3& p : points) {
        box.min = engine::Vec3::min(box.min, p);
        box.max = engine::Vec3::max(box.max, p);
    }
    return box;
}

// The clamp is needed for the far face. With a size of 8 and a side of 2, a point at 8 gives 4,
// one past the last of 4 cells, and is put in cell 3.
int cell_along(float value, float from, float side, int count) {
    return std::clamp(static_cast<int>(std::floor((value - from) / side)), 0, count - 1);
}

// Triangles that merged onto the same cells in the same turn are one triangle.
std::array<int, 3> turned_to_smallest(int a, int b, int c) {
    // Rotating keeps the winding: (5, 2, 9) becomes (2, 9, 5), while the back-facing (5, 9, 2)
    // becomes (2, 5, 9) and stays a separate triangle. The strict comparisons rely on three
    // different indices, which the caller has checked.
    if (b < a && b < c) {
        return {b, c, a};
    }
    if (c < a && c < b) {
        return {c, a, b};
    }
    return {a, b, c};
}

}  // namespace

engine::MeshPtr coarse_mesh(const engine::Mesh& mesh, int cells) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (vertices.empty() || triangles.empty() || cells < 1) {
        return nullptr;
    }
    // Replacing a mesh's vertices keeps its triangles, which may then point past the new list.
    const auto outside = [&](int index) {
        return index < 0 || static_cast<std::size_t>(index) >= vertices.size();
    };
    // This must come before the triangles are used, since their indices go into cell_of unchecked
    // further down.
    if (std::any_of(triangles.begin(), triangles.end(), outside)) {
        engine::DebugLog::write("mesh '" + mesh.name() +
                                "': triangles reach past the vertices, no coarse copy");
        return nullptr;
    }
    const Box box = box_of(vertices);
    const engine::Vec3 size = box.max - box.min;
    const float side = std::max({size.x, size.y, size.z}) / static_cast<float>(cells);
    // The side is 0 when all the vertices coincide. Written as a negation, the test also turns
    // away a NaN side, which would spoil the divisions below.
    if (!(side > 0.0f)) {
        return nullptr;
    }
    // A flat mesh has size 0 along one axis and still needs one layer there. A size of 8 by 3 by 0
    // with 4 cells gives a side of 2 and a grid of 4 by 2 by 1.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / side)));
    const int ny = std::max(1, static_cast<int>(std::ceil(size.y / side)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.z / side)));
    const std::size_t count = vertices.size();
    // An attribute is carried over only when it has one entry per vertex; otherwise the copy gets
    // an empty list for it.
    const bool normals = mesh.normals().size() == count;
    const bool uv = mesh.uv().size() == count;
    const bool colors = mesh.colors().size() == count;

    // A map keeps its elements in place as it grows, so the pointers in cell_of stay valid. Its
    // key order also fixes the order of the new vertices.
    std::map<int, Cell> merged;
    std::vector<Cell*> cell_of(count);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec3 p = vertices[i];
        const int key =
            (cell_along(p.z, box.min.z, side, nz) * ny + cell_along(p.y, box.min.y, side, ny)) *
                nx +
            cell_along(p.x, box.min.x, side, nx);
        Cell& cell = merged[key];
        cell.sum = cell.sum + p;
        ++cell.count;
        cell_of[i] = &cell;
    }
    // A second pass is needed because a cell's average is known only once all its members are
    // summed. On equal distances the earlier vertex stays.
    for (std::size_t i = 0; i < count; ++i) {
        Cell& cell = *cell_of[i];
        const engine::Vec3 average = cell.sum * (1.0f / static_cast<float>(cell.count));
        const float distance = (vertices[i] - average).sqr_magnitude();
        if (cell.index < 0 || distance < cell.chosen_distance) {
            cell.index = 0;
            cell.chosen = i;
            cell.chosen_distance = distance;
        }
    }

    std::vector<engine::Vec3> new_vertices;
    std::vector<engine::Vec3> new_normals;
    std::vector<engine::Vec2> new_uv;
    std::vector<engine::Color> new_colors;
    for (auto& [key, cell] : merged) {
        cell.index = static_cast<int>(new_vertices.size());
        new_vertices.push_back(vertices[cell.chosen]);
        if (normals) {
            new_normals.push_back(mesh.normals()[cell.chosen]);
        }
        if (uv) {
            new_uv.push_back(mesh.uv()[cell.chosen]);
        }
        if (colors) {
            new_colors.push_back(mesh.colors()[cell.chosen]);
        }
    }

    std::set<std::array<int, 3>> kept;
    std::vector<int> new_triangles;
    // The bound t + 2 leaves out an incomplete triple at the end of the list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = cell_of[static_cast<std::size_t>(triangles[t])]->index;
        const int b = cell_of[static_cast<std::size_t>(triangles[t + 1])]->index;
        const int c = cell_of[static_cast<std::size_t>(triangles[t + 2])]->index;
        // The corner tests come first, so only triangles with three distinct cells reach the set;
        // a failed insert means the same triangle was already kept.
        if (a == b || b == c || a == c || !kept.insert(turned_to_smallest(a, b, c)).second) {
            continue;
        }
        new_triangles.insert(new_triangles.end(), {a, b, c});
    }
    // Both sizes count indices, three per triangle: from 12 triangles (36 indices), a copy of 6
    // (18) passes and one of 7 (21) does not.
    if (new_triangles.empty() || new_triangles.size() * 2 > triangles.size()) {
        return nullptr;
    }

    auto coarse = std::make_shared<engine::Mesh>(mesh.name());
    coarse->set_vertices(std::move(new_vertices));
    coarse->set_normals(std::move(new_normals));
    coarse->set_uv(std::move(new_uv));
    coarse->set_colors(std::move(new_colors));
    coarse->set_triangles(std::move(new_triangles));
    return coarse;
}

BoundingSphere bounding_sphere(const engine::Mesh& mesh) {
    if (mesh.vertices().empty()) {
        return {};
    }
    const Box box = box_of(mesh.vertices());
    BoundingSphere sphere{(box.min + box.max) * 0.5f, 0.0f};
    for (const engine::Vec3& p : mesh.vertices()) {
        // The radius holds a squared distance until the loop ends, which leaves a single square
        // root to take.
        sphere.radius = std::max(sphere.radius, (p - sphere.centre).sqr_magnitude());
    }
    sphere.radius = std::sqrt(sphere.radius);
    return sphere;
}

// Each plane is the matrix's last row plus or minus another (column-major storage), scaled to
// a unit normal so that distances come out in world units.
ViewVolume::ViewVolume(const engine::Mat4& vp) {
    auto row = [&](int r) { return engine::Vec4(vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]); };
    const engine::Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const engine::Vec4 a = row(axis);
        // A point is inside along an axis when -w <= a <= w in clip space, so w + a and w - a are
        // both at least 0 there: the normals point into the volume.
        m_planes[axis * 2] = {w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w};
        m_planes[axis * 2 + 1] = {w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w};
    }
    for (engine::Vec4& p : m_planes) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (length > 0.0f) {
            p = {p.x / length, p.y / length, p.z / length, p.w / length};
        }
    }
}

// The sum is the centre's signed distance from the plane, negative outside. A sphere beyond a
// corner of the volume can be outside it and still pass, because no single plane excludes it.
bool ViewVolume::may_see(engine::Vec3 c, float radius) const {
    for (const engine::Vec4& p : m_planes) {
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) {
            return false;
        }
    }
    return true;
}

// The first three columns are where the unit axes end up; the fourth, the translation, is left
// out. Axes scaled by 2, 3 and 1 give squares of 4, 9 and 1, so the result is 3.
float largest_scale(const engine::Mat4& model) {
    float largest = 0.0f;
    for (int column = 0; column < 3; ++column) {
        const float* c = &model.m[column * 4];
        largest = std::max(largest, c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    return std::sqrt(largest);
}

}  // namespace bulwark::view
