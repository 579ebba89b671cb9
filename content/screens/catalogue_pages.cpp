/*
 * Lays out the two catalogue pages as trees of scene objects under the UI root. The shared helpers
 * build from the outside in: a framed background with title and close button, a scrolling grid, a
 * hidden template card and a details page. Each builder then adds its own counter and navigation,
 * and puts the page components on last. The lists are left empty here. Buttons carry only the page
 * object and a method name, and the components are given no pointers to the parts, so object
 * names, nesting and method strings must be kept in step with the page code.
 */
#include "content/screens/catalogue_pages.h"

#include <tuple>

#include "battle/placement/draggable.h"
#include "content/screens/panel_parts.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_toggle.h"
#include "screens/dark_net.h"
#include "screens/surviving_list_page.h"
#include "screens/weapon_list.h"

namespace bulwark::content {

using engine::Color;
using engine::Vec2;
using namespace panel_parts;

namespace {

// Over the battle HUD and its intermission, and over the main menu's dialogs.
constexpr int kArsenalDepth = 50;
// Each page counts its depths up from its base: the list and its cards use offsets up to 7, the
// details page starts at 20 and ends at 23. A new layer on a card has to stay below 20 or it shows
// through the details page.
constexpr int kDarkNetDepth = 45;

constexpr Vec2 kFrameSize{1040.0f, 600.0f};
// The height is exactly two rows of 190. Six columns of 150 take 900 of the width, leaving 30 at
// either side.
constexpr Vec2 kViewSize{960.0f, 380.0f};
// With this centre the view runs from y 165 down to -215, which keeps the title and tabs above it
// and the tips, page buttons or scroll bar below it.
constexpr Vec2 kViewAt{0.0f, -25.0f};
constexpr Vec2 kCellSize{150.0f, 190.0f};
// A card leaves a gap to the next in its grid cell.
constexpr Vec2 kCardSize{kCellSize.x - 12.0f, kCellSize.y - 12.0f};
constexpr int kCellsPerRow = 6;
// Centred at y -70 on the card, a badge spans -88 to -52, just inside the card's lower edge at
// -89.
constexpr Vec2 kBadgeSize{120.0f, 36.0f};
constexpr int kSmallFont = 20;
constexpr int kTitleFont = 14;
constexpr int kCountFont = 14;
// The icon leaves a strip across the card's top for the prop count.
constexpr Vec2 kIconAt{0.0f, 28.0f};
constexpr float kIconSize = 80.0f;
// The padlock of a locked card, from its badge: over the icon's upper right corner.
constexpr Vec2 kLockAt{44.0f, 140.0f};

constexpr Color kCellColour{0.22f, 0.25f, 0.3f, 1.0f};
constexpr Color kHeld{0.4f, 0.4f, 0.42f, 1.0f};
constexpr Color kLocked{0.2f, 0.35f, 0.6f, 1.0f};
constexpr Color kRow{0.16f, 0.18f, 0.22f, 1.0f};

// Language ids of the captions.
constexpr int kCaptionClose = 3208;
constexpr int kCaptionTake = 3227;
constexpr int kCaptionInHand = 3228;
constexpr int kCaptionOwned = 3229;
constexpr int kCaptionUnlockTitle = 3230;
constexpr int kCaptionGuns = 3231;
constexpr int kCaptionDefences = 3232;
constexpr int kCaptionSurvivors = 3233;

// Presses are sent to the page as a method name, so one page object answers for its buttons. The
// face lies at the given depth and the caption one above it.
engine::SceneObject& add_small_button(engine::SceneObject& parent, const char* name, Vec2 at,
                                      Vec2 size, Color colour, int depth, int caption,
                                      engine::SceneObject& page, const char* method) {
    engine::SceneObject& button =
        add_pressable(parent, name, at, size, colour, depth, page, method);
    // A caption of 0 makes no "Label" child at all, so a caller that wants its own text can create
    // one under that name without a duplicate.
    if (caption > 0) {
        add_caption(button.create_child("Label"), caption, kSmallFont, size.x, depth + 1);
    }
    return button;
}

// A badge with a coin or diamond mark (the picture art) and its price "price".
void add_price_badge(engine::SceneObject& cell, const char* name, const char* art, Color colour,
                     int depth, engine::SceneObject& page) {
    // The badge has no caption of its own, because the mark and the price fill it: the mark ends
    // at x -27, left of the price centred at 14.
    engine::SceneObject& badge =
        add_small_button(cell, name, {0.0f, -70.0f}, kBadgeSize, colour, depth, 0, page, "click");
    sprite_at(badge, "mark", {-38.0f, 0.0f}, {22.0f, 22.0f}, Color::white(), depth + 1, art);
    label_at(badge, "price", {14.0f, 0.0f}, kSmallFont, 80.0f, depth + 1);
    // All four badges of a card sit on the same spot and start hidden; two active at once would
    // cover each other.
    badge.set_active(false);
}

// A locked card wears a padlock on its icon's upper right corner, shown with its diamond price.
void add_lock_mark(engine::SceneObject& cell) {
    // The badge "unlock" must already be on the cell, since the padlock becomes its child and so
    // appears and disappears with it.
    engine::SceneObject* badge = cell.find_child("unlock");
    auto* face = badge ? badge->get_component<engine::UiSprite>() : nullptr;
    // Two above the badge's face clears the badge's own mark and price, which lie one above it.
    const int depth = face ? face->depth() + 2 : 0;
    // Relative to the badge at y -70, the offset of 140 puts the lock at (44, 70) on the card, by
    // the icon's corner at (40, 68).
    sprite_at(*badge, "lock", kLockAt, {34.0f, 34.0f}, Color::white(), depth, "icon_lock");
}

// The cell template "item": icon, title, prop count and the four badges; a press on the cell
// opens the details page, a drag scrolls the list or, on the build lists, places the item.
void add_cell_template(engine::SceneObject& background, engine::SceneObject& page, int depth,
                       int select_caption) {
    // The template hangs under the background, beside "scroll" and not inside "scroll/Grid", so it
    // never takes a cell of the grid itself.
    engine::SceneObject& item = add_pressable(background, "item", {}, kCardSize, kCellColour, depth,
                                              page, "ShowDetailsPage");
    item.add_component<engine::UiDragScroll>();
    // Placing by drag starts switched off, so a card scrolls the list unless its Draggable is
    // enabled.
    item.add_component<Draggable>().set_enabled(false);
    auto& icon = child_at(item, "Texture", kIconAt).add_component<engine::UiTexture>();
    icon.set_size(kIconSize, kIconSize);
    icon.set_depth(depth + 1);
    // A long name takes two lines between the icon and the badge rather than the next card.
    wrap_to_width(label_at(item, "title", {0.0f, -33.0f}, kTitleFont, kCardSize.x - 8.0f, depth + 1,
                           LineHeight::tight))
        .object()
        .set_active(false);
    // Within its own card, clear of the next card's count.
    const float strip = (kCardSize.y * 0.5f + kIconAt.y + kIconSize * 0.5f) * 0.5f;
    // The strip's centre comes to 78.5, midway between the icon's top at 28 + 40 = 68 and the
    // card's top at 89.
    wrap_to_width(label_at(item, "num", {0.0f, strip}, kCountFont, kCardSize.x - 8.0f, depth + 2,
                           LineHeight::tight))
        .object()
        .set_active(false);
    add_small_button(item, "select_already", {0.0f, -70.0f}, kBadgeSize, kHeld, depth + 2,
                     kCaptionInHand, page, "click")
        .set_active(false);
    // The caption is the one part of the card that differs between the pages: "take" in the
    // arsenal, "owned" on the diamond page.
    add_small_button(item, "select", {0.0f, -70.0f}, kBadgeSize, kButton, depth + 2, select_caption,
                     page, "click")
        .set_active(false);
    add_price_badge(item, "buy", "icon_gold", kAdButton, depth + 2, page);
    add_price_badge(item, "unlock", "icon_dia", kLocked, depth + 2, page);
    // Has to follow the "unlock" badge above, which it looks up by name.
    add_lock_mark(item);
    item.set_active(false);
}

// The scrolling grid "scroll/Grid" with its scroll hint "scroll/Sprite"; returns the view.
engine::UiScrollView& add_list(engine::SceneObject& background, int depth) {
    engine::SceneObject& scroll = child_at(background, "scroll", kViewAt);
    auto& view = scroll.add_component<engine::UiScrollView>();
    view.set_size(kViewSize.x, kViewSize.y);
    view.set_depth(depth);
    // Lets a drag begin in the gaps between the cards as well as on a card.
    scroll.add_component<engine::UiCollider>();
    // The centre of the first cell, not its corner: x is -150 * 5 / 2 = -375, so six columns run
    // evenly to 375, and y is 190 - 95 = 95, flush with the view's top.
    const Vec2 first{-kCellSize.x * (kCellsPerRow - 1) * 0.5f,
                     kViewSize.y * 0.5f - kCellSize.y * 0.5f};
    engine::SceneObject& cells = child_at(scroll, "Grid", first);
    auto& grid = cells.add_component<engine::UiGrid>();
    grid.set_cell_size(kCellSize.x, kCellSize.y);
    grid.set_max_per_line(kCellsPerRow);
    view.set_content(&cells);
    // Its left edge at x 458 is clear of the last card, which ends at 375 + 69 = 444, and its
    // depth is above the cards' labels.
    sprite_at(scroll, "Sprite", {kViewSize.x * 0.5f - 14.0f, -kViewSize.y * 0.5f + 30.0f},
              {16.0f, 40.0f}, kGold, depth + 5);
    return view;
}

// The details page: name, icon, description and caption in "Container", the property rows of
// the grid "Grid" copied from "item", and its close button. "Container" hangs from the middle
// of "text_area", lower when there are many rows.
void add_details_page(engine::SceneObject& page, int depth) {
    engine::SceneObject& details = page.create_child("details_page");
    add_backdrop(details, depth);
    sprite_at(details, "frame", {0.0f, 0.0f}, {720.0f, 640.0f}, kFrame, depth + 1);
    label_at(child_at(details, "slogan", {0.0f, 270.0f}), "name", {0.0f, 0.0f}, kTitleFontSize,
             600.0f, depth + 2);
    engine::SceneObject& icon_background = child_at(details, "icon_background", {-220.0f, 160.0f});
    add_sprite(icon_background, {140.0f, 140.0f}, kCellColour, depth + 2);
    auto& icon = icon_background.create_child("Texture").add_component<engine::UiTexture>();
    icon.set_size(120.0f, 120.0f);
    icon.set_depth(depth + 3);
    // One column of rows 36 high; the row's face is 32, which leaves a gap of 4 between
    // neighbours.
    engine::SceneObject& grid = child_at(details, "Grid", {120.0f, 210.0f});
    auto& rows = grid.add_component<engine::UiGrid>();
    rows.set_cell_size(380.0f, 36.0f);
    rows.set_max_per_line(1);
    // The row template is a sibling of the grid, so the hidden original does not count as a row.
    engine::SceneObject& row = child_at(details, "item", {0.0f, 0.0f});
    add_sprite(row, {370.0f, 32.0f}, kRow, depth + 2);
    sprite_at(row, "Sprite", {-165.0f, 0.0f}, {24.0f, 24.0f}, kGold, depth + 3);
    label_at(row, "Label", {20.0f, 0.0f}, kSmallFont, 320.0f, depth + 3);
    row.set_active(false);
    engine::SceneObject& area = child_at(details, "text_area", {0.0f, 80.0f});
    area.add_component<engine::UiWidget>().set_size(640.0f, 20.0f);
    // The container has no height of its own. It is only the point its texts hang from, so moving
    // the anchor's offset shifts description and details together.
    engine::SceneObject& container = child_at(details, "Container", {0.0f, 0.0f});
    container.add_component<engine::UiWidget>().set_size(640.0f, 0.0f);
    // The fraction 0.5 ties the container's top to the middle of the area, and the short offset is
    // the starting state.
    container.add_component<engine::UiAnchor>().set_anchor(engine::UiEdge::top, &area, 0.5f,
                                                           CatalogueList::kDetailsOffsetShort);
    label_at(container, "description", {0.0f, -15.0f}, kTextFontSize, 600.0f, depth + 2)
        .set_color(kGold);
    label_at(container, "details", {0.0f, -55.0f}, kSmallFont, 600.0f, depth + 2);
    // Closing the details has its own method, apart from the "click" that the page's main close
    // button sends, so the page can stay open behind it.
    bind_back_key(add_small_button(details, "close_details", {0.0f, -295.0f}, {200.0f, 44.0f},
                                   kCloseButton, depth + 2, kCaptionClose, page,
                                   "CloseDetailsPage"));
}

// The frame "background" with its title "slogan/slogan", the close button and the list.
engine::SceneObject& add_background(engine::SceneObject& page, int depth, int title_caption) {
    add_backdrop(page, depth);
    engine::SceneObject& background = child_at(page, "background", {0.0f, 0.0f});
    add_sprite(background, kFrameSize, kFrame, depth + 1);
    engine::SceneObject& title =
        child_at(child_at(background, "slogan", {0.0f, 260.0f}), "slogan", {0.0f, 0.0f});
    // A title id of 0 leaves a plain label with no language id, for a page whose title is set at
    // run time.
    if (title_caption > 0) {
        add_caption(title, title_caption, kTitleFontSize, 600.0f, depth + 2);
    } else {
        add_label(title, kTitleFontSize, 600.0f, depth + 2);
    }
    bind_back_key(add_small_button(background, "close", {450.0f, 260.0f}, {110.0f, 50.0f},
                                   kCloseButton, depth + 2, kCaptionClose, page, "click"));
    return background;
}

// Builds "res/<name>" in the upper left corner. The colour goes to the number only; the icon is
// drawn white so that its art keeps its own colours.
engine::SceneObject& add_resource(engine::SceneObject& background, const char* name, Color mark,
                                  const char* art, int depth) {
    engine::SceneObject& holder = child_at(background, "res", {-380.0f, 260.0f});
    engine::SceneObject& counter = child_at(holder, name, {0.0f, 0.0f});
    sprite_at(counter, "icon", {-50.0f, 0.0f}, {32.0f, 32.0f}, Color::white(), depth, art);
    label_at(counter, "label", {30.0f, 0.0f}, kTextFontSize, 140.0f, depth).set_color(mark);
    return counter;
}

}  // namespace

// Builds the arsenal page, with gold as its counter, a tips line and buttons to turn the pages.
// The title gets no caption id, because the same page serves more than one list.
engine::SceneObject& build_weapon_list_panel(engine::SceneObject& ui) {
    const int depth = kArsenalDepth;
    engine::SceneObject& page = ui.create_child("weapon_list");
    engine::SceneObject& background = add_background(page, depth, 0);
    add_resource(background, "gold", kGold, "icon_gold", depth + 2);
    label_at(background, "tips", {0.0f, -250.0f}, kSmallFont, 900.0f, depth + 2);
    engine::UiScrollView& view = add_list(background, depth + 2);
    // The page is told when a drag of the list starts; the diamond page below does not ask for
    // this.
    view.on_drag_started().push_back({&page, "onDragStarted"});
    add_cell_template(background, page, depth + 3, kCaptionTake);
    // The page buttons: back ("<") and on (">").
    for (const auto& [name, x, method, mark] : {std::tuple{"up", -450.0f, "DownWeapon", "<"},
                                                std::tuple{"down", 450.0f, "UpWeapon", ">"}}) {
        // The names run crosswise to the methods: "up" is the left button and calls "DownWeapon",
        // "down" is the right one and calls "UpWeapon".
        engine::SceneObject& button = add_small_button(
            background, name, {x, -250.0f}, {70.0f, 44.0f}, kButton, depth + 2, 0, page, method);
        // This "Label" is free to create because the button above was made with caption 0.
        add_label(button.create_child("Label"), kTextFontSize, 70.0f, depth + 3).set_text(mark);
    }
    // Twenty above the page's base, so its backdrop covers the list, the cards and their badges.
    add_details_page(page, depth + 20);
    page.find_child("details_page")->set_active(false);
    // Added once the whole tree stands, so a component that looks up its parts finds them all.
    page.add_component<weapon_list>();
    // The same page lists the survivors.
    page.add_component<SurvivingListPage>();
    return page;
}

// Builds the diamond page, with diamonds as its counter, three tabs in place of page buttons, and
// a scroll bar under the list.
engine::SceneObject& build_dark_net_panel(engine::SceneObject& ui) {
    const int depth = kDarkNetDepth;
    engine::SceneObject& page = ui.create_child("dark_net");
    engine::SceneObject& background = add_background(page, depth, kCaptionUnlockTitle);
    add_resource(background, "dia", kDiamond, "icon_dia", depth + 2);
    engine::SceneObject& tabs = child_at(background, "Container", {0.0f, 205.0f});
    const struct {
        const char* name;
        float x;
        int caption;
        const char* method;
    } kTabs[] = {{"left", -220.0f, kCaptionGuns, "OpenWeapom"},
                 {"middle", 0.0f, kCaptionDefences, "OpenFort"},
                 {"right", 220.0f, kCaptionSurvivors, "OpenSurviving"}};
    for (const auto& tab : kTabs) {
        engine::SceneObject& button = child_at(tabs, tab.name, {tab.x, 0.0f});
        add_sprite(button, {200.0f, 48.0f}, kCellColour, depth + 2);
        button.add_component<engine::UiCollider>();
        add_caption(button.create_child("Label"), tab.caption, kSmallFont, 200.0f, depth + 4);
        // The checkmark covers the whole tab, between its face and its caption, so the chosen tab
        // changes colour while its text stays readable.
        engine::SceneObject& mark = child_at(button, "checkmark", {0.0f, 0.0f});
        add_sprite(mark, {200.0f, 48.0f}, kButton, depth + 3);
        auto& toggle = button.add_component<engine::UiToggle>();
        // One group for the three tabs, so that choosing one clears the others.
        toggle.set_group(1);
        toggle.set_checkmark(&mark);
        toggle.on_change().push_back({&page, tab.method});
    }
    engine::UiScrollView& view = add_list(background, depth + 2);
    engine::SceneObject& bar = child_at(background, "scrollbar", {0.0f, -225.0f});
    // The bar lies at y -225, just below the view's lower edge at -215, and is as wide as the
    // view.
    auto& scroll_bar = bar.add_component<engine::UiProgressBar>();
    scroll_bar.set_size(kViewSize.x, 8.0f);
    scroll_bar.set_depth(depth + 2);
    sprite_at(bar, "Background", {0.0f, 0.0f}, {kViewSize.x, 8.0f}, kDim, depth + 2);
    scroll_bar.set_foreground(
        &sprite_at(bar, "Foreground", {0.0f, 0.0f}, {kViewSize.x, 8.0f}, kDiamond, depth + 3));
    // Ties the bar to the list, so that it follows the scroll position.
    view.set_scroll_bar(&scroll_bar);
    add_cell_template(background, page, depth + 3, kCaptionOwned);
    add_details_page(page, depth + 20);
    page.find_child("details_page")->set_active(false);
    page.add_component<DarkNet>();
    return page;
}

}  // namespace bulwark::content
