/*
 * Runs coroutines on a component and checks when they start, resume and end. The runner's routines
 * write their steps as "<step>@<frame>" into the fixture's journal, so one comparison shows both
 * order and timing. A test starts routines through start_routine(), advances the world with step()
 * or step_by(), then looks at the journal; the scheduler's routine count shows whether one is left
 * over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/world_fixture.h"

using bulwark::testing::WorldTest;
using engine::Routine;
using engine::SceneObject;
using Journal = std::vector<std::string>;

namespace {

// Each routine writes its steps, with the frame they ran in, into the journal.
class Runner : public engine::Component {
    BULWARK_COMPONENT(Runner)
public:
    // Must be set before a routine runs: note() uses it unchecked.
    Journal* j = nullptr;
    bool flag = false;

    void note(const std::string& what) {
        j->push_back(what + "@" + std::to_string(world().clock().frame_count()));
    }

    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            note("frame" + std::to_string(i));
            co_await engine::next_frame();
        }
        note("frames done");
    }
    Routine seconds(float s, bool real) {
        note("wait");
        co_await (real ? engine::wait_real_seconds(s) : engine::wait_seconds(s));
        note("woke");
    }
    Routine until_flag() {
        // The lambda captures this, so the flag is read afresh at each check, not copied when the
        // wait begins.
        co_await engine::wait_until([this] { return flag; });
        note("flag seen");
    }
    // The condition refers to the routine's own locals, as a loader waiting on its load does.
    Routine until_local(int frames) {
        int seen = 0;
        auto state = std::make_shared<int>(0);
        // Capturing by reference works because seen, state and frames live in the coroutine's
        // frame, which stays put while the routine is suspended. With frames at 3 the checks count
        // 1, 2, 3 and the third ends the wait.
        co_await engine::wait_until([&] {
            ++*state;
            return ++seen >= frames;
        });
        note("local condition met after " + std::to_string(*state));
    }
    Routine child() {
        note("child begins");
        co_await engine::next_frame();
        note("child ends");
    }
    Routine parent() {
        note("parent begins");
        co_await child();
        note("parent resumes");
    }
    Routine quick_child() {
        note("quick child");
        co_return;
    }
    Routine parent_of_quick() {
        co_await quick_child();
        note("parent goes on");
    }
    // As a one-shot sound's source ends itself when its clip is over.
    Routine destroy_self() {
        co_await engine::next_frame();
        world().destroy(*this);
        // Still runs after the destroy call: the routine goes on to its own end, and the component
        // can still be used here.
        note("destroyed itself");
    }
    Routine thrower() {
        note("before throw");
        co_await engine::next_frame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public WorldTest {
protected:
    Runner& runner() {
        SceneObject& o = world.create_object("r");
        Runner& r = o.add_component<Runner>();
        r.j = &journal;
        return r;
    }
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    Runner& r = runner();
    // The first part runs inside start_routine(), so frame0 is written before any step. Each step
    // then resumes the loop once, and the one after the last wait writes the ending in frame 2.
    r.start_routine(r.frames(2));
    EXPECT_EQ(journal, (Journal{"frame0@0"}));
    step(3);
    EXPECT_EQ(journal, (Journal{"frame0@0", "frame1@1", "frames done@2"}));
}

TEST_F(RoutineTest, GameSecondsHoldAtTimeScaleZeroRealSecondsDoNot) {
    for (bool real : {false, true}) {
        journal.clear();
        Runner& r = runner();
        world.clock().set_time_scale(0.0f);
        r.start_routine(r.seconds(0.25f, real));
        // Three steps of 0.125 s make 0.375 s, past the 0.25 s delay on the real clock, while game
        // time stands still: "wait" and "woke" for real, only "wait" for game.
        step_by(0.125f, 3);
        EXPECT_EQ(journal.size(), real ? 2u : 1u) << (real ? "real" : "game");
        // The game pass leaves its routine waiting; it goes with its object, so it cannot write
        // into the next pass's journal.
        world.destroy(r.object());
        step();
        world.clock().set_time_scale(1.0f);
    }
}

TEST_F(RoutineTest, GameSecondsResumeInTheFirstFrameAtOrPastTheDelay) {
    Runner& r = runner();
    step_by(0.1f);
    r.start_routine(r.seconds(0.25f, false));
    // Only 0.2 s have passed since the start in frame 1, short of 0.25.
    step_by(0.1f, 2);
    EXPECT_EQ(journal, (Journal{"wait@1"}));
    step_by(0.1f);  // 0.3 s after the start
    EXPECT_EQ(journal, (Journal{"wait@1", "woke@4"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrameOn) {
    Runner& r = runner();
    r.flag = true;
    r.start_routine(r.until_flag());
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(journal, (Journal{"flag seen@1"}));
}

TEST_F(RoutineTest, WaitUntilMayReferToTheRoutinesOwnLocals) {
    Runner& r = runner();
    r.start_routine(r.until_local(3));
    step(4);
    EXPECT_EQ(journal, (Journal{"local condition met after 3@3"}));
}

TEST_F(RoutineTest, AwaitingARoutineResumesTheParentWhenTheChildEnds) {
    Runner& r = runner();
    r.start_routine(r.parent());
    step(2);
    EXPECT_EQ(journal,
              (Journal{"parent begins@0", "child begins@0", "child ends@1", "parent resumes@1"}));
    // The child ends inside the start call, so the parent runs through in the same frame with no
    // step.
    r.start_routine(r.parent_of_quick());
    EXPECT_EQ(journal.back(), "parent goes on@2");
}

TEST_F(RoutineTest, StoppingByHandleOrAllEndsRoutines) {
    Runner& r = runner();
    engine::RoutineHandle a = r.start_routine(r.frames(5));
    r.start_routine(r.frames(5));
    r.stop_routine(a);
    step();
    EXPECT_EQ(journal, (Journal{"frame0@0", "frame0@0", "frame1@1"}));
    r.stop_all_routines();
    step(2);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    Runner& r = runner();
    engine::RoutineHandle h = r.start_routine(r.parent());
    r.stop_routine(h);
    step(2);
    EXPECT_EQ(journal, (Journal{"parent begins@0", "child begins@0"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingEndsThemDisablingDoesNot) {
    struct Case {
        const char* what;
        bool survives;
    };
    for (const Case& c : {Case{"disable", true}, Case{"deactivate", false},
                          Case{"deactivate parent", false}, Case{"destroy", false}}) {
        journal.clear();
        SceneObject& parent = world.create_object("p");
        SceneObject& o = world.create_object("r", &parent);
        Runner& r = o.add_component<Runner>();
        r.j = &journal;
        r.start_routine(r.frames(3));
        std::string what = c.what;
        if (what == "disable") {
            r.set_enabled(false);
        } else if (what == "deactivate") {
            o.set_active(false);
        } else if (what == "deactivate parent") {
            parent.set_active(false);
        } else {
            world.destroy(o);
        }
        step(3);
        // One entry is written at the start, so a journal longer than one means the routine was
        // resumed afterwards. Frame numbers run on between cases, hence the comparison by size.
        EXPECT_EQ(journal.size() > 1, c.survives) << what;
        world.destroy(parent);
        step();
    }
}

// However the component's other routines ended before, switching its object off still stops
// the one that runs.
TEST_F(RoutineTest, SwitchingOffStopsTheRunningRoutineWhateverEndedBefore) {
    struct Case {
        const char* ended;
        std::function<void(Runner&)> end;
    };
    const Case cases[] = {
        {"one that finished", [](Runner& r) { r.start_routine(r.frames(1)); }},
        {"one stopped by its handle",
         [](Runner& r) { r.stop_routine(r.start_routine(r.frames(5))); }},
        {"a parent and the child it awaited", [](Runner& r) { r.start_routine(r.parent()); }},
        {"a parent whose child ended at once",
         [](Runner& r) { r.start_routine(r.parent_of_quick()); }},
        {"a parent stopped with its child",
         [](Runner& r) { r.stop_routine(r.start_routine(r.parent())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        Runner& r = runner();
        // Ten frames outlast the five steps of a case: left running, this one would write frame4
        // and frame5 after the journal is cleared.
        r.start_routine(r.frames(10));
        c.end(r);
        step(3);
        journal.clear();
        r.object().set_active(false);
        step(2);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(world.scheduler().routine_count(), 0u);
        world.destroy(r.object());
        step();
    }
}

// The routines lie before and after the one that destroys the component, and one awaits a
// child started later still.
TEST_F(RoutineTest, ARoutineThatDestroysItsComponentEndsItsOtherRoutines) {
    Runner& r = runner();
    r.start_routine(r.frames(10));
    r.start_routine(r.destroy_self());
    r.start_routine(r.frames(10));
    r.start_routine(r.parent());
    // In frame 1 the routines resume in the order they were started: the first writes frame1, then
    // destroy_self() ends the others, so neither the third nor the child writes again.
    step(4);
    EXPECT_EQ(journal, (Journal{"frame0@0", "frame0@0", "parent begins@0", "child begins@0",
                                "frame1@1", "destroyed itself@1"}));
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    Runner& r = runner();
    r.object().set_active(false);
    // Calling frames(1) only creates the routine; its body has not run, or frame0 would be in the
    // journal. The handle of a refused start tests false.
    EXPECT_FALSE(r.start_routine(r.frames(1)));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.contains("routine not started"));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    Runner& r = runner();
    r.start_routine(r.thrower());
    r.start_routine(r.frames(3));
    step(3);
    EXPECT_TRUE(log.contains("exception in routine of Runner: routine failed"));
    // The throw comes in frame 1; the routine started after it still gets its three steps and ends
    // in frame 3.
    EXPECT_EQ(journal.back(), "frames done@3");
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

}  // namespace
