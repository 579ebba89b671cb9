#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/streamed_mesh.h"
#include "engine/scene/vertex_stream.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class StreamedMeshTest : public bulwark::testing::WorldTest {
protected:
    StreamedMeshTest() {
        stream.set_shape({Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)},
                         {Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f)}, {0, 2, 1});
    }
    const engine::Mesh& mesh() const {
        return *object.get_component<engine::MeshFilter>()->shared_mesh();
    }

    engine::SceneObject& object = world.create_object("cape");
    engine::VertexStream& stream = object.add_component<engine::VertexStream>();
    engine::StreamedMesh& shown = object.add_component<engine::StreamedMesh>();
};

// The mesh takes the stream's shape at the first look, and its new positions, bounds and a fresh
// vertex buffer whenever the stream is written; a frame without a write leaves the buffer.
TEST_F(StreamedMeshTest, TheMeshFollowsTheStreamOnlyWhenItIsWritten) {
    step();
    ASSERT_NE(object.get_component<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(mesh().vertices(), stream.positions);
    EXPECT_EQ(mesh().triangles(), stream.triangles);
    EXPECT_EQ(mesh().uv().size(), 3u);
    const Vec3* before = mesh().vertices().data();
    step();
    EXPECT_EQ(mesh().vertices().data(), before);

    const Vec3 moved[] = {Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.5f), Vec3(0.0f, -2.0f, 0.0f)};
    stream.write(moved);
    step();
    EXPECT_EQ(mesh().vertices()[2], Vec3(0.0f, -2.0f, 0.0f));
    EXPECT_NE(mesh().vertices().data(), before);
    EXPECT_FLOAT_EQ(mesh().bounds().min().y, -2.0f);
    EXPECT_FLOAT_EQ(mesh().bounds().max().z, 0.5f);
}

// An object without a stream keeps whatever mesh it has.
TEST_F(StreamedMeshTest, WithoutAStreamNothingIsMade) {
    engine::SceneObject& plain = world.create_object("plain");
    plain.add_component<engine::StreamedMesh>();
    step();
    EXPECT_EQ(plain.get_component<engine::MeshFilter>(), nullptr);
}

}  // namespace
