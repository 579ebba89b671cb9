/*
 * Checks that renderers and mesh filters share an asset until it is asked for through material()
 * or mesh(), which gives the component a copy of its own. The material tests make renderers from
 * one template, change either the shared material or an owned one, and look at the other side for
 * leaks. The remaining tests cover material defaults, mesh bounds and triangle validation, and the
 * size and facing of the built-in primitives.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Vec3;

class MaterialTest : public bulwark::testing::WorldTest {
protected:
    MaterialTest() {
        // The builder reads the shared member through this; that member is initialized before the
        // constructor body runs, so it is set whenever the builder is called.
        world.templates().add("segment", [this](engine::SceneObject& root) {
            root.add_component<MeshRenderer>(shared);
        });
    }

    // Each call makes a new object from the template, whose renderer starts out on the shared
    // material and owns none.
    MeshRenderer& copy() {
        return *world.instantiate(*world.templates().get("segment")).get_component<MeshRenderer>();
    }

    engine::MaterialPtr shared = std::make_shared<Material>("flash");
};

TEST_F(MaterialTest, OwnMaterialChangesOnlyThatRenderer) {
    MeshRenderer& a = copy();
    MeshRenderer& b = copy();
    // Merely calling material() makes the copy, even for a read, so b owns one too after the check
    // below. The copy keeps the shader name, and a float never set reads as 0.
    a.material().set_float("_bright", 1.0f);
    EXPECT_FLOAT_EQ(1.0f, a.material().get_float("_bright"));
    EXPECT_FLOAT_EQ(0.0f, b.material().get_float("_bright"));
    EXPECT_FALSE(shared->has_float("_bright"));
    EXPECT_EQ("flash", a.material().shader());
}

TEST_F(MaterialTest, SharedMaterialShowsOnRenderersNotYetOwningOne) {
    MeshRenderer& a = copy();
    MeshRenderer& b = copy();
    // Called only for its side effect: a takes its copy now, before the shared material changes,
    // and so must not see the new colour.
    a.material();
    shared->set_color("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(shared, b.shared_material());
    EXPECT_FALSE(a.material().has_color("_TintColor"));
    // A copy of a renderer that owns its material starts sharing that material again.
    MeshRenderer& c = *world.instantiate(a.object()).get_component<MeshRenderer>();
    EXPECT_FALSE(c.owns_material());
    EXPECT_EQ(a.shared_material(), c.shared_material());
}

TEST_F(MaterialTest, AssigningAMaterialSharesItUntilAccessed) {
    MeshRenderer& a = copy();
    a.material().set_float("_bright", 1.0f);
    auto tree = std::make_shared<Material>("tree");
    // Assigning must also end a's ownership of its old copy. Otherwise the next material() call
    // would hand out tree itself, and the write would reach everyone who shares it.
    a.set_material(tree);
    EXPECT_EQ(tree, a.shared_material());
    a.material().set_float("_bright", 0.5f);
    EXPECT_FALSE(tree->has_float("_bright"));
}

TEST(MaterialValues, ParametersByNameWithDefaults) {
    Material m;
    EXPECT_EQ(engine::Color::white(), m.color());
    EXPECT_FLOAT_EQ(0.0f, m.get_float("_bw"));
    m.set_float("_bw", 1.0f);
    // Setting a name again replaces its value, which is why a single float is counted below.
    m.set_float("_bw", 0.25f);
    // The setter without a name writes the "_Color" parameter, read back by that name below.
    m.set_color({1.0f, 0.0f, 0.0f, 1.0f});
    m.set_main_texture_offset({0.25f, 0.5f});
    m.set_main_texture_scale({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(0.25f, m.get_float("_bw"));
    EXPECT_EQ(1u, m.floats().size());
    EXPECT_EQ(engine::Color::red(), m.get_color("_Color"));
    EXPECT_EQ((engine::Vec2{0.25f, 0.5f}), m.main_texture_offset());
    EXPECT_EQ((engine::Vec2{0.5f, 0.5f}), m.main_texture_scale());
}

TEST(MeshBounds, FollowVertexReplacementOnRecalculation) {
    engine::Mesh mesh;
    mesh.set_vertices({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    mesh.recalculate_bounds();
    mesh.set_vertices({{-2.0f, 1.0f, 0.0f}, {4.0f, 3.0f, -1.0f}, {0.0f, 2.0f, 5.0f}});
    // Replacing the vertices keeps the old box until it is recalculated.
    EXPECT_EQ((Vec3{0.5f, 0.5f, 0.5f}), mesh.bounds().center);
    mesh.recalculate_bounds();
    // x -2..4, y 1..3, z -1..5.
    EXPECT_EQ((Vec3{1.0f, 2.0f, 2.0f}), mesh.bounds().center);
    // Extents are half sizes: x from -2 to 4 gives (4 + 2) / 2 = 3.
    EXPECT_EQ((Vec3{3.0f, 1.0f, 3.0f}), mesh.bounds().extents);
    EXPECT_EQ(3, mesh.vertex_count());
}

TEST(MeshTriangles, OutOfRangeIndicesAreRejected) {
    // Declared first so that it is already capturing when the rejections are logged.
    engine::LogCapture log;
    engine::Mesh mesh("m");
    mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.set_triangles({0, 1, 2}));
    // With 3 vertices the highest valid index is 2, and a list must hold whole triangles. A
    // rejected list leaves the earlier one in place.
    EXPECT_FALSE(mesh.set_triangles({0, 1, 3}));
    EXPECT_FALSE(mesh.set_triangles({0, 1}));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), mesh.triangles());
    EXPECT_TRUE(log.contains("triangle list rejected"));
}

TEST_F(MaterialTest, FilterMeshIsCopiedOnFirstAccess) {
    auto source = engine::MeshFactory::quad();
    engine::SceneObject& face = world.create_object("face");
    auto& filter = face.add_component<engine::MeshFilter>(source);
    // The first access copies the quad and later ones return that same copy, so the source keeps
    // its 4 vertices. A renderer on the same object draws the filter's copy.
    engine::Mesh& own = filter.mesh();
    own.set_vertices({{9.0f, 9.0f, 9.0f}});
    EXPECT_EQ(&own, &filter.mesh());
    EXPECT_EQ(4, source->vertex_count());
    EXPECT_EQ(&own, face.add_component<MeshRenderer>().mesh());
}

TEST(Primitives, SizesAndFacing) {
    struct Case {
        engine::PrimitiveType type;
        Vec3 extents;
    };
    // These are half sizes: the capsule and cylinder are 2 tall, the plane is 10 by 10.
    const Case cases[] = {
        {engine::PrimitiveType::cube, {0.5f, 0.5f, 0.5f}},
        {engine::PrimitiveType::sphere, {0.5f, 0.5f, 0.5f}},
        {engine::PrimitiveType::capsule, {0.5f, 1.0f, 0.5f}},
        {engine::PrimitiveType::cylinder, {0.5f, 1.0f, 0.5f}},
        {engine::PrimitiveType::plane, {5.0f, 0.0f, 5.0f}},
        {engine::PrimitiveType::quad, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto mesh = engine::MeshFactory::create(c.type);
        const Vec3 e = mesh->bounds().extents;
        EXPECT_NEAR(c.extents.x, e.x, 1e-4f) << mesh->name();
        EXPECT_NEAR(c.extents.y, e.y, 1e-4f) << mesh->name();
        EXPECT_NEAR(c.extents.z, e.z, 1e-4f) << mesh->name();
        EXPECT_EQ(mesh->vertices().size(), mesh->normals().size());
        EXPECT_EQ(mesh->vertices().size(), mesh->uv().size());
        EXPECT_FALSE(mesh->triangles().empty());
        // Closed shapes: every triangle faces away from the centre.
        const bool closed =
            c.type != engine::PrimitiveType::plane && c.type != engine::PrimitiveType::quad;
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        // Having closed in the loop condition skips the flat shapes, which have no inside to face
        // away from.
        for (std::size_t i = 0; closed && i < t.size(); i += 3) {
            const Vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            // The cross product follows the winding order, and a + b + d is three times the
            // triangle's centroid. As the shapes are centred on the origin, a dot product that is
            // not negative means the triangle faces outwards. The small tolerance absorbs
            // rounding, and a triangle without area gives 0 and passes.
            const Vec3 facing = Vec3::cross(b - a, d - a);
            EXPECT_GE(Vec3::dot(facing, a + b + d), -1e-6f) << mesh->name() << " triangle " << i;
        }
    }
}

}  // namespace
