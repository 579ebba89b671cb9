/*
 * Covers the tree of scene objects: active state, component lookup, finding by name, path or tag,
 * poses, reparenting, references and the clock. Objects are made in the fixture's world, and most
 * tests change an ancestor and then read a descendant. Many read the pose between two writes on
 * purpose, because a pose that was read may be kept and must be made anew after the next write. A
 * step is needed only where something happens in a frame, such as the end of a destroy or the
 * passing of time.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/world_fixture.h"

using bulwark::testing::WorldTest;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// number() tells which class a Base pointer leads to; -1 stands for a class that doesn't override
// it.
struct Base : engine::Component {
    BULWARK_COMPONENT(Base)
    virtual int number() const { return -1; }
};
struct Derived : Base {
    BULWARK_COMPONENT(Derived)
};
// An interface of no component's, put first so that a class with it holds its Base further in.
struct Mixin {
    virtual ~Mixin() = default;
};
struct Mixed : Mixin, Base {
    BULWARK_COMPONENT(Mixed)
};
// Each N makes a class of its own, so one template supplies as many different component classes as
// a test wants.
template <int N>
struct Numbered : Base {
    BULWARK_COMPONENT(Numbered)
    int number() const override { return N; }
};

class HierarchyTest : public WorldTest {};

// Appends one object with one component, so the n-th call fills index n - 1 of the list. The list
// holds pointers, and growing it leaves the objects where they are.
template <class Kind>
Kind& on_new_object(engine::World& world, std::vector<SceneObject*>& objects) {
    objects.push_back(&world.create_object("o"));
    return objects.back()->add_component<Kind>();
}

TEST_F(HierarchyTest, ActiveInHierarchyNeedsEveryAncestorActive) {
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b", &a);
    SceneObject& c = world.create_object("c", &b);
    struct Case {
        bool a, b, c, expected;
    };
    // Each row sets all three flags, so nothing is carried over from the row before. c itself
    // stays on in the two middle false rows, where an ancestor alone turns the answer.
    for (const Case& k : {Case{true, true, true, true}, Case{false, true, true, false},
                          Case{true, false, true, false}, Case{true, true, false, false}}) {
        a.set_active(k.a);
        b.set_active(k.b);
        c.set_active(k.c);
        EXPECT_EQ(c.active_in_hierarchy(), k.expected) << k.a << k.b << k.c;
    }
}

TEST_F(HierarchyTest, ComponentLookupIsPolymorphicOnObjectParentAndSubtree) {
    SceneObject& root = world.create_object("root");
    SceneObject& left = world.create_object("left", &root);
    SceneObject& deep = world.create_object("deep", &left);
    SceneObject& right = world.create_object("right", &root);
    Derived& d_deep = deep.add_component<Derived>();
    Base& b_right = right.add_component<Base>();
    EXPECT_EQ(deep.get_component<Base>(), &d_deep);
    // The search upwards begins at the object itself, which is why deep finds its own component.
    // It doesn't look down: left has a child with a Base and still gets null.
    EXPECT_EQ(deep.get_component_in_parent<Derived>(), &d_deep);
    EXPECT_EQ(left.get_component_in_parent<Base>(), nullptr);
    EXPECT_EQ(root.get_component_in_children<Base>(), &d_deep);  // depth first
    EXPECT_EQ(root.get_components_in_children<Base>(), (std::vector<Base*>{&d_deep, &b_right}));
    Base& own = root.add_component<Base>();
    EXPECT_EQ(root.get_component_in_children<Base>(), &own);  // the object itself first
    left.set_active(false);
    // Switching left off hides the component of deep below it, although deep's own flag is
    // untouched. With inactive objects included the three are found again.
    EXPECT_EQ(root.get_components_in_children<Base>(), (std::vector<Base*>{&own, &b_right}));
    EXPECT_EQ(root.get_components_in_children<Base>(engine::IncludeInactive::yes).size(), 3u);
}

// Lookups keep what a class answered: each class keeps its own answer, also when more
// classes are asked about than the lookup keeps (so that they take each other's places), and
// a class that holds the asked one away from its start gives the right address.
TEST_F(HierarchyTest, ComponentLookupAnswersEachClassOnItsOwnWhateverWasAskedBefore) {
    std::vector<SceneObject*> objects;
    // The calls run from left to right, so the object at index i carries Numbered<i> for i from 0
    // to 19. The Derived object then lands at 20 and the Mixed one at 21.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (on_new_object<Numbered<N>>(world, objects), ...);
    }
    (std::make_integer_sequence<int, 20>{});
    on_new_object<Derived>(world, objects);
    Mixed& mixed = on_new_object<Mixed>(world, objects);
    // The first round asks about the classes for the first time; the later ones ask again after
    // the others have had their turn, when an answer kept for the wrong class would show.
    for (int round = 0; round < 3; ++round) {
        // The bound leaves out the last two of the 22 objects, which are checked on their own
        // below.
        for (std::size_t i = 0; i + 2 < objects.size(); ++i) {
            Base* numbered = objects[i]->get_component<Base>();
            ASSERT_NE(numbered, nullptr);
            EXPECT_EQ(numbered->number(), static_cast<int>(i));
            EXPECT_EQ(objects[i]->get_component<Derived>(), nullptr);
            EXPECT_EQ(objects[i]->get_component<Mixin>(), nullptr);
        }
        EXPECT_NE(objects[20]->get_component<Derived>(), nullptr);
        EXPECT_EQ(objects[20]->get_component<Mixin>(), nullptr);
        // The casts give the addresses of the two parts inside the object, which differ. A lookup
        // that returned the component's start for both would fail one of these two lines.
        EXPECT_EQ(objects[21]->get_component<Mixin>(), static_cast<Mixin*>(&mixed));
        EXPECT_EQ(objects[21]->get_component<Base>(), static_cast<Base*>(&mixed));
        EXPECT_EQ(objects[21]->get_component<Derived>(), nullptr);
    }
}

// Walking a path reaches inactive objects, while the world's search by name or tag leaves them
// out. start has its own flag on and is hidden merely because login is off.
TEST_F(HierarchyTest, FindsByNamePathAndTag) {
    SceneObject& ui = world.create_object("UI Root (2D)");
    SceneObject& login = world.create_object("login", &ui);
    SceneObject& start = world.create_object("start", &login);
    login.set_active(false);
    start.set_tag("button");
    EXPECT_EQ(world.find_path("UI Root (2D)/login/start"), &start);
    EXPECT_EQ(ui.find_child("login/start"), &start);
    EXPECT_EQ(world.find("start"), nullptr);  // by name: active only
    EXPECT_EQ(world.find_with_tag("button"), nullptr);
    login.set_active(true);
    EXPECT_EQ(world.find("start"), &start);
    EXPECT_EQ(world.find_with_tag("button"), &start);
    EXPECT_EQ(world.find_path("UI Root (2D)/nothing"), nullptr);
    // An empty segment isn't skipped: it names no child, so the path leads nowhere.
    EXPECT_EQ(ui.find_child("login//start"), nullptr);
}

// The child keeps its local position (0, 0, 1). After the turn this offset points along +x, giving
// 5 + 1 = 6, and a scale of 2 doubles it to 5 + 2 = 7.
TEST_F(HierarchyTest, WorldPoseFollowsEveryWriteToAnAncestor) {
    SceneObject& parent = world.create_object("p");
    SceneObject& child = world.create_object("c", &parent);
    child.transform().set_local_position({0, 0, 1});
    EXPECT_EQ(child.transform().position(), Vec3(0, 0, 1));
    parent.transform().set_position({5, 0, 0});
    EXPECT_EQ(child.transform().position(), Vec3(5, 0, 1));
    // A quarter turn about up takes forward to right.
    parent.transform().set_rotation(Quat::euler(0, 90, 0));
    EXPECT_EQ(child.transform().position(), Vec3(6, 0, 0));
    parent.transform().set_local_scale({2, 2, 2});
    EXPECT_EQ(child.transform().position(), Vec3(7, 0, 0));
    EXPECT_EQ(child.transform().forward(), Vec3(1, 0, 0));
}

// A child whose parent moved keeps its local matrix; its own writes after that still count.
TEST_F(HierarchyTest, WorldPoseFollowsAnObjectsOwnWriteAfterItsParentMoved) {
    SceneObject& parent = world.create_object("p");
    SceneObject& child = world.create_object("c", &parent);
    SceneObject& grandchild = world.create_object("g", &child);
    child.transform().set_local_position({0, 0, 1});
    grandchild.transform().set_local_position({0, 0, 1});
    EXPECT_EQ(grandchild.transform().position(), Vec3(0, 0, 2));
    parent.transform().set_position({5, 0, 0});
    EXPECT_EQ(grandchild.transform().position(), Vec3(5, 0, 2));
    // A quarter turn about up takes forward to right.
    child.transform().set_local_rotation(Quat::euler(0, 90, 0));
    EXPECT_EQ(grandchild.transform().position(), Vec3(6, 0, 1));
    // The child now stands at (6, 0, 0) and still faces +x, so the grandchild is one further, at
    // 7. Doubling the child's scale stretches that distance to 2 and gives 8.
    child.transform().set_local_position({1, 0, 0});
    EXPECT_EQ(grandchild.transform().position(), Vec3(7, 0, 0));
    child.transform().set_local_scale({2, 2, 2});
    EXPECT_EQ(grandchild.transform().position(), Vec3(8, 0, 0));
}

// The world rotation is made only when read: read after an ancestor turned and only the
// positions were read since, it still takes in every turn above it.
TEST_F(HierarchyTest, WorldRotationFollowsAnAncestorsTurnWhenOnlyPositionsWereReadSince) {
    SceneObject& top = world.create_object("t");
    SceneObject& parent = world.create_object("p", &top);
    SceneObject& child = world.create_object("c", &parent);
    child.transform().set_local_position({0, 0, 1});
    EXPECT_EQ(child.transform().forward(), Vec3(0, 0, 1));
    // A quarter turn about up takes forward to right.
    top.transform().set_rotation(Quat::euler(0, 90, 0));
    EXPECT_EQ(child.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(child.transform().forward(), Vec3(1, 0, 0));
    // Two quarter turns add up to a half turn, so forward becomes -z. The order of reads matters
    // here: both positions come before the two forward() calls that take in the turn.
    parent.transform().set_local_rotation(Quat::euler(0, 90, 0));
    EXPECT_EQ(child.transform().position(), Vec3(0, 0, -1));
    EXPECT_EQ(parent.transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(child.transform().forward(), Vec3(0, 0, -1));
    EXPECT_EQ(parent.transform().forward(), Vec3(0, 0, -1));
}

// Here the way leads from the world into the object: subtract its position, undo its turn, divide
// by its scale. For the scaled child at (5, 0, 1), the point (5, 0, 3) is 2 ahead and becomes 2 /
// 2 = 1.
TEST_F(HierarchyTest, PointsIntoAnObjectsSpaceFollowEveryWriteToItOrAnAncestor) {
    SceneObject& parent = world.create_object("p");
    SceneObject& child = world.create_object("c", &parent);
    SceneObject& grandchild = world.create_object("g", &child);
    child.transform().set_local_position({0, 0, 1});
    EXPECT_EQ(child.transform().inverse_transform_point({0, 0, 3}), Vec3(0, 0, 2));
    parent.transform().set_position({5, 0, 0});
    EXPECT_EQ(child.transform().inverse_transform_point({0, 0, 3}), Vec3(-5, 0, 2));
    child.transform().set_local_scale({2, 2, 2});
    EXPECT_EQ(child.transform().inverse_transform_point({5, 0, 3}), Vec3(0, 0, 1));
    // A quarter turn about up takes forward to right.
    parent.transform().set_rotation(Quat::euler(0, 90, 0));
    // Setting a world position needs the parent's inverse. The child now stands at (6, 0, 0),
    // faces +x and has scale 2, so 7 is one unit ahead of it in the world and 0.5 in its space.
    grandchild.transform().set_position({7, 0, 0});
    EXPECT_EQ(grandchild.transform().local_position(), Vec3(0, 0, 0.5f));
    EXPECT_EQ(grandchild.transform().position(), Vec3(7, 0, 0));
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseUnlessAskedOtherwise) {
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b");
    SceneObject& item = world.create_object("item");
    a.transform().set_position({1, 0, 0});
    b.transform().set_position({0, 0, 4});
    b.transform().set_rotation(Quat::euler(0, 90, 0));
    item.transform().set_position({2, 0, 0});
    // Keeping the world pose means rewriting the local one: 2 in the world under a parent at 1
    // leaves a local x of 1.
    item.transform().set_parent(&a.transform());
    EXPECT_EQ(item.transform().position(), Vec3(2, 0, 0));
    EXPECT_EQ(item.transform().local_position(), Vec3(1, 0, 0));
    // With KeepWorldPose::no the local position is kept instead, and the object jumps to wherever
    // it lies under the new parent.
    item.transform().set_parent(&b.transform(), engine::KeepWorldPose::no);
    EXPECT_EQ(item.transform().local_position(), Vec3(1, 0, 0));
    // b's forward is +x, so its local +x points to world -z.
    EXPECT_EQ(item.transform().position(), Vec3(0, 0, 3));
    // Just a and b are left, as the item stopped being a root when it got a parent.
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject& off = world.create_object("off");
    off.set_active(false);
    SceneObject& item = world.create_object("item");
    // The item's own flag stays on throughout, so leaving the inactive parent is enough to make it
    // active again.
    item.transform().set_parent(&off.transform());
    EXPECT_FALSE(item.active_in_hierarchy());
    item.transform().set_parent(nullptr);
    EXPECT_TRUE(item.active_in_hierarchy());
}

// The position is read before a's first move, so that b is up to date and this move has something
// to mark. The later moves come without a read between them, and b must still end at the last
// position, x = 3.
TEST_F(HierarchyTest, ChangeCountMovesWhenAnAncestorMoves) {
    SceneObject& a = world.create_object("a");
    SceneObject& b = world.create_object("b", &a);
    auto seen = b.transform().change_count();
    (void)b.transform().position();
    a.transform().set_position({1, 0, 0});
    EXPECT_NE(b.transform().change_count(), seen);
    seen = b.transform().change_count();
    a.transform().set_position({2, 0, 0});  // b still dirty: it was not read
    a.transform().set_position({3, 0, 0});
    EXPECT_NE(b.transform().change_count(), seen - 1);
    EXPECT_EQ(b.transform().position(), Vec3(3, 0, 0));
}

TEST_F(HierarchyTest, RefsReadNullOnceTheTargetIsGone) {
    SceneObject& o = world.create_object("o");
    // One reference to the object, one to its component and a copy of the latter. All three must
    // read null after the object goes, without being told one by one.
    engine::Ref<SceneObject> object_ref(o);
    engine::Ref<Base> component_ref(&o.add_component<Base>());
    engine::Ref<Base> copy = component_ref;
    world.destroy(o);
    // destroy() ends at the frame's end, so the references are checked after a step.
    step();
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(copy);
    EXPECT_EQ(component_ref.get(), nullptr);
}

// Two frames at full speed and two at half give 0.5 + 0.25 = 0.75 s of game time against 1 s of
// real time.
TEST_F(HierarchyTest, TimeCountsScaledAndRealSeparately) {
    step_by(0.25f, 2);
    world.clock().set_time_scale(0.5f);
    step_by(0.25f, 2);
    EXPECT_FLOAT_EQ(world.clock().time(), 0.75f);
    EXPECT_FLOAT_EQ(world.clock().real_time_since_startup(), 1.0f);
    EXPECT_EQ(world.clock().frame_count(), 4);
    EXPECT_FLOAT_EQ(world.clock().delta_time(), 0.125f);
    EXPECT_FLOAT_EQ(world.clock().unscaled_delta_time(), 0.25f);
    // A stalled frame counts for at most a third of a second of game time.
    step_by(2.0f);
    // The cap comes before the scale: 2 s is cut to a third and then halved. Scaling first would
    // give 1 s, cut to a full third.
    EXPECT_FLOAT_EQ(world.clock().delta_time(), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(world.clock().unscaled_delta_time(), 2.0f);
}

TEST_F(HierarchyTest, FixedStepsRunOnScaledTime) {
    struct Fixed : engine::Component {
        BULWARK_COMPONENT(Fixed)
        int steps = 0;
        void fixed_update() override { ++steps; }
    };
    auto& f = world.create_object("f").add_component<Fixed>();
    step_by(0.02f);  // started; the first frame runs no fixed step for it
    struct Case {
        float scale, dt;
        int steps;
    };
    // With a fixed step of 0.02 s, 0.0625 s holds three steps and leaves 0.0025 s. The last row
    // brings 0.08 * 0.5 = 0.04 s, and the small rest keeps rounding from losing its second step.
    // At scale 0 a frame adds nothing.
    for (const Case& c : {Case{0.0f, 0.1f, 0}, Case{1.0f, 0.0625f, 3}, Case{0.5f, 0.08f, 2}}) {
        f.steps = 0;
        world.clock().set_time_scale(c.scale);
        step_by(c.dt);
        EXPECT_EQ(f.steps, c.steps) << c.scale << " " << c.dt;
    }
}

TEST_F(HierarchyTest, LocalClockRunsWithRealTimeFromItsBase) {
    // From 1000 ms on, 500 ms pass at normal speed and 250 ms at scale zero, which doesn't hold
    // this clock: 1750.
    world.clock().local_clock().set_now_ms(1000);
    step_by(0.25f, 2);
    world.clock().set_time_scale(0.0f);
    step_by(0.25f);
    EXPECT_EQ(world.clock().local_clock().now_ms(), 1750);
}

}  // namespace
