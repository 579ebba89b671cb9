/*
 * Does the rectangle arithmetic between the UI's pixels and what OpenGL takes, and works out which
 * part of a window the game draws in. The functions are pure: each returns a new value and keeps
 * no state.
 */
#include "app/view/pixel_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_widget.h"

namespace bulwark::view {

// At a screen width of 1920, x = 480 becomes -0.5. Sizes below 1 count as 1, so that nothing is
// divided by zero.
ClipRect to_clip(const PixelRect& rect, int screen_width, int screen_height) {
    const float w = static_cast<float>(std::max(screen_width, 1));
    const float h = static_cast<float>(std::max(screen_height, 1));
    return {rect.x0 / w * 2.0f - 1.0f, rect.y0 / h * 2.0f - 1.0f, rect.x1 / w * 2.0f - 1.0f,
            rect.y1 / h * 2.0f - 1.0f};
}

PixelRect fill_from_left(const PixelRect& rect, float fill) {
    PixelRect out = rect;
    out.x1 = rect.x0 + rect.width() * engine::ui_clamp01(fill);
    return out;
}

PixelRect slider_knob(const PixelRect& track, float value) {
    // A track narrower than it is high limits the knob to its own width. On a track 100 by 20 at
    // 0.25, the knob is 20 wide with its centre at 10 + 80 * 0.25 = 30.
    const float width = std::min(track.height(), track.width());
    const float height = track.height() * 1.5f;
    const float x = track.x0 + width * 0.5f + (track.width() - width) * engine::ui_clamp01(value);
    const float y = (track.y0 + track.y1) * 0.5f;
    return {x - width * 0.5f, y - height * 0.5f, x + width * 0.5f, y + height * 0.5f};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    PixelRect out{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                  std::min(a.y1, b.y1)};
    if (out.empty()) {
        return {out.x0, out.y0, out.x0, out.y0};
    }
    return out;
}

ScissorBox scissor_box(const PixelRect& rect, int screen_width, int screen_height) {
    const int x0 = std::clamp(static_cast<int>(std::floor(rect.x0)), 0, screen_width);
    const int y0 = std::clamp(static_cast<int>(std::floor(rect.y0)), 0, screen_height);
    // Clamping from x0 upwards keeps the width from going negative, even for a rectangle wholly
    // off the screen. Edges at 10.2 and 12.5 give 10 to 13, a width of 3.
    const int x1 = std::clamp(static_cast<int>(std::ceil(rect.x1)), x0, screen_width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(rect.y1)), y0, screen_height);
    return {x0, y0, x1 - x0, y1 - y0};
}

ScreenArea letterbox(int window_width, int window_height) {
    constexpr double kWidest = 16.0 / 9.0;
    constexpr double kTallest = 4.0 / 3.0;
    if (window_width <= 0 || window_height <= 0) {
        return {0, 0, std::max(window_width, 0), std::max(window_height, 0)};
    }
    const double aspect = static_cast<double>(window_width) / window_height;
    ScreenArea area{0, 0, window_width, window_height};
    // A 2560 by 1080 window is wider than 16:9, so the area becomes 1920 wide and starts at x =
    // 320.
    if (aspect > kWidest) {
        area.width = std::max(1, static_cast<int>(std::lround(window_height * kWidest)));
    } else if (aspect < kTallest) {
        area.height = std::max(1, static_cast<int>(std::lround(window_width / kTallest)));
    }
    area.x = (window_width - area.width) / 2;
    area.y = (window_height - area.height) / 2;
    return area;
}

}  // namespace bulwark::view
