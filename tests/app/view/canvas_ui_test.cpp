/*
 * Checks how canvas elements become pixel rectangles and draw items, and how a touch on them
 * clicks buttons and drags sliders. Tests build objects in the world of the fixture, then either
 * read canvas_draw_list or send touches through the touch helper, which passes them by way of
 * Input to one CanvasPointer. The pointer carries the press from one call to the next, so a touch
 * must begin before it can move or end. Pixel y grows upwards, and the screen size given to the
 * draw list and the pointer must agree for positions to match.
 */
#include "app/view/canvas_ui.h"

#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "tests/support/world_fixture.h"

namespace bulwark::view {
namespace {

// A 1280 x 720 screen: canvas rectangles are anchored at its centre (640, 360).
class CanvasUiTest : public testing::WorldTest {
protected:
    // Makes an object with a 100 x 40 rectangle, placed by its offset from the screen centre. At
    // {0, 0} it covers x 590 to 690 and y 340 to 380, the numbers the touches below rely on.
    engine::SceneObject& element(const char* name, engine::Vec2 at) {
        engine::SceneObject& o = world.create_object(name);
        auto& rect = o.add_component<engine::CanvasRect>();
        rect.anchored_position = at;
        rect.size = {100.0f, 40.0f};
        return o;
    }

    // Plays one input frame with a single finger, always number 0. The new frame starts first,
    // then the touch is recorded, and the pointer reads it last; updated any earlier, it would
    // miss the touch.
    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        input.begin_frame();
        if (phase == engine::TouchPhase::began) {
            input.touch_press(0, at);
        } else if (phase == engine::TouchPhase::moved) {
            input.touch_move(0, at);
        } else {
            // Phases other than began and moved all lift the finger.
            input.touch_release(0, at);
        }
        pointer.update(input, world, 1280, 720);
    }

    engine::Input input;
    // Has to outlive a single touch call, since it remembers what was pressed until the finger
    // lifts.
    CanvasPointer pointer;
};

// Counts the clicks a canvas button sends it.
class ClickCounter : public engine::Component {
    // The two macros declare method_table, which is defined below the class.
    BULWARK_COMPONENT(ClickCounter)
    BULWARK_METHODS()
public:
    int clicks = 0;
    void count() { ++clicks; }
};

const engine::MethodTable& ClickCounter::method_table() {
    // Built on the first call and kept, because a reference to it is returned. It links to the
    // table of Component and adds count under the name that a button stores as text.
    static const engine::MethodTable table =
        engine::MethodTable(&Component::method_table()).add("count", &ClickCounter::count);
    return table;
}

TEST_F(CanvasUiTest, RectanglesAreAnchoredAtTheScreenCentre) {
    // Centre (640 + 100, 360 - 20), half size 50 x 20.
    engine::SceneObject& o = element("e", {100.0f, -20.0f});
    const PixelRect r = canvas_rect(*o.get_component<engine::CanvasRect>(), 1280, 720);
    EXPECT_FLOAT_EQ(r.x0, 690.0f);
    EXPECT_FLOAT_EQ(r.x1, 790.0f);
    EXPECT_FLOAT_EQ(r.y0, 320.0f);
    EXPECT_FLOAT_EQ(r.y1, 360.0f);
}

TEST_F(CanvasUiTest, ListsElementsByKindWithTheirTexts) {
    element("button", {0.0f, 0.0f}).add_component<engine::CanvasButton>();
    // A slider at a quarter, so the value read back below cannot be a default of 0 or 1.
    element("slider", {0.0f, 100.0f}).add_component<engine::CanvasSlider>().set_value(0.25f);
    world.create_object("note").add_component<engine::CanvasText>().text = "hello";
    const auto items = canvas_draw_list(world, 1280, 720);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, CanvasItemKind::button);
    EXPECT_EQ(items[0].text, "button");  // no text of its own: its object's name
    EXPECT_EQ(items[1].kind, CanvasItemKind::slider);
    EXPECT_FLOAT_EQ(items[1].value, 0.25f);
    EXPECT_EQ(items[2].kind, CanvasItemKind::text);
    EXPECT_EQ(items[2].text, "hello");
    // A text without a rectangle takes the first line at the top-left: 10 px margins.
    EXPECT_FLOAT_EQ(items[2].rect.y1, 710.0f);
    // The top edge is 720 - 10 = 710, and the line extends downwards from it by one line height.
    EXPECT_FLOAT_EQ(items[2].rect.y0, 710.0f - canvas_line_height);
}

