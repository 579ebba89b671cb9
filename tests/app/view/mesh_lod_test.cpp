#include "app/view/mesh_lod.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/math/quat.h"
#include "engine/render/mesh_factory.h"

namespace bulwark::view {
namespace {

using engine::Vec3;

// A flat 3 x 3 grid of unit quads in the xz plane (4 x 4 vertices at 0..3), each quad two
// triangles wound the same way (clockwise seen from +y).
engine::Mesh grid_3x3() {
    engine::Mesh mesh("grid");
    std::vector<Vec3> vertices;
    for (int z = 0; z < 4; ++z) {
        for (int x = 0; x < 4; ++x) {
            vertices.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        }
    }
    std::vector<int> triangles;
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 3; ++x) {
            const int a = z * 4 + x;
            triangles.insert(triangles.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
        }
    }
    mesh.set_vertices(vertices);
    mesh.set_triangles(triangles);
    return mesh;
}

Vec3 face_normal(const engine::Mesh& mesh, std::size_t triangle) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    const Vec3 a = v[t[triangle * 3]];
    return Vec3::cross(v[t[triangle * 3 + 1]] - a, v[t[triangle * 3 + 2]] - a);
}

TEST(CoarseMesh, MergesTheVerticesOfEachCellAndKeepsTheTrianglesAcrossCells) {
    // Two cells of 1.5 a side along x and z: the vertices at 0 and 1 fall in the first, those
    // at 2 and 3 in the second, so four cells of a 2 x 2 block each. A cell keeps one of its
    // own vertices. Only the middle quad touches all four cells: its two triangles stay.
    const engine::MeshPtr coarse = coarse_mesh(grid_3x3(), 2);
    ASSERT_NE(coarse, nullptr);
    ASSERT_EQ(coarse->vertices().size(), 4u);
    bool cell_taken[2][2] = {};
    for (const Vec3& p : coarse->vertices()) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.z, std::round(p.z));
        EXPECT_EQ(p.y, 0.0f);
        bool& taken = cell_taken[p.x < 1.5f ? 0 : 1][p.z < 1.5f ? 0 : 1];
        EXPECT_FALSE(taken) << p.x << ", " << p.z;
        taken = true;
    }
    ASSERT_EQ(coarse->triangles().size(), 6u);
    const Vec3 before = face_normal(grid_3x3(), 0);
    for (std::size_t t = 0; t < 2; ++t) {
        EXPECT_GT(Vec3::dot(face_normal(*coarse, t), before), 0.0f) << "triangle " << t;
    }
}

TEST(CoarseMesh, KeepsTheVertexNearestItsCellsAverage) {
    // The box is 1 x 1: cells of 0.5. x = 0, 0.1 and 0.3 share the first cell (average 0.133,
    // nearest 0.1); (1, 0) and (1, 1) have one each. The three triangles from the first cell's
    // vertices to the other two become one and the same, kept once; (0 1 4) has two corners
    // in the first cell and goes.
    engine::Mesh mesh;
    mesh.set_vertices({{0.0f, 0.0f, 0.0f},
                       {0.1f, 0.0f, 0.0f},
                       {0.3f, 0.0f, 0.0f},
                       {1.0f, 0.0f, 0.0f},
                       {1.0f, 1.0f, 0.0f}});
    mesh.set_triangles({0, 4, 3, 1, 4, 3, 2, 4, 3, 0, 1, 4});
    const engine::MeshPtr coarse = coarse_mesh(mesh, 2);
    ASSERT_NE(coarse, nullptr);
    ASSERT_EQ(coarse->vertices().size(), 3u);
    EXPECT_EQ(coarse->vertices()[0], Vec3(0.1f, 0.0f, 0.0f));
    ASSERT_EQ(coarse->triangles().size(), 3u);
}

TEST(CoarseMesh, IsNullWhenItWouldNotHalveTheTriangles) {
    // A cube's corners lie in eight different cells: nothing merges.
    EXPECT_EQ(coarse_mesh(*engine::MeshFactory::cube(), 4), nullptr);
    // One cell takes every vertex: no triangle is left.
    EXPECT_EQ(coarse_mesh(grid_3x3(), 1), nullptr);
    EXPECT_EQ(coarse_mesh(engine::Mesh(), 4), nullptr);
}

