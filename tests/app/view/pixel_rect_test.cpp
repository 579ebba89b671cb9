/*
 * Checks the rectangle arithmetic between layout and drawing: pixels to clip space, fill bars,
 * slider knobs, overlaps, scissor boxes and the letterboxed game area. Each function is called on
 * plain values with nothing shared between tests, and the tables include out-of-range input to pin
 * down the clamping.
 */
#include "app/view/pixel_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bulwark::view {
namespace {

// Compares edge by edge, so a failure names the edge that is off, and allows for float rounding.
void expect_rect(const PixelRect& got, const PixelRect& want) {
    EXPECT_FLOAT_EQ(got.x0, want.x0);
    EXPECT_FLOAT_EQ(got.y0, want.y0);
    EXPECT_FLOAT_EQ(got.x1, want.x1);
    EXPECT_FLOAT_EQ(got.y1, want.y1);
}

TEST(ToClip, MapsPixelsOntoMinusOneToOne) {
    // clip = pixel / size * 2 - 1 on each axis.
    struct Case {
        PixelRect rect;
        int w, h;
        ClipRect expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 1280.0f, 720.0f}, 1280, 720, {-1.0f, -1.0f, 1.0f, 1.0f}},
        {{320.0f, 180.0f, 960.0f, 540.0f}, 1280, 720, {-0.5f, -0.5f, 0.5f, 0.5f}},
        {{0.0f, 360.0f, 640.0f, 720.0f}, 1280, 720, {-1.0f, 0.0f, 0.0f, 1.0f}},
        {{100.0f, 50.0f, 150.0f, 100.0f}, 200, 100, {0.0f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        // In the second row x0 = 320 / 1280 * 2 - 1 = -0.5. The last row has a width unlike its
        // height, so swapped axes would show: x0 = 100 / 200 * 2 - 1 = 0, y1 = 100 / 100 * 2 - 1 =
        // 1.
        const ClipRect got = to_clip(c.rect, c.w, c.h);
        EXPECT_FLOAT_EQ(got.x0, c.expected.x0);
        EXPECT_FLOAT_EQ(got.y0, c.expected.y0);
        EXPECT_FLOAT_EQ(got.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(got.y1, c.expected.y1);
    }
}

TEST(FillFromLeft, KeepsTheLeftEdgeAndShortensTheRight) {
    const PixelRect bar{100.0f, 10.0f, 300.0f, 30.0f};  // 200 wide
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The right edge is 100 + fill * 200 with fill held to 0..1, so 0.25 gives 150. NaN counts as
    // an empty bar.
    const std::pair<float, float> cases[] = {
        {1.0f, 300.0f}, {0.5f, 200.0f},  {0.25f, 150.0f}, {0.0f, 100.0f},
        {2.0f, 300.0f}, {-1.0f, 100.0f}, {nan, 100.0f},
    };
    for (const auto& [fill, right] : cases) {
        expect_rect(fill_from_left(bar, fill), {100.0f, 10.0f, right, 30.0f});
    }
}

// A 300 x 24 track: the knob is 24 wide and 36 tall, its centre from 112 to 388.
TEST(SliderKnob, RunsAlongTheTrackWithoutLeavingIt) {
    const PixelRect track{100.0f, 50.0f, 400.0f, 74.0f};
    const std::pair<float, float> cases[] = {
        {0.0f, 112.0f}, {0.5f, 250.0f}, {1.0f, 388.0f}, {2.0f, 388.0f}, {-1.0f, 112.0f}};
    for (const auto& [value, centre] : cases) {
        // The centre is 112 + value * 276, so 0.5 gives 250. Staying 12 from either end keeps the
        // knob within the track's length, while its height, 62 - 18 = 44 to 62 + 18 = 80, sticks
        // out 6 on both sides.
        expect_rect(slider_knob(track, value), {centre - 12.0f, 44.0f, centre + 12.0f, 80.0f});
    }
}

TEST(Intersect, GivesTheOverlapOrAnEmptyRectangle) {
    expect_rect(intersect({0.0f, 0.0f, 100.0f, 100.0f}, {50.0f, 20.0f, 150.0f, 80.0f}),
                {50.0f, 20.0f, 100.0f, 80.0f});
    // The two share their whole y range but lie 10 apart in x; a gap on one axis is enough.
    EXPECT_TRUE(intersect({0.0f, 0.0f, 10.0f, 10.0f}, {20.0f, 0.0f, 30.0f, 10.0f}).empty());
}

TEST(ScissorBox, CoversEveryTouchedPixelInsideTheScreen) {
    struct Case {
        PixelRect rect;
        ScissorBox expected;
    };
    const Case cases[] = {
        {{10.0f, 20.0f, 110.0f, 70.0f}, {10, 20, 100, 50}},
        {{10.5f, 20.5f, 20.2f, 30.7f}, {10, 20, 11, 11}},       // floor the start, ceil the end
        {{-50.0f, -10.0f, 100.0f, 900.0f}, {0, 0, 100, 720}},   // clamped to 1280x720
        {{1300.0f, 10.0f, 1400.0f, 20.0f}, {1280, 10, 0, 10}},  // off screen: nothing
    };
    // The second row covers pixels 10 to 21 across and 20 to 31 up, 11 each way. In the last row
    // both x edges clamp to 1280, which leaves width 0, not a negative one.
    for (const Case& c : cases) {
        const ScissorBox got = scissor_box(c.rect, 1280, 720);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

TEST(Letterbox, KeepsWindowsFrom4By3To16By9WholeAndBarsTheOthers) {
    struct Case {
        int width, height;
        ScreenArea area;
    };
    // 1280x400 is wider than 16:9: the area is 400 * 16 / 9 = 711 wide and starts at (1280 - 711)
    // / 2 = 284, both rounded down. 600x800 is narrower than 4:3: 600 * 3 / 4 = 450 high, starting
    // at (800 - 450) / 2 = 175. A window without size gives an empty area.
    for (const Case& c :
         {Case{1280, 720, {0, 0, 1280, 720}}, Case{800, 600, {0, 0, 800, 600}},
          Case{1280, 400, {284, 0, 711, 400}}, Case{2560, 1080, {320, 0, 1920, 1080}},
          Case{600, 800, {0, 175, 600, 450}}, Case{0, 0, {0, 0, 0, 0}}}) {
        EXPECT_EQ(letterbox(c.width, c.height), c.area) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace bulwark::view
