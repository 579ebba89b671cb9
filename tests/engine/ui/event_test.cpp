/*
 * Feeds the UI event system touch and mouse input frame by frame and compares what the objects
 * heard, in order, with an expected journal. Points are mostly given in layout units and turned
 * into screen positions by screen_of; the recorders on the buttons append entries such as
 * "b:press" to the fixture's journal. The first tests settle which object lies under a point, by
 * depth, clipping and the world behind the UI. The later ones build on that for taps, drags, newly
 * shown pages, double clicks, bindings and the mouse.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_panel.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/case_name.h"

namespace bulwark::testing {
namespace {

using engine::Input;
using engine::Vec2;

using EventTest = UiTest;

// Three overlapping 100 x 100 buttons; the table says which one a point hits.
struct HitCase {
    const char* what;
    int depth_a, depth_b, depth_c;
    bool c_active;
    bool c_collider_enabled;
    Vec2 point;  // layout units
    const char* expected;
};

// GoogleTest finds this by its name and argument types and uses it to print a parameter, which
// would otherwise show as raw bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.what;
}

class HitTestTable : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// Deepest means the largest depth value: with depths 1, 3 and 2 over (30, 0), b is hit.
TEST_P(HitTestTable, DeepestColliderUnderThePointWins) {
    const HitCase& c = GetParam();
    // a at (0, 0), b at (50, 0), c at (25, 0): all three cover (30, 0); only a covers (-40, 0).
    button("a", {0.0f, 0.0f}, {100.0f, 100.0f}, c.depth_a);
    button("b", {50.0f, 0.0f}, {100.0f, 100.0f}, c.depth_b);
    engine::SceneObject& third = button("c", {25.0f, 0.0f}, {100.0f, 100.0f}, c.depth_c);
    third.set_active(c.c_active);
    // Switching off the collider alone leaves the object active, so this row differs from the one
    // that hides the whole object.
    third.get_component<engine::UiCollider>()->set_enabled(c.c_collider_enabled);

    engine::SceneObject* hit = events().hit_test(screen_of(c.point));
    EXPECT_EQ(hit ? hit->name() : std::string("none"), c.expected) << c.what;
}

// In the tie all three have depth 2 and c, created last, wins. In the two skipped rows c has depth
// 9 and would win if it counted; without it, b at 2 beats a at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestTable,
    ::testing::Values(HitCase{"highest depth", 1, 3, 2, true, true, {30.0f, 0.0f}, "b"},
                      HitCase{"highest depth first", 5, 3, 2, true, true, {30.0f, 0.0f}, "a"},
                      HitCase{"tie: later in hierarchy", 2, 2, 2, true, true, {30.0f, 0.0f}, "c"},
                      HitCase{"inactive skipped", 1, 2, 9, false, true, {30.0f, 0.0f}, "b"},
                      HitCase{
                          "disabled collider skipped", 1, 2, 9, true, false, {30.0f, 0.0f}, "b"},
                      HitCase{"only the one covering", 1, 3, 2, true, true, {-40.0f, 0.0f}, "a"},
                      HitCase{"outside all", 1, 3, 2, true, true, {300.0f, 0.0f}, "none"}),
    [](const auto& case_info) { return testing::case_name(case_info.param.what); });

TEST_F(EventTest, ClippingPanelHidesWhatLiesOutsideIt) {
    engine::SceneObject& clip = world.create_object("clip", &root_object);
    auto& panel = clip.add_component<engine::UiPanel>();
    panel.set_size(100.0f, 100.0f);  // -50..50 on both axes
    panel.set_clipping(true);
    // This button spans -150 to 150 and so reaches beyond the panel's edge at 50. The one below
    // spans -200 to 200 at a lower depth, so both cover 40 and 120, and only clipping can change
    // the winner.
    button("inside", {0.0f, 0.0f}, {300.0f, 100.0f}, 5, &clip);
    button("under", {0.0f, 0.0f}, {400.0f, 100.0f}, 0);

    EXPECT_EQ(events().hit_test(screen_of({40.0f, 0.0f}))->name(), "inside");
    // 120 lies on the clipped part of "inside": the lower button gets it.
    EXPECT_EQ(events().hit_test(screen_of({120.0f, 0.0f}))->name(), "under");
}

// Keeps each ray it is asked about and answers with a preset object, so a test can see both
// whether the world was asked and with what ray.
class FakePicker : public engine::UiWorldPicker {
public:
    engine::SceneObject* pick(const engine::Ray& ray) override {
        rays.push_back(ray);
        return result;
    }
    std::vector<engine::Ray> rays;
    engine::SceneObject* result = nullptr;
};

TEST_F(EventTest, WithoutUiHitTheWorldObjectUnderTheMainCameraRayIsHit) {
    FakePicker picker;
    world.provide<engine::UiWorldPicker>(&picker);
    engine::SceneObject& cam = world.create_object("cam");
    cam.set_tag(engine::Camera::main_tag);
    cam.add_component<engine::Camera>();
    engine::SceneObject& crate = world.create_object("crate");
    picker.result = &crate;
    button("ui", {0.0f, 0.0f}, {100.0f, 100.0f}, 0);

    EXPECT_EQ(events().hit_test(screen_of({0.0f, 0.0f}))->name(), "ui");
    // A hit on the UI ends the search: the world is not asked at all.
    EXPECT_TRUE(picker.rays.empty());
    // The button reaches only to 50, so 400 is clear of the UI and the question goes on to the
    // picker.
    EXPECT_EQ(events().hit_test(screen_of({400.0f, 0.0f})), &crate);
    ASSERT_EQ(picker.rays.size(), 1u);
    // The camera looks down +z from the origin: a ray through a point right of centre points
    // forward and to the right.
    EXPECT_GT(picker.rays[0].direction.z, 0.0f);
    EXPECT_GT(picker.rays[0].direction.x, 0.0f);
    // The picker is a local of this test while the world belongs to the fixture, so the world has
    // to let go of the pointer before the picker is destroyed.
    world.provide<engine::UiWorldPicker>(nullptr);
}

TEST_F(EventTest, TapIsPressReleaseClick) {
    recorded_button("b", {0.0f, 0.0f});
    const Vec2 at = screen_of({0.0f, 0.0f});
    frame([&](Input& in) { in.touch_press(0, at); });
    frame([&](Input& in) { in.touch_release(0, at); });
    // The extra frame gives anything late a chance to show; the journal still ends with the click.
    idle_frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:press", "b:release", "b:click"}));
}

TEST_F(EventTest, DragBeyondTheThresholdStartsADragAndNeverClicks) {
    auto& recorder = *recorded_button("b", {0.0f, 0.0f}).get_component<PointerRecorder>();
    const Vec2 at = screen_of({0.0f, 0.0f});
    frame([&](Input& in) { in.touch_press(0, at); });
    frame([&](Input& in) { in.touch_move(0, at + Vec2(6.0f, 0.0f)); });   // 6 <= 10: no drag
    frame([&](Input& in) { in.touch_move(0, at + Vec2(12.0f, 0.0f)); });  // 12 > 10: drag
    // The step from (12, 0) to (15, 4) is (3, 4), the second drag checked below.
    frame([&](Input& in) { in.touch_move(0, at + Vec2(15.0f, 4.0f)); });
    frame([&](Input& in) { in.touch_release(0, at + Vec2(15.0f, 4.0f)); });
    // Once the drag has begun, the release still reaches the button, ahead of drag_end, but no
    // click follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:press", "b:drag_start", "b:drag", "b:drag",
                                                 "b:release", "b:drag_end"}));
    // The first drag carries the movement since the press, later ones the step.
    ASSERT_EQ(recorder.drags.size(), 2u);
    EXPECT_EQ(recorder.drags[0], Vec2(12.0f, 0.0f));
    EXPECT_EQ(recorder.drags[1], Vec2(3.0f, 4.0f));
}

TEST_F(EventTest, MovementWithinTheThresholdStillClicks) {
    recorded_button("b", {0.0f, 0.0f});
    const Vec2 at = screen_of({0.0f, 0.0f});
    frame([&](Input& in) { in.touch_press(0, at); });
    // The length of (6, 8) is 10, equal to the threshold. A drag needs more than that, so the
    // press can still become a click.
    frame([&](Input& in) { in.touch_move(0, at + Vec2(6.0f, 8.0f)); });  // exactly 10
    frame([&](Input& in) { in.touch_release(0, at + Vec2(6.0f, 8.0f)); });
    EXPECT_EQ(journal, (std::vector<std::string>{"b:press", "b:release", "b:click"}));
}

TEST_F(EventTest, ReleaseAwayFromThePressedObjectGoesToItWithoutClick) {
    recorded_button("a", {0.0f, 0.0f});
    recorded_button("b", {300.0f, 0.0f});
    // The 300 units between the buttons would otherwise start a drag. The raised threshold leaves
    // the place of the release as the only reason for the missing click.
    events().set_drag_threshold(1000.0f);
    frame([&](Input& in) { in.touch_press(0, screen_of({0.0f, 0.0f})); });
    frame([&](Input& in) { in.touch_release(0, screen_of({300.0f, 0.0f})); });
    // The object that was pressed hears the release, and b, under the finger at that moment, hears
    // nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:press", "a:release"}));
}

struct GuardCase {
    const char* name;
    // Seconds from the swap of the pages to the press, negative for a press held across it.
    float press_after;
    // The whole journal is compared with this list, so an empty one means that no recorder heard
    // anything.
    std::vector<std::string> heard;
};

void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

class AppearGuardTable : public UiTest, public ::testing::WithParamInterface<GuardCase> {};

// A page "after" takes the place of the page "before" over a backdrop, with a 0.3 s guard: a
// tap on its button sooner than that does nothing, neither to the button nor to what lies
// under it; a press begun on the page before clicks nothing.
TEST_P(AppearGuardTable, APageThatHasJustAppearedIgnoresAPressMeantForThePageBefore) {
    const GuardCase& c = GetParam();
    events().set_appear_guard(0.3);
    // The backdrop records as well, so a press that fell through the guarded page would show up in
    // the journal.
    button("backdrop", {0.0f, 0.0f}, {600.0f, 600.0f}, 0).add_component<PointerRecorder>(&journal);
    engine::SceneObject& before = world.create_object("before", &root_object);
    engine::SceneObject& after = world.create_object("after", &root_object);
    button("revive", {0.0f, 0.0f}, {100.0f, 100.0f}, 5, &before)
        .add_component<PointerRecorder>(&journal);
    button("double", {20.0f, 0.0f}, {100.0f, 100.0f}, 5, &after)
        .add_component<PointerRecorder>(&journal);
    after.set_active(false);
    // The page before has been up for a while, seen in several frames.
    for (int frame = 0; frame < engine::UiEventSystem::frames_until_seen; ++frame) {
        idle_frame(1.0f);
    }
    // The point 10 lies on both buttons, -50 to 50 on the page before and -30 to 70 on the page
    // after, so one finger position serves both.
    const Vec2 at = screen_of({10.0f, 0.0f});
    if (c.press_after < 0.0f) {
        frame([&](Input& in) { in.touch_press(0, at); });
    }
    before.set_active(false);
    after.set_active(true);
    idle_frame();
    if (c.press_after > 0.0f) {
        // The frame above already counts towards the delay, so its length is taken off here. A
        // press_after of one frame leaves nothing to wait.
        idle_frame(c.press_after - frame_time);
        frame([&](Input& in) { in.touch_press(0, at); });
    }
    // In the held case this ends the press begun on the page before, whose button is inactive by
    // now.
    frame([&](Input& in) { in.touch_release(0, at); });
    idle_frame();
    EXPECT_EQ(journal, c.heard);
}

// In the first row "revive" hears its press but not the release, and "double" hears nothing of it.
// A delay of 0.2 s falls inside the 0.3 s guard and 0.35 s outside it, where the tap works in
// full.
INSTANTIATE_TEST_SUITE_P(
    Presses, AppearGuardTable,
    ::testing::Values(
        GuardCase{"held_across_the_swap", -1.0f, {"revive:press"}},
        GuardCase{"at_once", 1.0f / 60.0f, {}}, GuardCase{"after_0_2_s", 0.2f, {}},
        GuardCase{"after_0_35_s", 0.35f, {"double:press", "double:release", "double:click"}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Frames of half a second, longer than the 0.3 s guard: the page "after" replaces "before"
// at the end of a frame, so the next frame first draws it, and a press read in that frame or
// the one after may still have been made on the picture of "before". From the third frame
// on, the press is the new page's.
TEST_F(EventTest, OnSlowFramesAPressReadBeforeThePageCouldBeSeenIsIgnored) {
    events().set_appear_guard(0.3);
    engine::SceneObject& before = world.create_object("before", &root_object);
    engine::SceneObject& after = world.create_object("after", &root_object);
    button("revive", {0.0f, 0.0f}, {100.0f, 100.0f}, 5, &before)
        .add_component<PointerRecorder>(&journal);
    button("restart", {20.0f, 0.0f}, {100.0f, 100.0f}, 5, &after)
        .add_component<PointerRecorder>(&journal);
    const Vec2 at = screen_of({10.0f, 0.0f});
    // One such frame already outlasts the guard, so time alone would let a press through too
    // early; the count of frames has to hold it back.
    constexpr float kSlowFrame = 0.5f;
    const struct {
        int frame_of_press;
        std::vector<std::string> heard;
    } cases[] = {{1, {}}, {2, {}}, {3, {"restart:press", "restart:release", "restart:click"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame_of_press);
        journal.clear();
        // Each case starts with the old page shown for one frame, so that the swap below makes the
        // new page appear afresh.
        after.set_active(false);
        before.set_active(true);
        idle_frame(kSlowFrame);
        before.set_active(false);
        after.set_active(true);
        // Runs the frames ahead of the press: for 3, two idle frames pass and the press falls in
        // the third.
        for (int frame = 1; frame < c.frame_of_press; ++frame) {
            idle_frame(kSlowFrame);
        }
        frame([&](Input& in) { in.touch_press(0, at); }, kSlowFrame);
        frame([&](Input& in) { in.touch_release(0, at); }, kSlowFrame);
        EXPECT_EQ(journal, c.heard);
    }
}

TEST_F(EventTest, WithoutAGuardAButtonAnswersInTheFrameItAppears) {
    engine::SceneObject& page = world.create_object("page", &root_object);
    button("b", {0.0f, 0.0f}, {100.0f, 100.0f}, 0, &page).add_component<PointerRecorder>(&journal);
    page.set_active(false);
    idle_frame();
    page.set_active(true);
    const Vec2 at = screen_of({0.0f, 0.0f});
    // No frame runs between activating the page and this press, and no guard was set, so the
    // button has to answer at once.
    frame([&](Input& in) { in.touch_press(0, at); });
    frame([&](Input& in) { in.touch_release(0, at); });
    EXPECT_EQ(journal, (std::vector<std::string>{"b:press", "b:release", "b:click"}));
}

TEST_F(EventTest, CurrentTouchGivesIdPositionAndMovementSincePress) {
    recorded_button("b", {0.0f, 0.0f});
    const Vec2 at = screen_of({0.0f, 0.0f});
    // Finger 3 instead of 0 shows that the id is passed on from the input and is not a default or
    // an index.
    frame([&](Input& in) { in.touch_press(3, at); });
    frame([&](Input& in) { in.touch_move(3, at + Vec2(4.0f, -2.0f)); });
    const engine::UiTouchInfo& touch = events().current_touch();
    EXPECT_EQ(touch.id, 3);
    EXPECT_EQ(touch.position, at + Vec2(4.0f, -2.0f));
    EXPECT_EQ(touch.movement, Vec2(4.0f, -2.0f));
    EXPECT_EQ(touch.pressed->name(), "b");
    EXPECT_EQ(events().control_scheme(), engine::UiControlScheme::touch);
}

struct DoubleClickCase {
    float gap;  // real seconds between the two taps' frames
    bool double_click;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << "taps " << c.gap << " s apart";
}

class DoubleClickTable : public UiTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTable, SecondClickWithinThreeTenthsOfASecondIsADoubleClick) {
    recorded_button("b", {0.0f, 0.0f});
    const Vec2 at = screen_of({0.0f, 0.0f});
    // Press and release arrive within a single frame, yet both have to be handled; the release is
    // taken up in the frame after.
    frame([&](Input& in) {
        in.touch_press(0, at);
        in.touch_release(0, at);
    });
    idle_frame(0.05f);  // the release shows in this frame: first click at real time 0.05 + 1/60
    // The gap is made of this frame, the 0.05 s frame of the second tap and a last one of no
    // length: for 0.2 that is 0.15 + 0.05 + 0.
    idle_frame(GetParam().gap - 0.05f);
    frame(
        [&](Input& in) {
            // The second tap uses another finger, so the two clicks are paired by the object and
            // not by the touch id.
            in.touch_press(1, at);
            in.touch_release(1, at);
        },
        0.05f);
    // Lets the second release be handled without adding to the time between the clicks.
    frame([](Input&) {}, 0.0f);
    const bool doubled = std::find(journal.begin(), journal.end(), "b:double") != journal.end();
    EXPECT_EQ(doubled, GetParam().double_click) << "gap " << GetParam().gap;
}

// Each click happens on the frame after its tap; the frames in between add up to the gap.
INSTANTIATE_TEST_SUITE_P(Gaps, DoubleClickTable,
                         ::testing::Values(DoubleClickCase{0.2f, true},
                                           DoubleClickCase{0.25f, true},
                                           DoubleClickCase{0.35f, false},
                                           DoubleClickCase{1.0f, false}));

// All three clicks are 0.05 s apart. The second completes a double click; if the third were paired
// with the second there would be two.
TEST_F(EventTest, ThirdQuickClickStartsOver) {
    engine::SceneObject& b = recorded_button("b", {0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        // Clicks are sent straight to the event system here, without any touch input.
        events().click(b);
        idle_frame(0.05f);
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:double"), 1);
}

TEST_F(EventTest, BindingsCallTheOperationOnTheTargetWithThePressedObject) {
    engine::SceneObject& handler = world.create_object("handler");
    handler.add_component<CallReceiver>(&journal);
    engine::SceneObject& b = button("buy", {0.0f, 0.0f}, {100.0f, 100.0f}, 0);
    auto& binding = b.add_component<engine::UiEventBinding>();
    binding.add(engine::UiEventKind::click, &handler, "on_click");
    binding.add(engine::UiEventKind::release, &handler, "on_release");
    // A name the receiver does not know leaves no entry and does not keep the other bindings from
    // being called.
    binding.add(engine::UiEventKind::click, &handler, "no_such_operation");

    const Vec2 at = screen_of({0.0f, 0.0f});
    frame([&](Input& in) { in.touch_press(0, at); });
    frame([&](Input& in) { in.touch_release(0, at); });
    // The order follows the events and not the order of adding: release comes before click,
    // although the click binding was added first.
    EXPECT_EQ(journal, (std::vector<std::string>{"on_release(buy)", "on_click(buy)"}));

    journal.clear();
    // A disabled binding passes nothing on, even when the click is sent directly.
    binding.set_enabled(false);
    events().click(b);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, ButtonMessageFiresOnlyOnItsTrigger) {
    engine::SceneObject& b = button("ok", {0.0f, 0.0f}, {100.0f, 100.0f}, 0);
    b.add_component<CallReceiver>(&journal);  // the empty target means its own object
    auto& message = b.add_component<engine::UiButtonMessage>();
    message.set_function_name("on_click");
    message.set_trigger(engine::UiEventKind::release);

    const Vec2 at = screen_of({0.0f, 0.0f});
    frame([&](Input& in) { in.touch_press(0, at); });
    EXPECT_TRUE(journal.empty());
    frame([&](Input& in) { in.touch_release(0, at); });
    // The tap also ends in a click, so the single entry shows that only the chosen trigger calls
    // the function.
    EXPECT_EQ(journal, (std::vector<std::string>{"on_click(ok)"}));
}

TEST_F(EventTest, MouseHoversWhileNoButtonIsHeld) {
    recorded_button("a", {0.0f, 0.0f});
    recorded_button("b", {300.0f, 0.0f});
    frame([&](Input& in) { in.mouse_move(screen_of({0.0f, 0.0f})); });
    frame([&](Input& in) { in.mouse_move(screen_of({300.0f, 0.0f})); });
    // The press carries no position of its own: it lands on b, where the mouse was last moved.
    frame([&](Input& in) { in.mouse_press(0); });
    frame([&](Input& in) { in.mouse_release(0); });
    // The old object is told that the mouse left before the new one is told that it came. Pressing
    // and releasing on b adds no further hover entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:hover", "a:unhover", "b:hover", "b:press",
                                                 "b:release", "b:click"}));
    EXPECT_EQ(events().control_scheme(), engine::UiControlScheme::mouse);
}

TEST_F(EventTest, MouseIsIgnoredWhileTouchesAreDown) {
    recorded_button("a", {0.0f, 0.0f});
    recorded_button("b", {300.0f, 0.0f});
    frame([&](Input& in) {
        in.touch_press(0, screen_of({0.0f, 0.0f}));
        in.mouse_move(screen_of({300.0f, 0.0f}));
        in.mouse_press(0);
    });
    // Touch and mouse input come in the same frame, yet b hears neither a hover nor a press.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:press"}));
}

}  // namespace
}  // namespace bulwark::testing
