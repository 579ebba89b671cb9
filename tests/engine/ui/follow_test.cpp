#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

class FollowTest : public UiTest {
protected:
    FollowTest() {
        // At the origin looking down +z with a 60 degree view: at distance 10 the screen's half
        // height is 10 tan 30 = 5.7735 units, 360 pixels (and layout units).
        camera_object.set_tag(engine::Camera::main_tag);
        camera_object.add_component<engine::Camera>();
        hud.transform().set_local_position({0.0f, 0.0f, 3.0f});
        follow.set_target(&unit);
    }

    engine::SceneObject& camera_object = world.create_object("camera");
    engine::SceneObject& unit = world.create_object("unit");
    engine::SceneObject& hud = world.create_object("hud", &root_object);
    engine::UiFollowTarget& follow = hud.add_component<engine::UiFollowTarget>();
};

TEST_F(FollowTest, WidgetSitsOverTheObjectInLayoutUnits) {
    unit.transform().set_position({0.0f, 0.0f, 10.0f});
    follow.set_world_offset({0.0f, 5.7735027f, 0.0f});  // the top edge of the view at distance 10
    step();
    const Vec3 p = hud.transform().local_position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 360.0f, 1e-2f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);  // the local depth is kept
    EXPECT_FALSE(follow.culled());
}

TEST_F(FollowTest, BehindTheCameraItIsCulledUntilInFrontAgain) {
    engine::SceneObject& bar = button("bar", {0.0f, 0.0f}, {100.0f, 100.0f}, 0, &hud);
    unit.transform().set_position({0.0f, 0.0f, -10.0f});
    step();
    EXPECT_TRUE(follow.culled());
    EXPECT_FLOAT_EQ(bar.get_component<engine::UiWidget>()->effective_alpha(), 0.0f);
    unit.transform().set_position({0.0f, 0.0f, 10.0f});
    step();
    EXPECT_FALSE(follow.culled());
    EXPECT_EQ(events().hit_test(screen_of({0.0f, 0.0f})), &bar);
}

// A card whose caption follows it: hidden (or gone), the card takes the caption with it.
TEST_F(FollowTest, WhileItsTargetIsHiddenOrGoneItIsCulled) {
    engine::SceneObject& caption = button("caption", {0.0f, 0.0f}, {100.0f, 100.0f}, 0, &hud);
    unit.transform().set_position({0.0f, 0.0f, 10.0f});
    step();
    ASSERT_FALSE(follow.culled());
    unit.set_active(false);
    step();
    EXPECT_TRUE(follow.culled());
    EXPECT_FLOAT_EQ(caption.get_component<engine::UiWidget>()->effective_alpha(), 0.0f);
    EXPECT_EQ(events().hit_test(screen_of({0.0f, 0.0f})), nullptr);
    unit.set_active(true);
    step();
    EXPECT_FALSE(follow.culled());
    world.destroy(unit);
    step(2);
    EXPECT_TRUE(follow.culled());
}

// A HUD moved under another root is placed in that root's layout units from the next frame.
TEST_F(FollowTest, UnderAnotherRootItIsPlacedInThatRootsUnits) {
    engine::SceneObject& other = world.create_object("other_root");
    other.add_component<engine::UiRoot>().set_layout_size({640.0f, 360.0f});  // 2 px a unit
    unit.transform().set_position({0.0f, 0.0f, 10.0f});
    follow.set_world_offset({0.0f, 5.7735027f, 0.0f});
    step();
    ASSERT_NEAR(hud.transform().local_position().y, 360.0f, 1e-2f);
    hud.transform().set_parent(&other.transform(), engine::KeepWorldPose::no);
    step();
    EXPECT_NEAR(hud.transform().local_position().y, 180.0f, 1e-2f);
}

// The lookup a widget keeps answers what a fresh search finds after each change of the way up,
// in turn: bar under middle under the fixture's root, and another root beside them.
TEST_F(FollowTest, TheRootIsSearchedAgainWhenTheWayUpToItChanges) {
    engine::UiRoot& first = *root_object.get_component<engine::UiRoot>();
    engine::SceneObject& other = world.create_object("other_root");
    engine::UiRoot& second = other.add_component<engine::UiRoot>();
    // As many components as the fixture's root has: only the objects tell the two ways apart.
    other.add_component<engine::UiWidget>();
    engine::SceneObject& middle = world.create_object("middle", &root_object);
    engine::SceneObject& bar = world.create_object("bar", &middle);
    engine::UiRoot* added = nullptr;
    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<const engine::UiRoot*()> expected;
    };
    const Case cases[] = {
        {"first search", [] {}, [&] { return &first; }},
        {"an ancestor moved under another root",
         [&] { middle.transform().set_parent(&other.transform()); }, [&] { return &second; }},
        {"a root added on the way", [&] { added = &middle.add_component<engine::UiRoot>(); },
         [&] { return added; }},
        {"that root being destroyed", [&] { world.destroy(*added); }, [&] { return &second; }},
        {"its destruction completed", [&] { step(); }, [&] { return &second; }},
        {"the object itself moved", [&] { bar.transform().set_parent(&root_object.transform()); },
         [&] { return &first; }},
        {"its root being destroyed", [&] { world.destroy(first); }, [] { return nullptr; }},
        {"the top given a parent", [&] { root_object.transform().set_parent(&other.transform()); },
         [&] { return &second; }},
        {"a way up longer than is kept",
         [&] {
             engine::SceneObject* up = &other;
             for (const char* name : {"d1", "d2", "d3", "d4", "d5"}) {
                 up = &world.create_object(name, up);
             }
             bar.transform().set_parent(&up->transform());
         },
         [&] { return &second; }},
        {"a root added on that way",
         [&] { added = &other.find_child("d1/d2")->add_component<engine::UiRoot>(); },
         [&] { return added; }},
        {"a root added on the object itself", [&] { added = &bar.add_component<engine::UiRoot>(); },
         [&] { return added; }},
    };
    engine::UiRootLookup lookup;
    for (const Case& c : cases) {
        c.make();
        ASSERT_EQ(engine::UiRoot::of(bar), c.expected()) << c.change;
        EXPECT_EQ(lookup.of(bar), c.expected()) << c.change;
    }
}

TEST_F(FollowTest, FloatingTextRisesFadesAndGoes) {
    auto& texts = hud.add_component<engine::UiFloatingText>();
    texts.set_rise_distance(40.0f);
    engine::SceneObject& shown = texts.show("12", engine::Color::red(), 1.0f);
    engine::Ref<engine::SceneObject> ref(shown);
    step_by(0.25f, 2);  // half its life: half risen, half faded
    EXPECT_FLOAT_EQ(shown.transform().local_position().y, 20.0f);
    EXPECT_FLOAT_EQ(shown.get_component<engine::UiLabel>()->alpha(), 0.5f);
    EXPECT_EQ(shown.get_component<engine::UiLabel>()->text(), "12");
    step_by(0.25f, 2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(texts.shown_count(), 0u);
}

}  // namespace
}  // namespace bulwark::testing
