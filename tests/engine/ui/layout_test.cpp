/*
 * Checks UI layout arithmetic against numbers worked out by hand: screen scaling, pivots,
 * inherited alpha, bar values, line breaking, anchors, grids, scrolling and toggle groups. Most
 * tests build objects under a shared fixture's root and change its screen directly. They then
 * either call a layout method at once or run frames, so that the components update themselves.
 * Pointer tests turn layout points into pixels and feed them in as touches, frame by frame. Layout
 * coordinates start at the screen's centre with y upwards, and expected positions are local to the
 * object's parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_toggle.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/case_name.h"

namespace bulwark::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

using LayoutTest = UiTest;

// The root keeps one side of its layout fixed and lets the other follow the screen's shape. The
// screen is assigned between checks with no frame run, so the scale has to come from the screen as
// it is at the call.
TEST_F(LayoutTest, RootScalesByTheKeptSide) {
    auto& root = *root_object.get_component<engine::UiRoot>();
    screen = {1920, 1080};
    EXPECT_FLOAT_EQ(root.scale(), 1.5f);  // 1080 / 720
    // The screen centre is layout (0, 0); pixel (1920, 1080) is (640, 360).
    EXPECT_EQ(root.screen_to_layout({1920.0f, 1080.0f}), Vec2(640.0f, 360.0f));
    screen = {1440, 720};
    // With the width kept at 1280 the height follows: 720 / 1.125 = 640. Keeping the height
    // instead would give a scale of 720 / 720 = 1.
    root.set_fit(engine::UiFit::width);
    EXPECT_FLOAT_EQ(root.scale(), 1.125f);  // 1440 / 1280
    EXPECT_EQ(root.visible_size(), Vec2(1280.0f, 640.0f));
}

TEST_F(LayoutTest, ChangingThePivotKeepsTheRectangle) {
    engine::SceneObject& o = world.create_object("w", &root_object);
    o.transform().set_local_position({10.0f, 20.0f, 0.0f});
    o.transform().set_local_scale({2.0f, 2.0f, 1.0f});
    auto& widget = o.add_component<engine::UiWidget>();
    widget.set_size(100.0f, 50.0f);
    // Centre pivot, scale 2: the rectangle spans x -90..110, y -30..70 in the parent.
    const engine::UiRect before = widget.rect_in(root_object.transform());
    // The shift has to include the object's scale: the rectangle is 200 x 100 in the parent, so
    // the origin goes 100 left and 50 up from (10, 20). With the unscaled 100 x 50 it would land
    // on (-40, 45) and the rectangle would jump.
    widget.set_pivot({0.0f, 1.0f});  // top-left: the origin moves to (-90, 70)
    const engine::UiRect after = widget.rect_in(root_object.transform());
    EXPECT_EQ(o.transform().local_position(), Vec3(-90.0f, 70.0f, 0.0f));
    EXPECT_EQ(after.min, before.min);
    EXPECT_EQ(after.max, before.max);
    // Pins the rectangle to real numbers; the two comparisons above would also hold if both
    // results were wrong in the same way.
    EXPECT_EQ(before.min, Vec2(-90.0f, -30.0f));
}

TEST_F(LayoutTest, AlphaIsMultipliedDownFromPanels) {
    engine::SceneObject& outer = world.create_object("outer", &root_object);
    outer.add_component<engine::UiPanel>().set_alpha(0.5f);
    engine::SceneObject& inner = world.create_object("inner", &outer);
    auto& inner_panel = inner.add_component<engine::UiPanel>();
    inner_panel.set_alpha(0.5f);
    auto& sprite = inner.add_component<engine::UiSprite>();
    sprite.set_alpha(0.8f);
    // sprite 0.8 x its own object's panel 0.5 x the outer panel 0.5; a panel counts its
    // ancestors but not itself.
    EXPECT_FLOAT_EQ(sprite.effective_alpha(), 0.2f);
    EXPECT_FLOAT_EQ(inner_panel.effective_alpha(), 0.25f);
    // Culling the outer panel zeroes what is below it without touching the alphas that were set:
    // the sprite's own 0.8 and the inner panel's 0.5 stay.
    outer.get_component<engine::UiPanel>()->set_culled(true);
    EXPECT_FLOAT_EQ(sprite.effective_alpha(), 0.0f);
}

struct BarCase {
    float current, max;
    float expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints a failing case with
// it rather than as raw bytes, so it has to stay in the same namespace as the type.
void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.current << " of " << c.max;
}

class BarTable : public UiTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTable, ValueIsTheClampedFractionAndZeroMaximumIsEmpty) {
    engine::SceneObject& o = world.create_object("bar", &root_object);
    auto& fill = o.create_child("fill").add_component<engine::UiSprite>();
    auto& bar = o.add_component<engine::UiSlider>();
    bar.set_foreground(&fill);
    // Starts from a value that no case expects, so that an expected 0 cannot pass merely because
    // nothing was written.
    bar.set_value(0.5f);
    bar.set_value(engine::UiProgressBar::fraction(GetParam().current, GetParam().max));
    EXPECT_FLOAT_EQ(bar.value(), GetParam().expected);
    // The bar passes its value on to the foreground sprite, so the two have to agree as soon as
    // the value is set, with no frame in between.
    EXPECT_FLOAT_EQ(fill.fill_amount(), GetParam().expected);
}

// NaN compares false with everything, itself included, so a clamp made of plain comparisons can
// let it through. The last case below demands 0 for it.
const float nan = std::numeric_limits<float>::quiet_NaN();

// Clamping alone does not cover the zero maximum: in IEEE arithmetic 5 / 0 is infinity, which a
// clamp to 0..1 would turn into a full bar, while the case expects an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, BarTable,
                         ::testing::Values(BarCase{30.0f, 120.0f, 0.25f},  // a quarter
                                           BarCase{-5.0f, 120.0f, 0.0f},   // below: empty
                                           BarCase{150.0f, 100.0f, 1.0f},  // above: full
                                           BarCase{0.0f, 0.0f, 0.0f},      // 0 / 0: empty
                                           BarCase{5.0f, 0.0f, 0.0f},      // x / 0: empty
                                           BarCase{nan, 10.0f, 0.0f}));    // NaN: empty

TEST_F(LayoutTest, SliderTakesItsValueFromThePointer) {
    engine::SceneObject& o = button("slider", {0.0f, 0.0f}, {200.0f, 20.0f}, 0);
    auto& slider = o.add_component<engine::UiSlider>();
    slider.set_size(200.0f, 20.0f);  // -100..100
    // The press alone sets the value; no movement is needed first.
    frame([&](engine::Input& in) { in.touch_press(0, screen_of({50.0f, 0.0f})); });
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);  // (50 + 100) / 200
    // The pointer is now outside the slider's rectangle, yet the touch that began on it still
    // drives it: (-200 + 100) / 200 = -0.5, held at 0.
    frame([&](engine::Input& in) { in.touch_move(0, screen_of({-200.0f, 0.0f})); });
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);  // left of the bar: clamped
}

struct LineCase {
    const char* text;
    // Counted in characters, not bytes. The 0 in the first case sets no width limit, so only the
    // newline breaks that text.
    int max_chars;
    std::vector<std::string> lines;
};

// A line breaks at a space where it can, and that space is dropped: "one two" is exactly 7
// characters and fits. A word longer than the limit is cut, so ten letters at 4 give 4, 4 and 2.
// The CJK text is 12 bytes for 4 characters; a limit of 3 applied to bytes would leave one
// character on a line instead of three.
TEST(UiLabel, BreaksLinesAtNewlinesAndByWidthInCharacters) {
    const LineCase cases[] = {
        {"a\nb", 0, {"a", "b"}},
        {"one two three", 7, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
         3,  // four CJK characters
         {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96", "\xE7\x95\x8C"}},
        {"ab cd\nef", 2, {"ab", "cd", "ef"}},
    };
    // One label serves all the cases, so its lines also have to be worked out anew after each
    // change of text or width.
    engine::World world;
    auto& label = world.create_object("l").add_component<engine::UiLabel>();
    for (const LineCase& c : cases) {
        label.set_text(c.text);
        label.set_max_line_chars(c.max_chars);
        EXPECT_EQ(label.lines(), c.lines) << c.text;
    }
}

TEST(UiLabel, FloatTextIsTheShortestThatReadsBack) {
    // The float nearest to 0.1 is not exactly 0.1, but "0.1" reads back as that same float, so no
    // more digits are wanted. Whole numbers carry no decimal point, and negative zero loses its
    // sign.
    const std::pair<float, const char*> cases[] = {{1.5f, "1.5"},     {3.0f, "3"},  {0.1f, "0.1"},
                                                   {-2.25f, "-2.25"}, {-0.0f, "0"}, {12.0f, "12"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(engine::UiLabel::float_text(value), text);
    }
}

struct AnchorCase {
    const char* what;
    engine::UiEdge edge;
    // The edge goes to the target's left or bottom side + relative x the target's size on that
    // axis + absolute. So relative runs from 0 at the left or bottom to 1 at the right or top, and
    // absolute is a signed offset in layout units, positive to the right or upwards.
    float relative, absolute;
    float expected_x, expected_y;  // the widget's local position after the anchor
};

void PrintTo(const AnchorCase& c, std::ostream* out) {
    *out << c.what;
}

class AnchorTable : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, EdgeGoesToTheTargetsEdgePlusOffset) {
    const AnchorCase& c = GetParam();
    // Target: 400 x 200 centred at (100, 0): x -100..300, y -100..100.
    engine::SceneObject& target = world.create_object("target", &root_object);
    target.transform().set_local_position({100.0f, 0.0f, 0.0f});
    target.add_component<engine::UiWidget>().set_size(400.0f, 200.0f);
    // Anchored: 50 x 20, centre pivot.
    engine::SceneObject& o = world.create_object("o", &root_object);
    o.add_component<engine::UiWidget>().set_size(50.0f, 20.0f);
    auto& anchor = o.add_component<engine::UiAnchor>();
    // Just one edge is anchored, so the widget keeps its size and moves along that edge's axis
    // only; the other coordinate stays 0.
    anchor.set_anchor(c.edge, &target, c.relative, c.absolute);
    // The frame makes the anchor place its widget by itself; nothing here calls apply().
    step();
    EXPECT_EQ(o.transform().local_position(), Vec3(c.expected_x, c.expected_y, 0.0f)) << c.what;
}

// The last argument builds each test's name from its description. GoogleTest requires parameter
// names to be unique within a suite and made of letters, digits and underscores, so descriptions
// have to stay distinct after the conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTable,
    ::testing::Values(
        // left edge at -100 + 0 + 10 = -90; centre 25 to its right.
        AnchorCase{"left to left", engine::UiEdge::left, 0.0f, 10.0f, -65.0f, 0.0f},
        // right edge at -100 + 400 - 10 = 290; centre 25 to its left.
        AnchorCase{"right to right", engine::UiEdge::right, 1.0f, -10.0f, 265.0f, 0.0f},
        // top edge at -100 + 0.5 x 200 - 280 = -280; centre 10 below it.
        AnchorCase{"top to middle", engine::UiEdge::top, 0.5f, -280.0f, 0.0f, -290.0f},
        // bottom edge at -100 + 0.25 x 200 = -50; centre 10 above it.
        AnchorCase{"bottom to a quarter", engine::UiEdge::bottom, 0.25f, 0.0f, 0.0f, -40.0f}),
    [](const auto& case_info) { return testing::case_name(case_info.param.what); });

TEST_F(LayoutTest, AnchoringBothEdgesSetsTheSize) {
    auto& root = *root_object.get_component<engine::UiRoot>();
    engine::SceneObject& bar = world.create_object("bar", &root_object);
    auto& widget = bar.add_component<engine::UiWidget>();
    // With the pivot on the left side, the local x is the left edge itself, which is why the check
    // below can expect -620 directly.
    widget.set_pivot({0.0f, 0.5f});
    auto& anchor = bar.add_component<engine::UiAnchor>();
    // 20 in from both sides of the visible screen, which is -640..640.
    anchor.set_anchor(engine::UiEdge::left, &root_object, 0.0f, 20.0f);
    // With both sides fixed, the width is the distance between them: 620 - (-620) = 1240. The
    // target here is the root, so the visible screen serves as its rectangle.
    anchor.set_anchor(engine::UiEdge::right, &root_object, 1.0f, -20.0f);
    anchor.apply();
    EXPECT_FLOAT_EQ(widget.width(), 1240.0f);
    EXPECT_FLOAT_EQ(bar.transform().local_position().x, -620.0f);
    // A wider screen widens the visible layout (fit height): 1440 px is 1440 units wide.
    screen = {1440, 720};
    // The edges are now at -720 + 20 = -700 and 720 - 20 = 700, which makes the width 1400.
    anchor.apply();
    EXPECT_FLOAT_EQ(root.visible_size().x, 1440.0f);
    EXPECT_FLOAT_EQ(widget.width(), 1400.0f);
}

// An anchor that placed its widget and moved nothing keeps that placement while nothing it
// reads changes; each change below is one it reads, and it must place the widget again.
struct AnchorScene {
    engine::SceneObject& holder;  // the target's parent
    engine::SceneObject& target;
    engine::SceneObject& parent;  // the anchored widget's parent, the space it places in
    engine::SceneObject& anchored;
    // The fixture's own screen, held by reference, so that assigning to it changes what the root
    // reads.
    engine::Screen& screen;
};

struct AnchorChangeCase {
    const char* what;
    // A plain function pointer: the lambdas in the table can convert to it only while they capture
    // nothing, so whatever they change has to come through the scene.
    void (*change)(AnchorScene&);
};

void PrintTo(const AnchorChangeCase& c, std::ostream* out) {
    *out << c.what;
}

class AnchorChangeTable : public UiTest, public ::testing::WithParamInterface<AnchorChangeCase> {};

// Sets every edge again, which drops what the anchor kept, and places the widget.
void place_afresh(engine::UiAnchor& anchor) {
    for (engine::UiEdge edge : {engine::UiEdge::left, engine::UiEdge::right, engine::UiEdge::bottom,
                                engine::UiEdge::top}) {
        // Held by value, so writing the edge back cannot alter the values being written.
        const engine::UiAnchor::Point point = anchor.anchor(edge);
        anchor.set_anchor(edge, point.target.get(), point.relative, point.absolute);
    }
    anchor.apply();
}

// Lets the anchor settle, makes one change, runs one frame and compares the result with a
// placement made from scratch. The table therefore needs no expected numbers, only changes that
// matter to the anchor.
TEST_P(AnchorChangeTable, SettledAnchorPlacesAgainAfterAChangeItReads) {
    engine::SceneObject& holder = world.create_object("holder", &root_object);
    engine::SceneObject& target = world.create_object("target", &holder);
    target.transform().set_local_position({100.0f, 50.0f, 0.0f});
    target.add_component<engine::UiWidget>().set_size(400.0f, 200.0f);
    engine::SceneObject& parent = world.create_object("parent", &root_object);
    parent.transform().set_local_position({-30.0f, 10.0f, 0.0f});
    engine::SceneObject& anchored = world.create_object("anchored", &parent);
    auto& widget = anchored.add_component<engine::UiWidget>();
    widget.set_size(50.0f, 20.0f);
    auto& anchor = anchored.add_component<engine::UiAnchor>();
    // From 10 right of the target's left edge to 10 short of the screen's right edge, its
    // bottom at the target's middle.
    anchor.set_anchor(engine::UiEdge::left, &target, 0.0f, 10.0f);
    anchor.set_anchor(engine::UiEdge::right, &root_object, 1.0f, -10.0f);
    anchor.set_anchor(engine::UiEdge::bottom, &target, 0.5f, 0.0f);
    // The first frame moves the widget, the second finds nothing to move, and only then is the
    // placement kept. The edges are left -100 + 10 = -90, right 640 - 10 = 630 and bottom -50 +
    // 0.5 x 200 = 50. The width is thus 720 and the centre (270, 60), which is (300, 50) in a
    // parent at (-30, 10).
    step(2);
    AnchorScene scene{holder, target, parent, anchored, screen};
    GetParam().change(scene);
    // Taken after the change but before the anchor runs again, for the last check.
    const Vec3 unplaced = anchored.transform().local_position();
    const float unplaced_width = widget.width();
    step();
    const Vec3 kept = anchored.transform().local_position();
    const float kept_width = widget.width();
    place_afresh(anchor);
    // Exact equality is intended: a kept placement has to be the very one a fresh computation
    // gives.
    EXPECT_EQ(kept, anchored.transform().local_position());
    EXPECT_EQ(kept_width, widget.width());
    // The change does move the placement.
    EXPECT_TRUE(unplaced != kept || unplaced_width != kept_width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorChangeTable,
    ::testing::Values(
        AnchorChangeCase{"target moved",
                         [](AnchorScene& s) {
                             s.target.transform().set_local_position({120.0f, 50.0f, 0.0f});
                         }},
        AnchorChangeCase{"target's parent moved",
                         [](AnchorScene& s) {
                             // The target's own local position stays the same here, so the anchor
                             // has to notice changes further up the target's chain of parents.
                             s.holder.transform().set_local_position({0.0f, -40.0f, 0.0f});
                             s.holder.transform().set_local_scale({1.5f, 1.0f, 1.0f});
                         }},
        AnchorChangeCase{
            "target resized",
            [](AnchorScene& s) { s.target.get_component<engine::UiWidget>()->set_width(300.0f); }},
        AnchorChangeCase{"parent moved",
                         [](AnchorScene& s) {
                             // The edges stay where they are on the screen, so the local position
                             // has to make up for the parent's move: (270, 60) is now (245, 75) in
                             // it.
                             s.parent.transform().set_local_position({25.0f, -15.0f, 0.0f});
                         }},
        AnchorChangeCase{"widget moved away",
                         [](AnchorScene& s) {
                             // Nothing the widget is anchored to changes; the anchor has to notice
                             // that its own widget has left its place and bring it back.
                             s.anchored.transform().set_local_position({7.0f, 8.0f, 0.0f});
                         }},
        AnchorChangeCase{"widget taller",
                         [](AnchorScene& s) {
                             // Only the bottom is anchored, so the extra height goes upwards: the
                             // centre is 30 above the edge instead of 10.
                             s.anchored.get_component<engine::UiWidget>()->set_height(60.0f);
                         }},
        AnchorChangeCase{"widget scaled",
                         [](AnchorScene& s) {
                             // The width is in the widget's own units: at scale 2, covering the
                             // same 720 takes a width of 360.
                             s.anchored.transform().set_local_scale({2.0f, 2.0f, 1.0f});
                         }},
        AnchorChangeCase{"screen wider",
                         [](AnchorScene& s) {
                             // The height is kept, so the scale is 900 / 720 = 1.25 and 1440
                             // pixels show 1152 units. The right edge moves in from 630 to 576 -
                             // 10 = 566.
                             s.screen = {1440, 900};
                         }}),
    [](const auto& case_info) { return testing::case_name(case_info.param.what); });

// Slot n is at x = 100 x (n mod 2), y = -50 x (n / 2, rounded down). Slots are counted over active
// children only, so 4, 0, 2, 3 take slots 0 to 3, and cell 3 comes to (100, -50).
TEST_F(LayoutTest, GridLaysOutActiveChildrenInSiblingOrder) {
    engine::SceneObject& g = world.create_object("grid", &root_object);
    auto& grid = g.add_component<engine::UiGrid>();
    grid.set_cell_size(100.0f, 50.0f);
    grid.set_max_per_line(2);
    std::vector<engine::SceneObject*> cells;
    for (const char* name : {"0", "1", "2", "3", "4"}) {
        cells.push_back(&g.create_child(name));
    }
    cells[1]->set_active(false);
    cells[4]->transform().set_sibling_index(0);  // order now: 4, 0, 1 (inactive), 2, 3
    grid.reposition();
    EXPECT_EQ(cells[4]->transform().local_position(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cells[0]->transform().local_position(), Vec3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(cells[2]->transform().local_position(), Vec3(0.0f, -50.0f, 0.0f));
    EXPECT_EQ(cells[3]->transform().local_position(), Vec3(100.0f, -50.0f, 0.0f));
    EXPECT_EQ(cells[1]->transform().local_position(), Vec3(0.0f, 0.0f, 0.0f));  // untouched
}

TEST_F(LayoutTest, GridLaysOutOnceAfterBeingEnabled) {
    engine::SceneObject& g = world.create_object("grid", &root_object);
    auto& grid = g.add_component<engine::UiGrid>();
    grid.set_arrangement(engine::UiGrid::Arrangement::vertical);
    grid.set_cell_size(10.0f, 10.0f);
    engine::SceneObject& a = g.create_child("a");
    engine::SceneObject& b = g.create_child("b");
    step();
    EXPECT_EQ(b.transform().local_position(), Vec3(0.0f, -10.0f, 0.0f));
    // Moved by hand: stays until the grid is enabled again.
    b.transform().set_local_position({5.0f, 5.0f, 0.0f});
    // A second frame must not lay out again, or it would undo the move by hand.
    step();
    EXPECT_EQ(b.transform().local_position(), Vec3(5.0f, 5.0f, 0.0f));
    a.set_active(false);
    // Off and on again within one frame is enough to ask for a new layout, which comes with the
    // next step. Child a is inactive by then, so b takes the first slot at the origin.
    grid.set_enabled(false);
    grid.set_enabled(true);
    step();
    EXPECT_EQ(b.transform().local_position(), Vec3(0.0f, 0.0f, 0.0f));
}

// A vertical view 100 high (y -50..50) over a column of five 40-high cells (200 in all).
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        view_object.add_component<engine::UiCollider>();
        view.set_size(100.0f, 100.0f);
        view.set_content(&content);
        view.set_scroll_bar(&bar);
        for (int i = 0; i < 5; ++i) {
            // Cell i is centred at -40 x i and 40 high, so neighbours touch: cell 0 spans -20..20
            // and cell 4 spans -180..-140.
            engine::SceneObject& cell =
                button(std::to_string(i), {0.0f, -40.0f * float(i)}, {100.0f, 40.0f}, 1, &content);
            // Lets a drag that starts on a cell scroll the view.
            cell.add_component<engine::UiDragScroll>();
        }
    }

    // The order of these members matters: they are initialised from top to bottom, before the
    // constructor's body runs, and the view and its content are made on the object declared first.
    // They are references to objects made in the world, not owned here.
    engine::SceneObject& view_object = world.create_object("scroll", &root_object);
    engine::UiScrollView& view = view_object.add_component<engine::UiScrollView>();
    engine::SceneObject& content = view_object.create_child("Grid");
    engine::UiProgressBar& bar =
        world.create_object("bar", &root_object).add_component<engine::UiProgressBar>();
};

TEST_F(ScrollTest, ResetPutsTheTopOfTheContentAtTheTopOfTheView) {
    // The cells span y -180..20 in the content: the content sits at 50 - 20 = 30.
    view.reset_position();
    EXPECT_FLOAT_EQ(content.transform().local_position().y, 30.0f);
    EXPECT_FLOAT_EQ(view.range(), 100.0f);  // 200 - 100
    // A quarter of the range is 25, and scrolling on moves the content up: 30 + 25 = 55. The bar
    // follows at once, without a frame.
    view.set_scroll_value(0.25f);
    EXPECT_FLOAT_EQ(content.transform().local_position().y, 55.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    view.reset_position();
    EXPECT_FLOAT_EQ(content.transform().local_position().y, 30.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

TEST_F(ScrollTest, DraggingACellScrollsWithinTheRange) {
    view.reset_position();
    const Vec2 at = screen_of({0.0f, 0.0f});  // over cell 1 (content y -40 + 30 = -10)
    frame([&](engine::Input& in) { in.touch_press(0, at); });
    // Dragging up by 40 scrolls on by 40, since one pixel is one layout unit on this screen; the
    // bar shows 40 / 100.
    frame([&](engine::Input& in) { in.touch_move(0, at + Vec2(0.0f, 40.0f)); });
    EXPECT_FLOAT_EQ(view.offset(), 40.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);
    // Measured from the press, not from the last move: the whole drag is 400, and the offset stops
    // at the range of 100.
    frame([&](engine::Input& in) { in.touch_move(0, at + Vec2(0.0f, 400.0f)); });
    EXPECT_FLOAT_EQ(view.offset(), 100.0f);  // held at the end
    EXPECT_FLOAT_EQ(view.scroll_value(), 1.0f);
}

TEST_F(ScrollTest, CellsOutsideTheViewAreClipped) {
    view.reset_position();
    // Cell 4 lies at content y -160 + 30 = -130, below the view's -50.
    const auto hits = events().ui_hits(screen_of({0.0f, -130.0f}));
    EXPECT_TRUE(hits.empty());
}

TEST_F(LayoutTest, TogglesInAGroupAreExclusiveAndNotifyEachChange) {
    engine::SceneObject& handler = world.create_object("handler");
    handler.add_component<CallReceiver>(&journal);
    std::vector<engine::UiToggle*> toggles;
    for (const char* name : {"left", "middle", "right"}) {
        // The buttons may share one position because the clicks below are sent straight to an
        // object, not found from a point on the screen.
        engine::SceneObject& o = recorded_button(name, {0.0f, 0.0f});
        auto& t = o.add_component<engine::UiToggle>();
        t.set_group(1);
        t.set_checkmark(&o.create_child("check"));
        t.on_change().push_back({&handler, "changed"});
        toggles.push_back(&t);
    }
    toggles[0]->set_value(true);
    // Drops what switching the first toggle on has recorded, so the journal below holds the click
    // alone.
    journal.clear();
    events().click(toggles[2]->object());
    EXPECT_FALSE(toggles[0]->value());
    EXPECT_TRUE(toggles[2]->value());
    EXPECT_FALSE(toggles[0]->checkmark()->active_self());
    EXPECT_TRUE(toggles[2]->checkmark()->active_self());
    // The order is part of the check: the pointer events come first, then the toggle that goes off
    // reports, then the one that goes on. The middle one was off and stays off, so it reports
    // nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"right:press", "right:release", "right:click",
                                                 "changed(left)", "changed(right)"}));
    // A click on the one that is on leaves it on and reports nothing.
    journal.clear();
    events().click(toggles[2]->object());
    EXPECT_TRUE(toggles[2]->value());
    // Counts the report alone, because the journal may still hold the click's own press, release
    // and click entries.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "changed(right)"), 0);
}

}  // namespace
}  // namespace bulwark::testing