TEST(CoarseMesh, IsNullAndLoggedWhenTheTrianglesReachPastTheVertices) {
    // Replacing the vertices keeps the triangles: the grid cut down to its first row of 4
    // leaves triangles pointing at vertices 4 to 15.
    engine::Mesh mesh = grid_3x3();
    mesh.set_vertices({mesh.vertices().begin(), mesh.vertices().begin() + 4});
    engine::LogCapture log;
    EXPECT_EQ(coarse_mesh(mesh, 2), nullptr);
    EXPECT_TRUE(log.contains("mesh 'grid'")) << ::testing::PrintToString(log.lines());
}

TEST(CoarseMesh, KeepsASphereRoundAndItsNormalsOutward) {
    const engine::MeshPtr sphere = engine::MeshFactory::sphere();
    const engine::MeshPtr coarse = coarse_mesh(*sphere, 4);
    ASSERT_NE(coarse, nullptr);
    EXPECT_LE(coarse->triangles().size() * 2, sphere->triangles().size());
    ASSERT_EQ(coarse->normals().size(), coarse->vertices().size());
    for (std::size_t i = 0; i < coarse->vertices().size(); ++i) {
        const Vec3 p = coarse->vertices()[i];
        // Each vertex kept is one of the sphere's: on its surface, radius 0.5.
        EXPECT_NEAR(p.magnitude(), 0.5f, 1e-4f);
        EXPECT_GT(Vec3::dot(coarse->normals()[i], p), 0.0f);
    }
    for (std::size_t t = 0; t < coarse->triangles().size() / 3; ++t) {
        const Vec3 n = face_normal(*coarse, t);
        const Vec3 centre = (coarse->vertices()[coarse->triangles()[t * 3]] +
                             coarse->vertices()[coarse->triangles()[t * 3 + 1]] +
                             coarse->vertices()[coarse->triangles()[t * 3 + 2]]) *
                            (1.0f / 3.0f);
        // Clockwise from the front, as the player culls: the faces still point outward.
        EXPECT_GT(Vec3::dot(n, centre), 0.0f) << "triangle " << t;
    }
}

TEST(BoundingSphere, CentresOnTheBoxAndReachesTheFarthestVertex) {
    // Box (0,0,0)..(2,4,0): centre (1,2,0); every corner given lies sqrt(1 + 4) from it.
    engine::Mesh mesh;
    mesh.set_vertices({{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}});
    const BoundingSphere sphere = bounding_sphere(mesh);
    EXPECT_EQ(sphere.centre, Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(5.0f));
}

TEST(ViewVolume, KeepsWhatReachesIntoTheViewOnly) {
    // 90 degrees across, square: the side planes run along x = z and y = z (normals at 45
    // degrees), so a point's distance to the right one is (z - x) / sqrt(2).
    const ViewVolume volume(engine::Mat4::perspective(90.0f, 1.0f, 0.1f, 100.0f));
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, 1.0f, true},     // straight ahead
        {{0.0f, 0.0f, -10.0f}, 1.0f, false},   // behind the camera
        {{30.0f, 0.0f, 10.0f}, 1.0f, false},   // (10 - 30) / sqrt(2) = -14 past the right side
        {{10.5f, 0.0f, 10.0f}, 1.0f, true},    // -0.35 past it, radius 1: straddles it
        {{0.0f, -12.0f, 10.0f}, 1.0f, false},  // -1.41 past the bottom
        {{0.0f, 0.0f, 200.0f}, 1.0f, false},   // beyond the far plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volume.may_see(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    }
}

TEST(LargestScale, IsTheLongestAxisWhateverTheTurn) {
    const engine::Mat4 model = engine::Mat4::trs(
        {5.0f, 0.0f, 0.0f}, engine::Quat::euler(30.0f, 45.0f, 10.0f), {1.0f, 3.0f, 2.0f});
    EXPECT_NEAR(largest_scale(model), 3.0f, 1e-5f);
}

}  // namespace
}  // namespace bulwark::view
