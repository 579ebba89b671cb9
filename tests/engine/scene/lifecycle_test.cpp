/*
 * Pins the order in which components get their hooks: creation, enabling, start, the passes of a
 * frame, disabling and destruction. Recorders write labelled entries to one shared journal, so the
 * order across objects can be compared as a list. Small components with hooks of their own switch,
 * make or renew other objects in the middle of a pass, where the order is hardest to keep.
 * Switching an object runs its enable and disable hooks inside the call, while start waits for a
 * frame and destroy() finishes at a frame's end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/engine/scene/recorder.h"
#include "tests/support/world_fixture.h"

using bulwark::testing::Recorder;
using bulwark::testing::WorldTest;
using engine::SceneObject;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public WorldTest {
protected:
    // Recorders made here share the fixture's journal, and the label in front of an entry tells
    // whose it is.
    Recorder& add(SceneObject& o, const std::string& label) {
        return o.add_component<Recorder>(&journal, label);
    }
    // The journal without per-frame entries, to read the creation order.
    Journal hooks_only() const {
        Journal out;
        for (const auto& e : journal) {
            if (e.find(":update") == std::string::npos && e.find(":late") == std::string::npos &&
                e.find(":fixed") == std::string::npos) {
                out.push_back(e);
            }
        }
        return out;
    }
};

// No frame runs, so both entries come from within add_component(). There is no start entry, as
// that waits for the first frame.
TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesInsideTheCall) {
    SceneObject& o = world.create_object("a");
    add(o, "a");
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable"}));
}

// Adding to an inactive object records nothing. The first activation brings create and enable, the
// second just enable.
TEST_F(LifecycleTest, InactiveObjectIsCreatedAtItsFirstActivationOnly) {
    SceneObject& o = world.create_object("a");
    o.set_active(false);
    add(o, "a");
    EXPECT_TRUE(journal.empty());
    o.set_active(true);
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:disable", "a:enable"}));
}

// An enable hook that switches another hierarchy on and off: the outer switch still reaches
// every object below it, and the inner one reaches its own subtree, at any depth of nesting.
struct Switcher : engine::Component {
    BULWARK_COMPONENT(Switcher)
    engine::Ref<SceneObject> other;

protected:
    void on_enable() override {
        // Needed because adding this component to an active object runs the hook inside
        // add_component(), before the caller can set the reference.
        if (other) {
            other->set_active(false);
            other->set_active(true);
        }
    }
};

// The object's own component is enabled before those of its children. So outer's Switcher first
// turns inner off, which disables b, then on again. Inner's Switcher does the same to c before b
// is enabled, and a1 and a2 come last.
TEST_F(LifecycleTest, HooksThatSwitchOtherObjectsNestCleanly) {
    SceneObject& outer = world.create_object("outer");
    SceneObject& inner = world.create_object("inner");
    SceneObject& innermost = world.create_object("innermost");
    add(innermost.create_child("c"), "c");
    inner.add_component<Switcher>().other = &innermost;
    add(inner.create_child("b"), "b");
    outer.add_component<Switcher>().other = &inner;
    add(outer.create_child("a1"), "a1");
    add(outer.create_child("a2"), "a2");
    // Building the tree has already run the hooks. Switching off and clearing the journal leaves
    // just the one activation to compare.
    outer.set_active(false);
    journal.clear();
    outer.set_active(true);
    EXPECT_EQ(hooks_only(), (Journal{"b:disable", "c:disable", "c:enable", "b:enable", "a1:enable",
                                     "a2:enable"}));
}

TEST_F(LifecycleTest, StartRunsOnceJustBeforeTheFirstUpdate) {
    // A fixed step this long keeps fixed updates out of the few short frames here; the whole
    // journal is compared, and they would add entries.
    world.clock().set_fixed_delta_time(10.0f);
    SceneObject& o = world.create_object("a");
    add(o, "a");
    step();
    o.set_active(false);
    // Off and on again brings a second enable but no second start, so the next frame goes straight
    // to update.
    o.set_active(true);
    step();
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:start", "a:update", "a:late",
                                "a:disable", "a:enable", "a:update", "a:late"}));
}

// A start hook that switches other objects on, as a spawner takes objects out of a pool.
struct Waker : engine::Component {
    BULWARK_COMPONENT(Waker)
    std::vector<engine::Ref<SceneObject>> others;

protected:
    // Reads the list without a null check, so the references in it must be alive when the
    // component starts.
    void on_start() override {
        for (auto& other : others) {
            other->set_active(true);
        }
    }
};

// Components start in the order they were made: one switched on by a start hook starts in the
// same frame when it comes later in that order, in the next frame when it came before.
TEST_F(LifecycleTest, OneSwitchedOnWhileOthersStartStartsInTheOrderTheyWereMade) {
    world.clock().set_fixed_delta_time(10.0f);
    SceneObject& before = world.create_object("before");
    before.set_active(false);
    add(before, "before");
    // The place of this line counts: the waker is made after one recorder's component and before
    // the other's, and start goes by that order.
    Waker& waker = world.create_object("waker").add_component<Waker>();
    SceneObject& after = world.create_object("after");
    after.set_active(false);
    add(after, "after");
    // Setting this after add_component() is in time, as start first runs in the step below.
    waker.others = {&before, &after};
    step();
    // When the waker starts, the place of "before" has gone by, so it is created and enabled but
    // gets neither start nor update in this frame. "after" is still to come and gets a whole
    // frame.
    EXPECT_EQ(journal, (Journal{"before:create", "before:enable", "after:create", "after:enable",
                                "after:start", "after:update", "after:late"}));
    journal.clear();
    step();
    EXPECT_EQ(journal, (Journal{"before:start", "before:update", "after:update", "before:late",
                                "after:late"}));
}

// A start hook that makes an object, switched off, as a component builds its parts.
struct Maker : engine::Component {
    BULWARK_COMPONENT(Maker)
    std::function<void()> make;

protected:
    void on_start() override { make(); }
};

// One made during a start pass comes after every component made before it, though both wait
// in the same pass and are switched on together later.
TEST_F(LifecycleTest, OneMadeByAStartHookStartsAfterThoseMadeBeforeIt) {
    world.clock().set_fixed_delta_time(10.0f);
    Maker& maker = world.create_object("maker").add_component<Maker>();
    SceneObject& older = world.create_object("older");
    older.set_active(false);
    add(older, "older");
    SceneObject* made = nullptr;
    // Runs inside the step below and fills the pointer, which is why that is checked afterwards.
    // The object is switched off before its recorder is added, so nothing is created yet.
    maker.make = [&] {
        made = &world.create_object("made");
        made->set_active(false);
        add(*made, "made");
    };
    step();
    ASSERT_NE(made, nullptr);
    journal.clear();
    // Switched on in the reverse of the order in which they were made. The create and enable
    // entries follow the switching, while the start entries follow the making: older first, then
    // made.
    made->set_active(true);
    older.set_active(true);
    step();
    EXPECT_EQ(hooks_only(), (Journal{"made:create", "made:enable", "older:create", "older:enable",
                                     "older:start", "made:start"}));
}

// Two ways to fall silent: the parent's object is inactive, or the component itself is disabled.
// The first step gets the starts out of the way, so the three frames after it should add nothing
// to the two disable entries.
TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCalls) {
    SceneObject& parent = world.create_object("p");
    SceneObject& child = world.create_object("c", &parent);
    Recorder& r = add(child, "c");
    SceneObject& other = world.create_object("o");
    Recorder& d = add(other, "o");
    step_by(0.02f);
    journal.clear();
    parent.set_active(false);
    d.set_enabled(false);
    step_by(0.02f, 3);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_FALSE(r.is_active_and_enabled());
    EXPECT_EQ(journal, (Journal{"c:disable", "o:disable"}));
}

// Scale zero doesn't skip the pass: two frames give two calls, both with a frame time of 0.
TEST_F(LifecycleTest, UpdateRunsAtTimeScaleZeroWithZeroFrameTime) {
    struct Probe : engine::Component {
        BULWARK_COMPONENT(Probe)
        std::vector<float> seen;
        void update() override { seen.push_back(world().clock().delta_time()); }
    };
    auto& p = world.create_object("p").add_component<Probe>();
    world.clock().set_time_scale(0.0f);
    step(2);
    EXPECT_EQ(p.seen, (std::vector<float>{0.0f, 0.0f}));
}

// The object stays readable until the next frame ends, but that frame runs no update for it. Its
// hooks wait until then too.
TEST_F(LifecycleTest, DestroyCompletesAtFrameEndWithDisableThenDestroy) {
    SceneObject& o = world.create_object("a");
    add(o, "a");
    step();
    journal.clear();
    engine::Ref<SceneObject> ref(o);
    world.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"a:disable", "a:destroy"}));  // no update once destroyed
}

// The create hook waits for a first activation that doesn't come here, so there is nothing for a
// disable or destroy hook to answer to.
TEST_F(LifecycleTest, ObjectsWhoseCreationNeverRanGetNoDestroy) {
    SceneObject& o = world.create_object("a");
    o.set_active(false);
    add(o, "a");
    world.destroy(o);
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    SceneObject& o = world.create_object("a");
    engine::Ref<SceneObject> ref(o);
    // Due after 0.1 s of game time. One frame brings 0.05 s, the ten at scale zero add nothing
    // although 0.5 s of real time goes by, and the last frame completes the 0.1 s.
    world.destroy(o, 0.1f);
    step_by(0.05f);
    EXPECT_TRUE(ref);
    world.clock().set_time_scale(0.0f);
    step_by(0.05f, 10);
    EXPECT_TRUE(ref);
    world.clock().set_time_scale(1.0f);
    step_by(0.05f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnceAndRefsReadNull) {
    SceneObject& o = world.create_object("a");
    Recorder& r = add(o, "a");
    engine::Ref<Recorder> ref(r);
    // After this call the plain references o and r lead to nothing; the Ref alone may still be
    // asked. The step at the end shows that a frame runs on without the object.
    world.destroy_immediate(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:disable", "a:destroy"}));
    step();
}

// The parent lets go of the child within destroy(), before the frame that finishes the child off.
TEST_F(LifecycleTest, DestroyedChildLeavesItsParentAtOnce) {
    SceneObject& parent = world.create_object("p");
    SceneObject& child = world.create_object("c", &parent);
    world.destroy(child);
    EXPECT_EQ(parent.transform().child_count(), 0);
    EXPECT_EQ(parent.find_child("c"), nullptr);
    step();
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsTheObject) {
    SceneObject& o = world.create_object("a");
    Recorder& r = add(o, "a");
    // Lookup stops finding the component at once, while the list of components is checked after
    // the frame that takes it down. Being destroyed before its first frame, it has no start entry.
    world.destroy(r);
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    step();
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(hooks_only(), (Journal{"a:create", "a:enable", "a:disable", "a:destroy"}));
}

// Counts how often it is told, and the destroy count it was told at.
class Watch : public engine::DestroyWatch {
public:
    explicit Watch(const engine::World& world) : m_world(world) {}
    // Reads the count at the moment of the call, so a comparison afterwards shows whether the
    // world had finished counting before it told the watch.
    void destroys_moved() override {
        ++told;
        seen = m_world.destroy_count();
    }
    int told = 0;
    std::uint64_t seen = 0;

private:
    const engine::World& m_world;
};

// The rows build on one another and must keep their order: the third takes down what the first
// destroyed, and the fifth what the fourth did. A parent with its child counts as one call, so the
// watch is told once.
TEST_F(LifecycleTest, ADestroyWatchIsToldOncePerCallThatDestroysBeforeTheCallReturns) {
    Watch watch(world);
    world.add_destroy_watch(watch);
    world.add_destroy_watch(watch);  // once only
    SceneObject& parent = world.create_object("p");
    world.create_object("c", &parent);
    SceneObject& other = world.create_object("o");
    Recorder& part = add(other, "o");
    SceneObject& quick = world.create_object("q");
    SceneObject& unwatched = world.create_object("u");
    struct Step {
        const char* what;
        std::function<void()> act;
        int told;
    };
    const std::vector<Step> steps{
        {"an object and its child", [&] { world.destroy(parent); }, 1},
        {"the same again", [&] { world.destroy(parent); }, 0},
        {"the frame end takes them down", [&] { step(); }, 1},
        {"a component alone", [&] { world.destroy(part); }, 1},
        {"the frame end takes it down", [&] { step(); }, 1},
        {"a frame with nothing to take down", [&] { step(); }, 0},
        {"an object at once", [&] { world.destroy_immediate(quick); }, 1},
        {"after the watch is removed",
         [&] {
             // Taking the watch out here also ends the world's hold on it before this local goes
             // away.
             world.remove_destroy_watch(watch);
             world.destroy(unwatched);
             step();
         },
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before = watch.told;
        s.act();
        EXPECT_EQ(watch.told - before, s.told);
        // When nothing was told, seen still holds the value of an earlier step, so there is
        // nothing to compare.
        if (s.told > 0) {
            EXPECT_EQ(watch.seen, world.destroy_count());
        }
    }
}

// The hook's body is empty because the test asks which passes the component reports, not what they
// do.
class Stays : public engine::Component {
    BULWARK_COMPONENT(Stays)
protected:
    void on_trigger_stay(engine::Collider&) override {}
};

class Updates : public engine::Component {
    BULWARK_COMPONENT(Updates)
protected:
    void update() override {}
};

class Idle : public engine::Component {
    BULWARK_COMPONENT(Idle)
};

// What the object tells of its components' passes, against the components themselves.
void expect_passes_match(const SceneObject& o, const std::string& when) {
    // Joins the bits of the components one by one, to compare with the sum the object keeps for
    // itself.
    unsigned all = 0;
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        const unsigned passes = o.components()[i]->passes();
        all |= passes;
        const bool answers = (passes & engine::pass_trigger_stay) != 0;
        // The object marks the stays of its first 64 components. From index 64 on it can't tell,
        // so it must answer yes; a no there would lose a stay.
        EXPECT_EQ(o.may_take_stay(i, engine::pass_trigger_stay), answers || i >= 64)
            << when << ", component " << i;
    }
    EXPECT_EQ(o.component_passes(), all) << when;
}

// More than the 64 components whose stays the object marks, so that erasing one moves a
// component into the last marked place.
TEST_F(LifecycleTest, DestroyingComponentsKeepsTheOthersPassesAndStays) {
    SceneObject& o = world.create_object("crowded");
    o.add_component<Updates>();
    for (int i = 1; i < 70; ++i) {
        if (i % 3 == 0) {
            o.add_component<Stays>();
        } else {
            o.add_component<Idle>();
        }
    }
    expect_passes_match(o, "at first");
    // The only updater first, then places before, at and after the last marked one.
    for (std::size_t index : {0, 10, 63, 62, 64, 2}) {
        world.destroy(*o.components()[index]);
        step();
        expect_passes_match(o, "after erasing at " + std::to_string(index));
    }
    // The updater went first, and its bit must go with it, as no other component here has an
    // update.
    EXPECT_EQ(o.component_passes() & engine::pass_update, 0u);
}

// The lower order runs first: "e" is made last, but its -10 puts it ahead of the two that declare
// none. Those keep the order in which they were made.
TEST_F(LifecycleTest, PassesRunInCreationOrderUnlessAnOrderIsDeclared) {
    struct Early : Recorder {
        BULWARK_COMPONENT(Early)
        using Recorder::Recorder;
        int execution_order() const override { return -10; }
    };
    add(world.create_object("a"), "a");
    add(world.create_object("b"), "b");
    world.create_object("e").add_component<Early>(&journal, "e");
    step();
    Journal updates;
    for (const auto& e : journal) {
        if (e.ends_with(":update")) {
            updates.push_back(e);
        }
    }
    EXPECT_EQ(updates, (Journal{"e:update", "a:update", "b:update"}));
}

// Runs a call once, in the first update after it is given.
struct OnceInUpdate : engine::Component {
    BULWARK_COMPONENT(OnceInUpdate)
public:
    std::function<void()> call;

protected:
    void update() override {
        if (call) {
            // Empties the member before the call runs, so a call that sets a new one doesn't have
            // it wiped afterwards. The function being run lives on as a temporary until it
            // returns.
            std::exchange(call, nullptr)();
        }
    }
};

// "a" is put away and renewed by a component made before it, and shown again in that one's
// update: like an object made there, it waits for the next frame and then runs after "b".
TEST_F(LifecycleTest, ARenewedObjectRunsAfterThoseMadeBeforeItFromTheNextFrame) {
    // Must be made before "a", so that its update comes ahead of the place "a" had in the pass.
    auto& shower = world.create_object("shower").add_component<OnceInUpdate>();
    SceneObject& a = world.create_object("a");
    add(a, "a");
    add(world.create_object("b"), "b");
    step();
    a.set_active(false);
    shower.call = [&] {
        world.renew(a);
        a.set_active(true);
    };
    journal.clear();
    step(2);
    Journal updates;
    for (const auto& e : journal) {
        if (e.ends_with(":update") || e.ends_with(":enable")) {
            updates.push_back(e);
        }
    }
    // In the first frame "a" is enabled but not updated, although its old place was still ahead.
    // In the second it comes after "b", since renewing moved it behind.
    EXPECT_EQ(updates, (Journal{"a:enable", "b:update", "b:update", "a:update"}));
}

struct Phases : engine::Component {
    BULWARK_COMPONENT(Phases)
    BULWARK_METHODS()
public:
    Journal* j = nullptr;
    void timed() { j->push_back("timed"); }
    // Runs in two parts: next_frame() brings it back in the next frame after the updates, and
    // end_of_frame() after that frame is drawn.
    engine::Routine each_phase() {
        co_await engine::next_frame();
        j->push_back("routine");
        co_await engine::end_of_frame();
        j->push_back("end_of_frame");
    }
    // Called between two frames. The routine waits for the next frame, and even a delay of 0
    // doesn't run the method inside invoke(), so the journal can be cleared afterwards without
    // losing an entry.
    void fire_next_frame() {
        start_routine(each_phase());
        invoke("timed", 0.0f);
    }

protected:
    void fixed_update() override { j->push_back("fixed"); }
    void update() override { j->push_back("update"); }
    void late_update() override { j->push_back("late"); }
};

// invoke() goes by name, so the text here has to match the one in fire_next_frame(). The table
// starts as a copy of Component's, which keeps the inherited methods, and is built once at the
// first call.
const engine::MethodTable& Phases::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&Component::method_table()).add("timed", &Phases::timed);
    return table;
}

struct AnimationProbe : engine::WorldSystem {
    Journal* j = nullptr;
    void animate(float) override { j->push_back("animate"); }
};

TEST_F(LifecycleTest, FrameOrderFollowsThePhases) {
    AnimationProbe anim;
    anim.j = &journal;
    world.add_system(anim);
    auto& phases = world.create_object("o").add_component<Phases>();
    phases.j = &journal;
    // A frame beforehand lets the component start, so that the frame compared below is an ordinary
    // one.
    step_by(0.02f);
    phases.fire_next_frame();
    journal.clear();
    // Calls the world directly to hand in the draw step, whose entry must fall between late update
    // and end_of_frame.
    world.step(0.02f, [&] { journal.push_back("draw"); });
    EXPECT_EQ(journal, (Journal{"fixed", "update", "routine", "timed", "animate", "late", "draw",
                                "end_of_frame"}));
    // The system is a local and dies before the fixture's world, so it must be taken out first.
    world.remove_system(anim);
}

// "bad" is made first, so "good" is updated after the exception. The component that threw isn't
// put out of action either: its late update runs in the same frame.
TEST_F(LifecycleTest, ExceptionsAreLoggedAndTheFrameGoesOn) {
    Recorder& bad = add(world.create_object("bad"), "bad");
    add(world.create_object("good"), "good");
    bad.m_throw_in_update = true;
    step();
    EXPECT_TRUE(log.contains("exception in update of Recorder on 'bad': boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good:update"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "bad:late"), journal.end());
}

}  // namespace
