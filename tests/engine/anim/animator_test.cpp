/*
 * Exercises two animation players, a state machine driven by parameters and a simpler player of
 * named clips, through the public engine interface. Each fixture builds a world with an animation
 * system in it, and the tests change parameters or call play, step the clock by known amounts,
 * then read back state, time and two text journals. One journal collects clip events, the other
 * state hooks, so order as well as count can be compared. The last groups check how the controller
 * builder resolves names and how the clip player ends, wraps and restarts. Step sizes are picked
 * so that the position after each step can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Animator;
using engine::AnimatorControllerBuilder;
using engine::ConditionMode;

// Writes "<operation>:<text>" to a journal for each clip event it receives.
class EventLog : public engine::Component {
    BULWARK_COMPONENT(EventLog)
    BULWARK_METHODS()
public:
    // Not owned. It must be set before the first event arrives, because hit and done dereference
    // it without a check; the fixtures set it as soon as they add the component.
    std::vector<std::string>* journal = nullptr;
    void hit(const std::string& text) { journal->push_back("hit:" + text); }
    void done(const std::string& text) { journal->push_back("done:" + text); }
};

// Clip events name their target by string, so the names registered here must match those passed to
// add_event. The table chains to the parent's and is built once, on the first call.
const engine::MethodTable& EventLog::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&Component::method_table())
                                                 .add("hit", &EventLog::hit)
                                                 .add("done", &EventLog::done);
    return table;
}

// Writes "<hook> <state>" to a journal.
class HookLog : public engine::StateBehaviour {
public:
    // Keeps a reference, so the vector must outlive any call to the hooks.
    explicit HookLog(std::vector<std::string>& journal) : m_journal(journal) {}
    void on_state_enter(Animator&, const engine::AnimatorStateInfo& s) override {
        m_journal.push_back("enter " + s.name);
    }
    void on_state_update(Animator&, const engine::AnimatorStateInfo& s) override {
        m_journal.push_back("update " + s.name);
    }
    void on_state_exit(Animator&, const engine::AnimatorStateInfo& s) override {
        m_journal.push_back("exit " + s.name);
    }

private:
    std::vector<std::string>& m_journal;
};

// Clips: idle 1 s looping, run 0.5 s looping, shoot 1 s once. Idle -> Run when Speed_f > 0.1,
// Run -> Idle when below, Shoot -> Idle at its end, any state -> Death on the trigger "die".
class AnimatorTest : public bulwark::testing::WorldTest {
protected:
    AnimatorTest() {
        // A factory rather than an instance: each call yields a new HookLog, but all of them write
        // to the same vector, which is what makes the order between Idle and Run visible.
        auto make_hooks = [this] { return std::make_unique<HookLog>(hooks); };
        // At exactly 0.1 neither Speed_f condition holds, so the machine stays where it is. Death
        // names no clip and no clip shares its name, so it has the default length. The exit time
        // is a fraction of the state's length, 1.0 being the end. Only Idle and Run carry hooks,
        // so the other states leave no trace in the hook journal.
        controller = AnimatorControllerBuilder("soldier")
                         .clip("idle", 1.0f, engine::ClipWrap::loop)
                         .clip("run", 0.5f, engine::ClipWrap::loop)
                         .clip("shoot", 1.0f, engine::ClipWrap::once)
                         .state("Idle", "idle")
                         .state("Run", "run")
                         .state("Shoot", "shoot")
                         .state("Death")
                         .default_state("Idle")
                         .float_parameter("Speed_f")
                         .integer_parameter("WeaponType_int", 3)
                         .bool_parameter("Shoot_b", true)
                         .trigger_parameter("die")
                         .transition("Idle", "Run")
                         .when("Speed_f", ConditionMode::greater, 0.1f)
                         .transition("Run", "Idle")
                         .when("Speed_f", ConditionMode::less, 0.1f)
                         .transition("Shoot", "Idle")
                         .exit_time(1.0f)
                         .any_state_transition("Death")
                         .when("die", ConditionMode::trigger)
                         .behaviour("Idle", make_hooks)
                         .behaviour("Run", make_hooks)
                         .build();
    }

    // The EventLog sits on the same object as the Animator, which is where clip events are
    // delivered. Animators made here share one controller, and with it the clips and their events.
    Animator& add_animator(const char* name) {
        engine::SceneObject& o = world.create_object(name);
        o.add_component<EventLog>().journal = &journal;
        return o.add_component<Animator>(controller);
    }

    std::vector<std::string> hooks;
    engine::AnimationSystem animation{world};
    engine::AnimatorControllerPtr controller;
    // Stays null until animator() is first called, so a test can still alter the controller before
    // its animator exists, or do without one.
    Animator* animator_ptr = nullptr;
    Animator& animator() {
        if (!animator_ptr) {
            animator_ptr = &add_animator("soldier");
        }
        return *animator_ptr;
    }
};

TEST_F(AnimatorTest, ParametersHaveTypesAndDefaults) {
    // Speed_f was declared without a default and reads 0; the others show the value given to the
    // builder.
    Animator& a = animator();
    EXPECT_FLOAT_EQ(0.0f, a.get_float("Speed_f"));
    EXPECT_EQ(3, a.get_integer("WeaponType_int"));
    EXPECT_TRUE(a.get_bool("Shoot_b"));
    EXPECT_FALSE(a.get_trigger("die"));
    // Numbers convert between float and integer parameters.
    a.set_float("WeaponType_int", 8.7f);
    // The fraction is cut off, not rounded: 8.7 gives 8, where rounding would give 9.
    EXPECT_EQ(8, a.get_integer("WeaponType_int"));
    a.set_integer("Speed_f", 2);
    EXPECT_FLOAT_EQ(2.0f, a.get_float("Speed_f"));
    // Other mismatches and unknown names are logged once and change nothing.
    a.set_bool("Speed_f", false);
    EXPECT_FLOAT_EQ(2.0f, a.get_float("Speed_f"));
    // Set twice on purpose, so that the count below tells one log line per name from one per call.
    a.set_float("Nope_f", 1.0f);
    a.set_float("Nope_f", 1.0f);
    EXPECT_EQ(1, std::count_if(log.lines().begin(), log.lines().end(), [](const auto& l) {
                  return l.find("no parameter: Nope_f") != std::string::npos;
              }));
    EXPECT_TRUE(log.contains("parameter of another type: Speed_f"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransition) {
    Animator& a = animator();
    a.set_trigger("die");
    EXPECT_TRUE(a.get_trigger("die"));
    // Setting the trigger only arms it; the state changes in the next step, which also clears it.
    step();
    EXPECT_EQ("Death", a.current_state_name());
    EXPECT_FALSE(a.get_trigger("die"));
    // A trigger with no transition able to take it stays set.
    a.set_trigger("die");
    // The only transition on "die" leads to Death, which is already the current state, so nothing
    // takes the trigger however many steps run.
    step(3);
    EXPECT_TRUE(a.get_trigger("die"));
    EXPECT_EQ(Animator::string_to_hash("Death"), a.current_state_hash());
}

TEST_F(AnimatorTest, ConditionsDriveTransitions) {
    Animator& a = animator();
    // Speed_f is still 0 here, so this step must leave Idle alone. The later steps each need just
    // one update to switch, since these transitions have no fade.
    step();
    EXPECT_EQ("Idle", a.current_state_name());
    a.set_float("Speed_f", 0.5f);
    step();
    EXPECT_EQ("Run", a.current_state_name());
    EXPECT_EQ("Run", a.current_state_view());
    a.set_float("Speed_f", 0.0f);
    step();
    EXPECT_EQ("Idle", a.current_state_name());
}

TEST_F(AnimatorTest, WithoutAControllerTheStateHasNoName) {
    Animator& a = world.create_object("bare").add_component<Animator>();
    // The step matters: updating an animator that has no controller must be harmless as well as
    // asking for its name.
    step();
    EXPECT_EQ("", a.current_state_name());
    EXPECT_EQ("", a.current_state_view());
}

TEST_F(AnimatorTest, PlayingTheCurrentStateDoesNotRestartIt) {
    Animator& a = animator();
    a.play("Death");
    // Death lasts 1 s, so two steps of 0.25 s put it at 0.5 in normalized time.
    step_by(0.25f, 2);
    EXPECT_FLOAT_EQ(0.5f, a.normalized_time());
    a.play("Death");
    EXPECT_FLOAT_EQ(0.5f, a.normalized_time());
    // An explicit start time does move the current state, and at once: the new time is readable
    // without a step. Only the call without a time is ignored.
    a.play("Death", 0, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, a.normalized_time());
    a.play("Death", 0, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, a.normalized_time());
    // An unknown state and a layer that does not exist are both logged and leave the current state
    // as it was.
    a.play("Nowhere");
    a.play("Death", 2);
    EXPECT_EQ("Death", a.current_state_name());
    EXPECT_TRUE(log.contains("no state: Nowhere"));
    EXPECT_TRUE(log.contains("no layer: 2"));
}

TEST_F(AnimatorTest, CrossFadeIsInTransitionForItsDuration) {
    Animator& a = animator();
    a.cross_fade("Death", 0.25f);
    // After 0.1 s and 0.2 s the 0.25 s fade is still running, and the source stays the current
    // state until it ends. The third step reaches 0.3 s and completes it.
    for (int i = 0; i < 2; ++i) {
        step_by(0.1f);
        EXPECT_TRUE(a.is_in_transition()) << "step " << i;
        EXPECT_EQ("Idle", a.current_state_name());
        EXPECT_EQ("Death", a.next_state_name());
    }
    step_by(0.1f);
    EXPECT_FALSE(a.is_in_transition());
    EXPECT_EQ("Death", a.current_state_name());
    // Death (no clip, 1 s) played through the whole fade: 0.3 s.
    EXPECT_NEAR(0.3f, a.normalized_time(), 1e-5f);
    // Fading to the state that is already current starts no transition.
    a.cross_fade("Death", 0.25f);
    EXPECT_FALSE(a.is_in_transition());
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesAtTheEnd) {
    Animator& a = animator();
    a.play("Shoot");
    // Three steps reach 0.75 of the 1 s clip, short of the exit time. The fourth lands exactly on
    // 1.0, as 0.25 has an exact binary form, and leaves within that same step.
    step_by(0.25f, 3);
    EXPECT_EQ("Shoot", a.current_state_name());
    step_by(0.25f);
    EXPECT_EQ("Idle", a.current_state_name());
}

TEST_F(AnimatorTest, ClipEventsFireOncePerCrossingInOrder) {
    // Added latest first, so the expected order below also shows that events fire by time and not
    // in the order they were added.
    controller->clip("run")->add_event(0.4f, "hit", "b");
    controller->clip("run")->add_event(0.1f, "hit", "a");
    Animator& a = animator();
    a.play("Run");
    // Keeps the machine in Run; at the default of 0 the transition back to Idle would fire on the
    // first step.
    a.set_float("Speed_f", 1.0f);
    struct Step {
        float dt;
        std::vector<std::string> fired;
    };
    // The run clip is 0.5 s long and loops: events at 0.1, 0.4, 0.6, 0.9, 1.1, ...
    const Step steps[] = {
        {0.15f, {"hit:a"}},          // to 0.15
        {0.2f, {}},                  // to 0.35
        {0.3f, {"hit:b", "hit:a"}},  // to 0.65, across the loop
        {0.3f, {"hit:b"}},           // to 0.95
        {0.3f, {"hit:a"}},           // to 1.25
    };
    // The journal is emptied before each step, so each row lists only what that step crossed. The
    // third goes from 0.35 to 0.65: it passes 0.4, wraps at 0.5, then passes 0.1 of the second
    // loop, hence b before a.
    for (const Step& s : steps) {
        journal.clear();
        step_by(s.dt);
        EXPECT_EQ(s.fired, journal) << "at " << world.clock().time();
    }
}

TEST_F(AnimatorTest, EventAddedAtRunTimeIsSharedAndFiresOnceAtTheEnd) {
    Animator& first = animator();
    Animator& second = add_animator("other");
    EXPECT_FLOAT_EQ(1.0f, first.clip_length("shoot"));
    // Added through the first animator but expected from the second, since the clip belongs to the
    // shared controller. The time equals the clip's length, so the event sits on the very end. An
    // unknown clip name returns false.
    EXPECT_TRUE(first.add_event("shoot", first.clip_length("shoot"), "done", "shoot"));
    EXPECT_FALSE(first.add_event("missing", 0.0f, "done"));
    second.play("Shoot");
    second.speed = 2.0f;
    // At speed 2 this step covers 0.5 s of the clip, so the end event is not yet due. The next
    // step reaches 1.0 and fires it; the remaining two run in Idle. The first animator never
    // leaves Idle and adds nothing to the journal.
    step_by(0.25f, 1);
    EXPECT_TRUE(journal.empty());
    step_by(0.25f, 3);
    // Reached the end (1 s of clip at speed 2 is 0.5 s) once, then Idle.
    EXPECT_EQ((std::vector<std::string>{"done:shoot"}), journal);
    EXPECT_EQ("Idle", second.current_state_name());
    EXPECT_EQ(1u, controller->clip("shoot")->events().size());
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
    Animator& scaled = animator();
    Animator& unscaled = add_animator("plane");
    unscaled.update_mode = Animator::UpdateMode::unscaled_time;
    world.clock().set_time_scale(0.0f);
    // Idle's clip lasts 1 s, so 0.3 s of unscaled time reads as 0.3, while the scaled animator
    // receives no time at all.
    step_by(0.1f, 3);
    EXPECT_FLOAT_EQ(0.0f, scaled.normalized_time());
    EXPECT_NEAR(0.3f, unscaled.normalized_time(), 1e-5f);
}

TEST_F(AnimatorTest, StateHooksRunInOrder) {
    Animator& a = animator();
    // Shoot is left before any step ran for it: no hooks at all.
    a.play("Shoot");
    a.play("Idle");
    step();
    a.set_float("Speed_f", 1.0f);
    step();
    step();
    // The fade must outlast one default step and be over after two, or its beginning and end would
    // not fall in separate steps as listed below.
    a.cross_fade("Idle", 0.02f);
    step();
    step();
    // A transition without a fade exits the old state before entering the new one. A fade enters
    // the target first, updates source then target while both are live, and exits the source only
    // when it ends.
    const std::vector<std::string> expected = {
        "enter Idle", "update Idle",                 // first step
        "exit Idle",  "enter Run",   "update Run",   // the transition fires
        "update Run",                                // plays on
        "enter Idle", "update Run",  "update Idle",  // the fade begins
        "exit Run",   "update Idle",                 // and ends
    };
    EXPECT_EQ(expected, hooks);
}

TEST_F(AnimatorTest, ReEnablingStartsAfresh) {
    Animator& a = animator();
    a.set_float("Speed_f", 1.0f);
    step(2);
    EXPECT_EQ("Run", a.current_state_name());
    // Disabling and enabling takes effect at once, with no step between. State, parameters and
    // time all return to their starting values, so Speed_f must be set again by whoever needs it.
    a.object().set_active(false);
    a.object().set_active(true);
    EXPECT_EQ("Idle", a.current_state_name());
    EXPECT_FLOAT_EQ(0.0f, a.get_float("Speed_f"));
    EXPECT_FLOAT_EQ(0.0f, a.normalized_time());
}

TEST_F(AnimatorTest, LookAtIsRecorded) {
    Animator& a = animator();
    // The body weight differs from the rest, so a mix-up between the first two arguments would
    // show.
    a.set_look_at_weight(0.8f, 0.1f, 0.8f, 0.8f, 0.8f);
    a.set_look_at_position({1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(0.8f, a.look_at().weight);
    EXPECT_FLOAT_EQ(0.1f, a.look_at().body);
    EXPECT_EQ((engine::Vec3{1.0f, 2.0f, 3.0f}), a.look_at().position);
}

TEST(AnimatorControllerBuild, UnknownNamesAreDroppedAndLogged) {
    engine::LogCapture log;
    // Each call refers to something undeclared: a clip, a target state, a parameter, a default
    // state. The build still returns a controller. The transition with the unknown parameter goes
    // as a whole, although it also has a valid exit time.
    auto c = AnimatorControllerBuilder("bad")
                 .state("A", "no_such_clip")
                 .transition("A", "B")
                 .any_state_transition("A")
                 .when("missing", ConditionMode::is_true)
                 .exit_time(0.5f)
                 .default_state("Z")
                 .build();
    EXPECT_TRUE(c->transitions.empty());
    EXPECT_TRUE(c->states()[0].clip.empty());
    // With "Z" unknown the default falls back to the first state, A.
    EXPECT_EQ(0, c->default_state_index());
    EXPECT_TRUE(log.contains("names no clip"));
    EXPECT_TRUE(log.contains("no default state 'Z'"));
}

// A state plays the clip its name finds wherever the builder declared the two, also when the
// builder goes on adding to the controller it already built.
TEST(AnimatorControllerBuild, EachStatePlaysTheClipItsNameFindsInAnyOrder) {
    using engine::ClipWrap;
    // One declaration order: a label for failure messages, a function that builds the controller,
    // and the length and looping expected of its state "Run".
    struct Case {
        const char* order;
        std::function<engine::AnimatorControllerPtr()> make;
        float length;
        bool loops;
    };
    // A state that finds its clip takes 0.5 s and looping from it. One that finds none, like
    // "walk" below, falls back to 1 s without looping. A state given no clip name looks for a clip
    // with its own name.
    const Case cases[] = {
        {"clip, then its state",
         [] {
             return AnimatorControllerBuilder()
                 .clip("run", 0.5f, ClipWrap::loop)
                 .state("Run", "run")
                 .build();
         },
         0.5f, true},
        {"state, then its clip",
         [] {
             return AnimatorControllerBuilder()
                 .state("Run", "run")
                 .clip("run", 0.5f, ClipWrap::loop)
                 .build();
         },
         0.5f, true},
        {"a state named like a clip",
         [] {
             return AnimatorControllerBuilder()
                 .clip("Run", 0.5f, ClipWrap::loop)
                 .state("Run")
                 .build();
         },
         0.5f, true},
        {"a state naming no clip",
         [] {
             return AnimatorControllerBuilder()
                 .state("Run", "walk")
                 .clip("run", 0.5f, ClipWrap::loop)
                 .build();
         },
         1.0f, false},
        {"clip and state after build",
         [] {
             // The builder is a named variable here because it is used again after build. The
             // additions must show up in c, which is the same controller and stays valid after the
             // builder is gone.
             AnimatorControllerBuilder b;
             auto c = b.state("Idle").build();
             b.clip("run", 0.5f, ClipWrap::loop).state("Run", "run");
             return c;
         },
         0.5f, true},
        {"state and clip after build",
         [] {
             AnimatorControllerBuilder b;
             auto c = b.state("Idle").build();
             b.state("Run", "run").clip("run", 0.5f, ClipWrap::loop);
             return c;
         },
         0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const engine::AnimatorControllerPtr controller = c.make();
        // Looked up by name because the position varies: the last two cases declare Idle ahead of
        // Run.
        const int run = controller->state_index("Run");
        EXPECT_FLOAT_EQ(c.length, controller->state_length(run));
        EXPECT_EQ(c.loops, controller->state_loops(run));
    }
}

class LegacyTest : public bulwark::testing::WorldTest {
protected:
    // "open" is added first, which makes it the default clip that plays on enable. Its event lies
    // at the very end of the clip, so reaching the end is what fires it.
    LegacyTest() {
        auto open = std::make_shared<engine::AnimationClip>("open", 1.0f, engine::ClipWrap::once);
        open->add_event(1.0f, "done", "open");
        legacy.add_clip(open);
        legacy.add_clip(
            std::make_shared<engine::AnimationClip>("spin", 0.5f, engine::ClipWrap::loop));
        legacy.object().add_component<EventLog>().journal = &journal;
    }
    engine::AnimationSystem animation{world};
    // Only a reference; the object and its component live in the world. The animation system is
    // declared above it and so exists before the component is created.
    engine::LegacyAnimation& legacy =
        world.create_object("crate").add_component<engine::LegacyAnimation>();
};

TEST_F(LegacyTest, OnceClipEndsAndLoopingClipWraps) {
    // The component was enabled before it had clips, so nothing plays yet.
    EXPECT_FALSE(legacy.is_playing());
    EXPECT_TRUE(legacy.play("open"));
    EXPECT_TRUE(legacy.is_playing("open"));
    // Three steps reach 0.9 of 1 s. The fourth would reach 1.2, but a once clip stops at its
    // length, so the time holds at 1.0 and the end event has fired a single time.
    step_by(0.3f, 3);
    EXPECT_TRUE(legacy.is_playing());
    EXPECT_NEAR(0.9f, legacy.time(), 1e-5f);
    step_by(0.3f);
    EXPECT_FALSE(legacy.is_playing());
    EXPECT_FLOAT_EQ(1.0f, legacy.time());
    EXPECT_EQ((std::vector<std::string>{"done:open"}), journal);
    legacy.play("spin");
    // 0.6 s into a 0.5 s loop wraps to 0.1. Playing "spin" again must not restart it, which is why
    // the time is still 0.1 afterwards.
    step_by(0.3f, 2);
    legacy.play("spin");
    EXPECT_FALSE(legacy.is_playing("open"));
    EXPECT_NEAR(0.1f, legacy.time(), 1e-5f);
    EXPECT_FALSE(legacy.play("nothing"));
    legacy.stop();
    EXPECT_FALSE(legacy.is_playing());
}

TEST_F(LegacyTest, PlaysItsDefaultClipOnEnable) {
    // Overrides the once mode of "open" itself; without it the clip would stop at 1.0 instead of
    // wrapping.
    legacy.wrap_mode = engine::LegacyAnimation::WrapMode::loop;
    legacy.object().set_active(false);
    legacy.object().set_active(true);
    EXPECT_TRUE(legacy.is_playing("open"));
    world.clock().set_time_scale(0.0f);
    // Being enabled starts the clip, but with the time scale at 0 it plays without advancing.
    step_by(0.3f);
    EXPECT_FLOAT_EQ(0.0f, legacy.time());
    world.clock().set_time_scale(1.0f);
    step_by(0.3f, 4);
    // Looping by the override: 1.2 s is 0.2 into the second loop, the end event passed once.
    EXPECT_NEAR(0.2f, legacy.time(), 1e-5f);
    EXPECT_EQ((std::vector<std::string>{"done:open"}), journal);
}

}  // namespace
