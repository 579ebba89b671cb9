#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/cloth.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/vertex_stream.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

using engine::Vec3;

class ClothTest : public testing::WorldTest {
protected:
    engine::Cloth& make_cloth(Vec3 at) {
        engine::SceneObject& object = world.create_object("cape");
        object.transform().set_position(at);
        auto& cloth = object.add_component<engine::Cloth>();
        cloth.width = 1.0f;
        cloth.height = 1.0f;
        cloth.columns = 5;
        cloth.rows = 5;
        return cloth;
    }
    static float lowest(const std::vector<Vec3>& points) {
        float y = points.front().y;
        for (const Vec3& p : points) {
            y = std::min(y, p.y);
        }
        return y;
    }
    static float mean_z_of_bottom_row(const engine::Cloth& cloth) {
        const auto nodes = cloth.node_positions();
        float z = 0.0f;
        for (std::size_t i = nodes.size() - 5; i < nodes.size(); ++i) {
            z += nodes[i].z;
        }
        return z / 5.0f;
    }
};

// Laid out sideways, the cloth swings down from its pinned top edge: the free rows fall under
// its top, the top row stays on the object and follows it, and its vertex stream holds the
// nodes in the object's own space.
TEST_F(ClothTest, APinnedClothSagsUnderGravityFromItsTopEdge) {
    engine::Cloth& cloth = make_cloth(Vec3(0.0f, 5.0f, 0.0f));
    cloth.transform().set_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
    step(2);
    ASSERT_TRUE(cloth.simulating());
    auto nodes = cloth.node_positions();
    ASSERT_EQ(nodes.size(), 25u);
    EXPECT_NEAR(lowest(nodes), 5.0f, 0.1f);
    step(120);
    nodes = cloth.node_positions();
    EXPECT_LT(lowest(nodes), 4.3f);
    EXPECT_GT(lowest(nodes), 3.5f);  // the threads hold: one metre of cloth, a little stretch
    for (int x = 0; x < 5; ++x) {
        EXPECT_NEAR(nodes[static_cast<std::size_t>(x)].y, 5.0f, 1e-4f);
    }
    cloth.transform().set_position(Vec3(2.0f, 5.0f, 0.0f));
    step(60);
    nodes = cloth.node_positions();
    EXPECT_NEAR(nodes[2].x, 2.0f, 1e-4f);
    EXPECT_GT(nodes[22].x, 1.5f);

    auto* stream = cloth.object().get_component<engine::VertexStream>();
    ASSERT_NE(stream, nullptr);
    const auto& vertices = stream->positions;
    ASSERT_EQ(vertices.size(), nodes.size());
    EXPECT_NEAR(cloth.transform().transform_point(vertices[22]).y, nodes[22].y, 1e-3f);
    EXPECT_EQ(stream->triangles.size(), 4u * 4u * 6u);
    EXPECT_EQ(stream->uv.size(), nodes.size());
}

// Air blowing through the hanging cloth lifts it away downwind; still air leaves it hanging.
TEST_F(ClothTest, WindAcrossTheClothPushesItDownwind) {
    engine::Cloth& calm = make_cloth(Vec3(-5.0f, 5.0f, 0.0f));
    engine::Cloth& windy = make_cloth(Vec3(5.0f, 5.0f, 0.0f));
    windy.wind = Vec3(0.0f, 0.0f, 8.0f);
    step(180);
    EXPECT_NEAR(mean_z_of_bottom_row(calm), 0.0f, 0.02f);
    EXPECT_GT(mean_z_of_bottom_row(windy), 0.2f);
}

// Disabled, the cloth stops and lies flat in its rest shape; enabled, it simulates anew.
TEST_F(ClothTest, DisablingStopsTheClothAndLaysItFlat) {
    engine::Cloth& cloth = make_cloth(Vec3(0.0f, 5.0f, 0.0f));
    cloth.wind = Vec3(0.0f, 0.0f, 8.0f);
    step(60);
    const auto& stream = *cloth.object().get_component<engine::VertexStream>();
    EXPECT_GT(stream.positions.back().z, 0.05f);
    cloth.set_enabled(false);
    EXPECT_FALSE(cloth.simulating());
    EXPECT_TRUE(cloth.node_positions().empty());
    step(10);
    EXPECT_EQ(stream.positions.back(), Vec3(0.5f, -1.0f, 0.0f));
    cloth.set_enabled(true);
    step(60);
    EXPECT_TRUE(cloth.simulating());
    EXPECT_GT(cloth.node_positions().back().z, 0.05f);
}

}  // namespace
}  // namespace bulwark
