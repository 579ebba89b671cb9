// The guard's monitor in the story gate's yard.

#include <gtest/gtest.h>

#include "content/story/story_scenes.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/screens/gaze/gaze_fixture.h"

namespace bulwark::testing {
namespace {

class WatchMonitorTest : public GazeTest {
protected:
    WatchMonitorTest() { world.provide<engine::Graphics>(&graphics); }
    ~WatchMonitorTest() override { world.provide<engine::Graphics>(nullptr); }

    engine::Graphics graphics;
};

// Each frame the monitor's camera takes the tower's picture through the green glass into the
// texture the monitor shows, and the tower's lens takes the monitor's field of view.
TEST_F(WatchMonitorTest, EachFrameTheTowersPictureReachesTheMonitorThroughItsGlass) {
    start();
    content::register_story_scenes(world);
    ASSERT_TRUE(world.load_scene(content::kStoryScene));
    graphics.take_blits();
    step();
    const auto* tower = world.find("watch_eye")->get_component<engine::Camera>();
    const auto* glass = world.find("watch_screen")->get_component<engine::Camera>();
    const auto& shown = world.find("monitor")->get_component<engine::MeshRenderer>()->material();
    EXPECT_EQ(shown.main_texture(), glass->target_texture);
    EXPECT_FLOAT_EQ(tower->field_of_view, glass->field_of_view);
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<engine::Blit> blits = graphics.take_blits();
        ASSERT_EQ(blits.size(), 1u) << frame;
        EXPECT_EQ(blits[0].source, tower->target_texture);
        EXPECT_EQ(blits[0].target, glass->target_texture);
        ASSERT_TRUE(blits[0].material);
        EXPECT_GT(blits[0].material->color().g, blits[0].material->color().r);
        step();
    }
}

}  // namespace
}  // namespace bulwark::testing
