#include "app/view/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bulwark::view {
namespace {

struct Draw {
    const void* gpu;
    const void* material;
    int queue;
    float far_side;
    float run_far_side = 0.0f;
    char name;
};

// The names of the draws in their order.
std::string order(std::vector<Draw> draws) {
    order_front_to_back(draws);
    std::string names;
    for (const Draw& d : draws) {
        names += d.name;
    }
    return names;
}

// Stand-ins for meshes and materials: only their addresses count.
const int meshes[2] = {};
const int materials[2] = {};
const int* const mesh_a = &meshes[0];
const int* const mesh_b = &meshes[1];
const int* const stone = &materials[0];
const int* const earth = &materials[1];

TEST(DrawOrder, RunsGoNearToFarByTheirNearestMember) {
    // The ground (far side far off) after the figures standing on it; the two stone cubes
    // (one near, one far) together, before the sphere that is nearer than the far cube.
    EXPECT_EQ(order({{mesh_a, earth, 2000, 60.0f, 0.0f, 'g'},
                     {mesh_a, stone, 2000, 30.0f, 0.0f, 'c'},
                     {mesh_b, stone, 2000, 12.0f, 0.0f, 's'},
                     {mesh_a, stone, 2000, 10.0f, 0.0f, 'C'}}),
              "cCsg");
}

TEST(DrawOrder, QueueComesBeforeDistance) {
    EXPECT_EQ(order({{mesh_a, stone, 2450, 1.0f, 0.0f, 'l'},
                     {mesh_b, stone, 2000, 50.0f, 0.0f, 'f'},
                     {mesh_a, earth, 1000, 90.0f, 0.0f, 'b'}}),
              "bfl");
}

TEST(DrawOrder, RunsAtTheSameDistanceStayWhole) {
    // Two meshes of one object share their distance: each run stays in one piece.
    const std::string names = order({{mesh_a, stone, 2000, 5.0f, 0.0f, 'a'},
                                     {mesh_b, stone, 2000, 5.0f, 0.0f, 'b'},
                                     {mesh_a, stone, 2000, 8.0f, 0.0f, 'a'},
                                     {mesh_b, stone, 2000, 9.0f, 0.0f, 'b'}});
    EXPECT_TRUE(names == "aabb" || names == "bbaa") << names;
}

}  // namespace
}  // namespace bulwark::view
