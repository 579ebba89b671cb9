#include "content/screens/property_page_panel.h"

#include "content/screens/panel_parts.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "screens/property_list_page.h"
#include "screens/scroll_reset.h"

namespace bulwark::content {

using namespace panel_parts;

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Over the battle HUD, under the boxes and the prompt toast.
constexpr int kDepth = 100;

constexpr Vec2 kFrameSize{900.0f, 580.0f};
constexpr Vec2 kViewSize{840.0f, 330.0f};
// Two rows of upgrades a line; the last line lies below the view until the page is scrolled.
constexpr Vec2 kCellSize{415.0f, 110.0f};
constexpr int kCellsPerLine = 2;
constexpr Vec2 kRowSize{400.0f, 98.0f};
constexpr Vec2 kBuySize{124.0f, 56.0f};

constexpr Color kRow{0.2f, 0.22f, 0.27f, 1.0f};
constexpr Color kIcon{0.55f, 0.75f, 0.95f, 1.0f};
constexpr Color kLevel{0.75f, 0.85f, 1.0f, 1.0f};
constexpr Color kHint{1.0f, 1.0f, 1.0f, 0.35f};

constexpr int kCaptionClose = 3122;

// A row of the template: icon with the level under it, the name, and the buy button whose
// caption is the price beside a coin.
void add_row_template(SceneObject& background, SceneObject& page) {
    const int depth = kDepth + 4;
    SceneObject& item = background.create_child("item");
    add_sprite(item, kRowSize, kRow, depth);
    item.add_component<engine::UiDragScroll>();
    item.add_component<engine::UiCollider>();

    SceneObject& icon = child_at(item, "icon", {-150.0f, 0.0f});
    sprite_at(icon, "Sprite", {0.0f, 10.0f}, {56.0f, 56.0f}, kIcon, depth + 1);
    label_at(icon, "level", {0.0f, -34.0f}, 18, 90.0f, depth + 1).set_color(kLevel);

    label_at(item, "title", {-35.0f, 0.0f}, kTextFontSize - 4, 150.0f, depth + 1)
        .set_max_line_chars(10);

    SceneObject& buy =
        add_pressable(item, "buy", {128.0f, 0.0f}, kBuySize, kButton, depth + 1, page, "OnClick");
    sprite_at(buy, "coin", {-40.0f, 0.0f}, {22.0f, 22.0f}, Color::white(), depth + 2, "icon_gold");
    label_at(buy, "price", {14.0f, 0.0f}, kButtonFontSize, 80.0f, depth + 2);
    item.set_active(false);
}

void add_rows_view(SceneObject& background, SceneObject& page) {
    SceneObject& scroll = child_at(background, "scroll", {0.0f, 20.0f});
    auto& view = scroll.add_component<engine::UiScrollView>();
    view.set_size(kViewSize.x, kViewSize.y);
    view.set_depth(kDepth + 2);
    scroll.add_component<engine::UiCollider>();
    scroll.add_component<scroll_reset>();
    const float left = -kCellSize.x * (kCellsPerLine - 1) * 0.5f;
    const float top = kViewSize.y * 0.5f - kCellSize.y * 0.5f;
    SceneObject& rows = child_at(scroll, "Grid", {left, top});
    auto& grid = rows.add_component<engine::UiGrid>();
    grid.set_cell_size(kCellSize.x, kCellSize.y);
    grid.set_max_per_line(kCellsPerLine);
    view.set_content(&rows);
    // The hint that more rows lie below, gone once the player drags the list.
    sprite_at(scroll, "Sprite", {0.0f, -kViewSize.y * 0.5f + 10.0f}, {80.0f, 10.0f}, kHint,
              kDepth + 8);
    add_row_template(background, page);
}

}  // namespace

SceneObject& build_property_page_panel(SceneObject& ui) {
    SceneObject& page = hidden_child(ui, "property");
    add_backdrop(page, kDepth);
    SceneObject& background = page.create_child("background");
    add_sprite(background, kFrameSize, kFrame, kDepth + 1);
    SceneObject& slogan = child_at(background, "slogan", {0.0f, 245.0f});
    add_label(slogan.create_child("slogan"), kTitleFontSize, 500.0f, kDepth + 2);
    SceneObject& gold = child_at(background.create_child("res"), "gold", {330.0f, 245.0f});
    sprite_at(gold, "icon", {-60.0f, 0.0f}, {32.0f, 32.0f}, Color::white(), kDepth + 2,
              "icon_gold");
    label_at(gold, "label", {20.0f, 0.0f}, kTextFontSize, 120.0f, kDepth + 2).set_color(kGold);
    add_rows_view(background, page);
    // Above the strip along the screen's bottom where the prompt toast shows.
    bind_back_key(add_button(background, "close", {0.0f, -205.0f}, kCloseButton, kDepth + 2,
                             kCaptionClose, page, "ClosePage"));
    page.add_component<PropertyListPage>();
    return page;
}

}  // namespace bulwark::content
