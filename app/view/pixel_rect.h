#pragma once

#include <optional>

namespace bulwark::view {

// A rectangle in screen pixels, origin bottom-left, y up (the engine's screen space).
struct PixelRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool operator==(const PixelRect&) const = default;
};

// The same rectangle in OpenGL's normalised device coordinates (-1..1 across the screen).
struct ClipRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

ClipRect to_clip(const PixelRect& rect, int screen_width, int screen_height);

// The part of a sprite a fill amount shows: the left `fill` of its width (0..1, NaN as 0).
PixelRect fill_from_left(const PixelRect& rect, float fill);

// A slider's knob on its track at the value (0..1): as wide as the track is high, half again as
// tall, centred on the track's height, its centre running from half a knob inside the left end
// to half a knob inside the right, so that it never leaves the track.
PixelRect slider_knob(const PixelRect& track, float value);

// The overlap of two rectangles; an empty rectangle when they do not meet.
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// The scissor box (whole pixels, covering every pixel the rectangle touches) inside the screen.
struct ScissorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ScissorBox scissor_box(const PixelRect& rect, int screen_width, int screen_height);

// The part of the window the game draws in, in drawable pixels from the bottom-left corner.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The game's area in a window of this size: the whole window while its shape lies between
// 4:3 and 16:9, else the largest centred area of the nearest of those shapes, with black bars
// beside it (a wide window) or above and below it (a tall one). The UI keeps its layout's
// whole width, so a window wider than the layout would cut its top and bottom rows off.
ScreenArea letterbox(int window_width, int window_height);

}  // namespace bulwark::view
