#pragma once

#include <string>
#include <vector>

#include "app/view/pixel_rect.h"
#include "engine/scene/ref.h"

namespace engine {
class CanvasRect;
class Input;
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::view {

enum class CanvasItemKind { text, slider, button };

// One canvas element as the player draws it.
struct CanvasDrawItem {
    CanvasItemKind kind = CanvasItemKind::text;
    engine::SceneObject* object = nullptr;
    PixelRect rect;
    std::string text;
    float value = 0.0f;  // sliders
    bool knob = false;   // sliders the player moves
};

// A canvas rectangle is anchored at the screen's centre; its position is in pixels from there.
PixelRect canvas_rect(const engine::CanvasRect& rect, int screen_width, int screen_height);

// Height of a line of the texts that have no rectangle of their own; they stack from the
// top-left corner.
inline constexpr float canvas_line_height = 24.0f;

// Every canvas element of the active objects, in hierarchy order.
std::vector<CanvasDrawItem> canvas_draw_list(const engine::World& world, int screen_width,
                                             int screen_height);

// Works the canvas's buttons and sliders with the first touch: a button clicks when the touch
// lifts over the button it went down on; a slider follows the touch from the press on.
class CanvasPointer {
public:
    void update(const engine::Input& input, const engine::World& world, int screen_width,
                int screen_height);

private:
    engine::Ref<engine::SceneObject> m_pressed;
};

}  // namespace bulwark::view
