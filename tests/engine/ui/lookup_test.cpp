#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_component_lookup.h"
#include "tests/engine/ui/ui_fixture.h"

// What the UI keeps between frames of what it looked up, against a fresh search after each
// change that could alter the answer.
namespace bulwark::testing {
namespace {

using engine::UiWidget;
using engine::Vec2;
using engine::Vec3;

// A change and the answer expected after it.
struct Change {
    const char* change;
    std::function<void()> make;
    float expected;
};

using ComponentLookupTest = WorldTest;
using AnchorLookupTest = UiTest;

TEST_F(ComponentLookupTest, AKeptComponentIsWhatTheObjectAnswersAfterEachChange) {
    engine::SceneObject& o = world.create_object("o");
    engine::SceneObject& other = world.create_object("other");
    UiWidget& others = other.add_component<UiWidget>();
    UiWidget* first = nullptr;
    UiWidget* second = nullptr;
    struct Case {
        const char* change;
        std::function<void()> make;
        const engine::SceneObject& asked;
        std::function<UiWidget*()> expected;
    };
    // The other object has as many changes to its components as o has when it is asked: only
    // the object tells the two apart.
    const Case cases[] = {
        {"none yet", [] {}, o, [] { return nullptr; }},
        {"one added", [&] { first = &o.add_component<UiWidget>(); }, o, [&] { return first; }},
        {"asked of another object", [] {}, other, [&] { return &others; }},
        {"asked of the first again", [] {}, o, [&] { return first; }},
        {"another added after it", [&] { second = &o.add_component<UiWidget>(); }, o,
         [&] { return first; }},
        {"the first being destroyed", [&] { world.destroy(*first); }, o, [&] { return second; }},
        {"its destruction completed", [&] { step(); }, o, [&] { return second; }},
        {"the last one being destroyed", [&] { world.destroy(*second); }, o,
         [] { return nullptr; }},
    };
    engine::UiComponentLookup<UiWidget> lookup;
    for (const Case& c : cases) {
        c.make();
        ASSERT_EQ(c.asked.get_component<UiWidget>(), c.expected()) << c.change;
        EXPECT_EQ(lookup.of(c.asked), c.expected()) << c.change;
    }
}

// The anchor keeps its own widget and each target's widget or root: it places its widget as a
// fresh search would after each change, in turn. Target t: 400 x 200 centred at (100, 0); the
// anchored widget 50 x 20, centre pivot, its left edge 10 in from the target's left edge.
TEST_F(AnchorLookupTest, AnAnchorPlacesItsWidgetByWhatItsObjectsHaveNow) {
    engine::SceneObject& t = world.create_object("t", &root_object);
    t.transform().set_local_position({100.0f, 0.0f, 0.0f});
    UiWidget& t_first = t.add_component<UiWidget>();
    t_first.set_size(400.0f, 200.0f);
    engine::SceneObject& u = world.create_object("u", &root_object);
    u.transform().set_local_position({-300.0f, 0.0f, 0.0f});
    UiWidget& u_widget = u.add_component<UiWidget>();
    // As many changes to its components as t has when the anchor turns to it: only the objects
    // tell the two apart.
    u.add_component<PointerRecorder>(&journal);
    u.add_component<PointerRecorder>(&journal);
    engine::SceneObject& o = world.create_object("o", &root_object);
    UiWidget* own = &o.add_component<UiWidget>();
    own->set_size(50.0f, 20.0f);
    auto& anchor = o.add_component<engine::UiAnchor>();
    anchor.set_anchor(engine::UiEdge::left, &t, 0.0f, 10.0f);
    engine::UiRoot* u_root = nullptr;
    const Change cases[] = {
        // -100 + 10 = -90; the centre 25 to its right.
        {"first placement", [] {}, -65.0f},
        {"a wider widget added to the target",
         [&] { t.add_component<UiWidget>().set_size(600.0f, 200.0f); }, -65.0f},
        // The wider one now: -200 + 10 + 25.
        {"the target's first widget being destroyed", [&] { world.destroy(t_first); }, -165.0f},
        {"its destruction completed", [&] { step(); }, -165.0f},
        // Without a widget of its own the anchor leaves the object where it is.
        {"the anchored widget being destroyed as the target moves",
         [&] {
             world.destroy(*own);
             t.transform().set_local_position({200.0f, 0.0f, 0.0f});
         },
         -165.0f},
        // -100 + 10 + 25.
        {"a widget added to the anchored object again",
         [&] {
             step();
             own = &o.add_component<UiWidget>();
             own->set_size(50.0f, 20.0f);
         },
         -65.0f},
        // u's widget: 100 x 100 at -300, so -350 + 10 + 25.
        {"anchored to another target",
         [&] { anchor.set_anchor(engine::UiEdge::left, &u, 0.0f, 10.0f); }, -315.0f},
        {"that target's widget being destroyed (no rectangle: left where it is)",
         [&] { world.destroy(u_widget); }, -315.0f},
        // The visible screen, 1280 wide, centred on u: -940 + 10 + 25.
        {"a root added to that target", [&] { u_root = &u.add_component<engine::UiRoot>(); },
         -905.0f},
        {"that root being destroyed as the target moves",
         [&] {
             world.destroy(*u_root);
             u.transform().set_local_position({0.0f, 0.0f, 0.0f});
         },
         -905.0f},
    };
    for (const Change& c : cases) {
        c.make();
        anchor.apply();
        EXPECT_EQ(o.transform().local_position(), Vec3(c.expected, 0.0f, 0.0f)) << c.change;
    }
}

// The event system reads layout units per pixel from the world's first root: here a root on
// object ui, its layout half the 1280 x 720 screen (0.5 units a pixel), beside the object of
// the event system.
class FirstRootTest : public WorldTest {
protected:
    FirstRootTest() {
        world.provide<engine::Screen>(&screen);
        world.provide<engine::Input>(&input);
        root.set_layout_size({640.0f, 360.0f});
    }

