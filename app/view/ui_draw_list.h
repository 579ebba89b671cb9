#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/view/pixel_rect.h"
#include "engine/math/vec.h"

namespace engine {
class UiRoot;
class UiWidget;
class World;
}  // namespace engine

namespace bulwark::view {

enum class UiItemKind { sprite, label, texture };

// One widget of a UI root as the player draws it.
struct UiDrawItem {
    UiItemKind kind = UiItemKind::sprite;
    const engine::UiWidget* widget = nullptr;
    PixelRect rect;                 // the widget's rectangle on screen (a sprite's fill applied)
    std::optional<PixelRect> clip;  // the clipping panels above it, intersected
    engine::Color color;            // effective colour and alpha
    float grey = 0.0f;              // 0 full colour .. 1 grey ("_bw")
    float pixels_per_unit = 1.0f;   // the root's scale, for font sizes
    int depth = 0;
    int order = 0;  // position in the hierarchy walk
};

// The visible widgets under a root (active objects, enabled widgets, alpha above 0, inside
// their clipping), in drawing order.
std::vector<UiDrawItem> ui_draw_list(const engine::UiRoot& root);

// Lower depth first; equal depths keep hierarchy order, so later objects draw on top.
void sort_for_drawing(std::vector<UiDrawItem>& items);

// The active, enabled UI roots of a world, in hierarchy order.
std::vector<const engine::UiRoot*> ui_roots(const engine::World& world);

}  // namespace bulwark::view
