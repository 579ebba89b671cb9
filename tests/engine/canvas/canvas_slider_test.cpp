#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/canvas.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

using CanvasSliderTest = bulwark::testing::WorldTest;

// Listeners that add listeners while they are called, many times over so that the list has to
// grow: each call sees the listeners there were when the value changed, and the added ones
// hear the next change. (Before the lists were copied, the growing list was read after it
// had moved.)
TEST_F(CanvasSliderTest, AListenerThatAddsListenersIsSafeAndTheNewOnesHearTheNextChange) {
    auto& slider = world.create_object("slider").add_component<CanvasSlider>();
    std::vector<float> heard;
    slider.add_listener([&](float value) {
        heard.push_back(value);
        for (int i = 0; i < 64; ++i) {
            slider.add_listener([&heard](float v) { heard.push_back(-v); });
        }
    });
    slider.set_value(0.5f);
    EXPECT_EQ(heard, std::vector<float>{0.5f});
    heard.clear();
    slider.set_value(0.25f);
    ASSERT_EQ(heard.size(), 65u);
    EXPECT_EQ(heard.front(), 0.25f);
    EXPECT_EQ(heard.back(), -0.25f);
}

}  // namespace
}  // namespace engine