TEST_F(CanvasUiTest, AButtonClicksWhenTheTouchLiftsOverIt) {
    engine::SceneObject& button = element("button", {0.0f, 0.0f});
    auto& click = button.add_component<engine::CanvasButton>();
    engine::SceneObject& target = world.create_object("target");
    auto& counter = target.add_component<ClickCounter>();
    click.target = &target;
    // The button finds the method by this text, so it must match the name added in method_table.
    click.method = "count";

    touch(engine::TouchPhase::began, {640.0f, 360.0f});
    // Lifted 10 px right and 5 px up from the press, still inside the button, so press and lift
    // need not be at the same point.
    touch(engine::TouchPhase::ended, {650.0f, 365.0f});
    EXPECT_EQ(counter.clicks, 1);

    // Dragged off before lifting: no click.
    touch(engine::TouchPhase::began, {640.0f, 360.0f});
    // The count stays at 1: the press alone is not enough, the lift must be over the button too.
    touch(engine::TouchPhase::ended, {100.0f, 100.0f});
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(CanvasUiTest, ASliderFollowsTheTouchAcrossItsWidth) {
    // Pixels 590..690 across: x 615 is a quarter, 690 the end.
    auto& slider = element("slider", {0.0f, 0.0f}).add_component<engine::CanvasSlider>();
    touch(engine::TouchPhase::began, {615.0f, 360.0f});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    // At x 700 the share would be (700 - 590) / 100 = 1.1, so the value stops at 1. The y of 500
    // is above the top edge at 380, which shows that only x counts once the drag has begun.
    touch(engine::TouchPhase::moved, {700.0f, 500.0f});  // off it, still dragging
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

// A bar that only shows a value (a health bar) has no knob and does not follow the pointer.
TEST_F(CanvasUiTest, OnlyASliderThePlayerMovesHasAKnobAndFollowsTheTouch) {
    auto& volume = element("volume", {0.0f, 0.0f}).add_component<engine::CanvasSlider>();
    auto& health = element("health", {0.0f, 200.0f}).add_component<engine::CanvasSlider>();
    // Shuts out the pointer only; set_value on the next line still works from code.
    health.interactable = false;
    health.set_value(0.5f);
    const auto items = canvas_draw_list(world, 1280, 720);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].knob);
    EXPECT_FALSE(items[1].knob);
    // The bar is centred at y 360 + 200 = 560, so this touch lands on it. If it followed the
    // touch, x 615 would change its value from 0.5 to 0.25.
    touch(engine::TouchPhase::began, {615.0f, 560.0f});
    touch(engine::TouchPhase::ended, {615.0f, 560.0f});
    EXPECT_FLOAT_EQ(health.value(), 0.5f);
    // The other slider is 200 px lower and must not pick up a touch meant for the bar.
    EXPECT_FLOAT_EQ(volume.value(), 0.0f);
}

TEST_F(CanvasUiTest, BoldAndItalicMarkupIsDrawnPlain) {
    element("hud", {0.0f, 0.0f}).add_component<engine::CanvasText>().text =
        "<b>Score:</b> <i>7</i> <u>x</u>";
    const auto items = canvas_draw_list(world, 1280, 720);
    ASSERT_EQ(items.size(), 1u);
    // Only the b and i tags are removed; other markup, such as u, stays in the text as typed.
    EXPECT_EQ(items[0].text, "Score: 7 <u>x</u>");
}

TEST_F(CanvasUiTest, ADisabledButtonDoesNotClick) {
    engine::SceneObject& counter = world.create_object("counter");
    auto& count = counter.add_component<ClickCounter>();
    engine::SceneObject& b = element("b", {0.0f, 0.0f});
    auto& button = b.add_component<engine::CanvasButton>();
    button.target = &counter;
    button.method = "count";
    // Turns off the button component alone, while its object and rectangle stay in place. The same
    // press and lift at the centre would click an enabled button.
    button.set_enabled(false);
    touch(engine::TouchPhase::began, {640.0f, 360.0f});
    touch(engine::TouchPhase::ended, {640.0f, 360.0f});
    EXPECT_EQ(count.clicks, 0);
}

}  // namespace
}  // namespace bulwark::view
