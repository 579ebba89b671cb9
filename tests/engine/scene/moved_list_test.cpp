#include <gtest/gtest.h>

#include <vector>

#include "tests/support/world_fixture.h"

using bulwark::testing::WorldTest;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

class MovedListTest : public WorldTest {
protected:
    // The objects go first: a listed transform takes itself off the list as it goes.
    ~MovedListTest() override { world.clear(); }

    std::vector<Transform*> moved;
};

TEST_F(MovedListTest, AWatchedTransformListsItselfOnceUntilTakenOff) {
    SceneObject& a = world.create_object("a");
    a.transform().set_position({1, 0, 0});  // before the watch: not listed
    a.transform().watch_moves(moved);
    EXPECT_TRUE(moved.empty());
    a.transform().set_position({2, 0, 0});
    a.transform().set_local_scale({2, 2, 2});
    EXPECT_EQ(moved, (std::vector<Transform*>{&a.transform()}));
    moved.clear();
    a.transform().unlist();
    a.transform().rotate({0, 90, 0});
    EXPECT_EQ(moved, (std::vector<Transform*>{&a.transform()}));
}

// A watched child moves with its parent: once mirrored (its pose read), it lists itself when
// the parent moves.
TEST_F(MovedListTest, AParentsMoveListsItsWatchedChildren) {
    SceneObject& parent = world.create_object("parent");
    SceneObject& child = world.create_object("child", &parent);
    SceneObject& other = world.create_object("other", &parent);
    child.transform().watch_moves(moved);
    EXPECT_FLOAT_EQ(child.transform().position().y, 0.0f);
    parent.transform().set_position({0, 3, 0});
    EXPECT_EQ(moved, (std::vector<Transform*>{&child.transform()}));
    EXPECT_FLOAT_EQ(other.transform().position().y, 3.0f);
}

// Watches count: the transform stays watched until each watch is undone, and leaves the list
// when the last goes.
TEST_F(MovedListTest, WatchesCountAndTheLastUnwatchTakesItOff) {
    SceneObject& a = world.create_object("a");
    a.transform().watch_moves(moved);
    a.transform().watch_moves(moved);
    a.transform().unwatch_moves();
    a.transform().set_position({1, 0, 0});
    ASSERT_EQ(moved.size(), 1u);
    a.transform().unwatch_moves();
    EXPECT_TRUE(moved.empty());
    a.transform().set_position({2, 0, 0});
    EXPECT_TRUE(moved.empty());
}

TEST_F(MovedListTest, ATransformDestroyedWhileListedLeavesTheList) {
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    a.transform().watch_moves(moved);
    b.transform().watch_moves(moved);
    a.transform().set_position({1, 0, 0});
    b.transform().set_position({1, 0, 0});
    world.destroy(a);
    step();
    EXPECT_EQ(moved, (std::vector<Transform*>{&b.transform()}));
}

}  // namespace

// A set that gives a transform the value it holds changes nothing: it neither counts as a
// change nor lists the transform or its children as moved (a blocked zombie that stays put
// each frame costs no sync). A value that differs in its bits, -0 for 0 as well, still counts.
TEST_F(MovedListTest, ASetThatChangesNothingMarksNothing) {
    struct Case {
        const char* what;
        void (*set)(Transform&);
        bool changes;
    };
    const Case cases[] = {
        {"same position",
         [](Transform& t) {
             t.set_local_position({0, 2, 3});
         },
         false},
        {"same rotation",
         [](Transform& t) {
             t.set_local_euler_angles({0, 90, 0});
         },
         false},
        {"same scale",
         [](Transform& t) {
             t.set_local_scale({2, 2, 2});
         },
         false},
        {"same world position", [](Transform& t) { t.set_position(t.position()); }, false},
        {"moved position",
         [](Transform& t) {
             t.set_local_position({0, 2, 4});
         },
         true},
        {"turned",
         [](Transform& t) {
             t.set_local_euler_angles({0, 91, 0});
         },
         true},
        {"scaled",
         [](Transform& t) {
             t.set_local_scale({2, 3, 2});
         },
         true},
        {"minus zero",
         [](Transform& t) {
             t.set_local_position({-0.0f, 2, 3});
         },
         true},
    };
    for (const Case& c : cases) {
        SceneObject& a = world.create_object("a");
        SceneObject& child = world.create_object("child", &a);
        a.transform().set_local_position({0, 2, 3});
        a.transform().set_local_euler_angles({0, 90, 0});
        a.transform().set_local_scale({2, 2, 2});
        child.transform().watch_moves(moved);
        (void)child.transform().position();
        moved.clear();
        const auto seen = a.transform().change_count();
        c.set(a.transform());
        EXPECT_EQ(a.transform().change_count() != seen, c.changes) << c.what;
        EXPECT_EQ(!moved.empty(), c.changes) << c.what;
        child.transform().unwatch_moves();
        world.destroy_immediate(a);
    }
}