    // What a touch reads: a press, a move 100 pixels to the right, a release, handled with the
    // world between frames (destructions not completed).
    float units_per_pixel() {
        const Vec2 at{100.0f, 100.0f};
        input.begin_frame();
        input.touch_press(0, at);
        events.process(input);
        input.begin_frame();
        input.touch_move(0, at + Vec2(100.0f, 0.0f));
        events.process(input);
        const float units = events.current_touch().movement.x / 100.0f;
        input.begin_frame();
        input.touch_release(0, at + Vec2(100.0f, 0.0f));
        events.process(input);
        return units;
    }

    // What the search through the world finds.
    float searched() const {
        const engine::UiRoot* first = world.find_component<engine::UiRoot>();
        return first ? 1.0f / first->scale() : 1.0f;
    }

    engine::Screen screen;
    engine::Input input;
    engine::SceneObject& events_object = world.create_object("events");
    engine::UiEventSystem& events = events_object.add_component<engine::UiEventSystem>();
    engine::SceneObject& ui = world.create_object("ui");
    engine::UiRoot& root = ui.add_component<engine::UiRoot>();
};

TEST_F(FirstRootTest, TheUnitsPerPixelFollowTheWorldsFirstRootThroughEachChange) {
    engine::SceneObject& hidden = world.create_object("hidden");
    hidden.set_active(false);
    world.templates().add("holder", [](engine::SceneObject&) {});
    engine::SceneObject& holder = *world.templates().get("holder");
    engine::SceneObject& doomed = world.create_object("doomed");
    engine::SceneObject* copy = nullptr;
    engine::UiRoot* before = nullptr;
    auto to_top = [&] { ui.transform().set_parent(nullptr); };
    const Change cases[] = {
        {"first search", [] {}, 0.5f},
        {"the root's layout changed",
         [&] {
             root.set_layout_size({320.0f, 180.0f});
         },
         0.25f},
        {"its object deactivated", [&] { ui.set_active(false); }, 1.0f},
        {"activated again", [&] { ui.set_active(true); }, 0.25f},
        {"moved under an inactive object", [&] { ui.transform().set_parent(&hidden.transform()); },
         1.0f},
        {"moved back to the top", to_top, 0.25f},
        {"moved under a template's object", [&] { ui.transform().set_parent(&holder.transform()); },
         1.0f},
        {"moved back to the top again", to_top, 0.25f},
        {"moved under an object being destroyed",
         [&] {
             world.destroy(doomed);
             ui.transform().set_parent(&doomed.transform());
         },
         1.0f},
        {"moved back to the top once more", to_top, 0.25f},
        // 2560 x 1440 is 2 units a pixel.
        {"a copy of it put first, with a layout of its own",
         [&] {
             copy = &world.instantiate(ui);
             copy->transform().set_as_first_sibling();
             copy->get_component<engine::UiRoot>()->set_layout_size({2560.0f, 1440.0f});
         },
         2.0f},
        {"that copy being destroyed", [&] { world.destroy(*copy); }, 0.25f},
        {"its destruction completed", [&] { step(); }, 0.25f},
        // On an object made before ui, so first in hierarchy order.
        {"another root added before it",
         [&] {
             before = &events_object.add_component<engine::UiRoot>();
             before->set_layout_size({2560.0f, 1440.0f});
         },
         2.0f},
        {"that root being destroyed", [&] { world.destroy(*before); }, 0.25f},
        {"its destruction completed too", [&] { step(); }, 0.25f},
        {"the root being destroyed", [&] { world.destroy(root); }, 1.0f},
    };
    for (const Change& c : cases) {
        c.make();
        ASSERT_FLOAT_EQ(searched(), c.expected) << c.change;
        EXPECT_FLOAT_EQ(units_per_pixel(), c.expected) << c.change;
    }
}

TEST_F(FirstRootTest, RootsAreCountedFromTheirMakingToTheirDeletion) {
    const std::size_t made = engine::UiRoot::count();
    world.templates().add("panel",
                          [](engine::SceneObject& o) { o.add_component<engine::UiRoot>(); });
    engine::SceneObject& panel = *world.templates().get("panel");
    EXPECT_EQ(engine::UiRoot::count(), made + 1);
    engine::SceneObject& copy = world.instantiate(panel);
    EXPECT_EQ(engine::UiRoot::count(), made + 2);
    world.destroy(copy);
    EXPECT_EQ(engine::UiRoot::count(), made + 2);
    step();
    EXPECT_EQ(engine::UiRoot::count(), made + 1);
}

}  // namespace
}  // namespace bulwark::testing
