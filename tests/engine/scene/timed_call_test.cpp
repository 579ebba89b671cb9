/*
 * Checks calls made by method name: timed ones, which a component schedules for itself in game
 * time, and direct ones, sent to one component or to a whole object. The test components list
 * their callable methods in a static table that continues the base's table, and record what
 * reached them. Timed tests step the world with fixed frame times and compare the frame numbers at
 * which a method ran, so the clock's frame count is the common measure.
 */
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

using bulwark::testing::WorldTest;
using engine::SceneObject;

namespace {

class Timed : public engine::Component {
    BULWARK_COMPONENT(Timed)
    BULWARK_METHODS()
public:
    // Frame numbers, not times, so the results compare exactly whatever the frame length.
    std::vector<int> fired_at;
    std::vector<int> other_at;
    void fire() { fired_at.push_back(world().clock().frame_count()); }
    void other() { other_at.push_back(world().clock().frame_count()); }
};

// Built once, on the first call, and chained to the base's table so that names known there still
// resolve. The strings are what invoke and its relatives look up; a method not added here cannot
// be reached by name.
const engine::MethodTable& Timed::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&Component::method_table())
                                                 .add("fire", &Timed::fire)
                                                 .add("other", &Timed::other);
    return table;
}

class TimedCallTest : public WorldTest {
protected:
    Timed& timed() { return world.create_object("t").add_component<Timed>(); }
};

// Frames of 0.125 s keep every time exact in binary.
TEST_F(TimedCallTest, OnceAfterADelayOfGameTime) {
    struct Case {
        float delay;
        int frame;  // frames after the call
    };
    // A delay of zero or less still waits for the next frame instead of running inside invoke. For
    // 0.3 s, two frames give 0.25 s, which is too early, and the third gives 0.375 s, so the call
    // runs in frame 3.
    for (const Case& c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.125f, 1}, Case{0.3f, 3}}) {
        Timed& t = timed();
        // The clock runs on from case to case, four frames each, so the expected frame is counted
        // from here and not from zero.
        int start = world.clock().frame_count();
        t.invoke("fire", c.delay);
        EXPECT_TRUE(t.is_invoking("fire"));
        // Four frames go one past the latest expected call, which leaves room for an unwanted
        // second call to show up.
        step_by(0.125f, 4);
        EXPECT_EQ(t.fired_at, (std::vector<int>{start + c.frame})) << "delay " << c.delay;
        EXPECT_FALSE(t.is_invoking("fire"));
        world.destroy(t.object());
    }
}

TEST_F(TimedCallTest, RepeatingWithFirstDelayAndPeriod) {
    Timed& t = timed();
    t.invoke_repeating("fire", 0.25f, 0.375f);
    step_by(0.125f, 9);
    // The first delay is two frames and the period three: 2, then 2 + 3 = 5, then 8. The next call
    // would be due in frame 11, after the nine frames run here.
    EXPECT_EQ(t.fired_at, (std::vector<int>{2, 5, 8}));
}

TEST_F(TimedCallTest, CancelByNameOrAll) {
    Timed& t = timed();
    t.invoke("fire", 0.1f);
    t.invoke("other", 0.1f);
    // Cancelling by name must leave the other pending call alone, which is why is_invoking without
    // a name still says yes.
    t.cancel_invoke("fire");
    EXPECT_FALSE(t.is_invoking("fire"));
    EXPECT_TRUE(t.is_invoking());
    step_by(0.1f);
    EXPECT_TRUE(t.fired_at.empty());
    EXPECT_EQ(t.other_at, (std::vector<int>{1}));
    t.invoke_repeating("fire", 0.0f, 0.1f);
    // Without a name, cancelling covers the repeating call too, even though it was due in the very
    // next frame.
    t.cancel_invoke();
    step_by(0.1f, 2);
    EXPECT_TRUE(t.fired_at.empty());
}

TEST_F(TimedCallTest, HoldAtTimeScaleZeroAndSurviveDisablingAndDeactivation) {
    Timed& t = timed();
    t.invoke("fire", 0.1f);
    // Three frames go by while game time stands still, so the delay does not shrink, although the
    // frame count reaches 3.
    world.clock().set_time_scale(0.0f);
    step_by(0.1f, 3);
    EXPECT_TRUE(t.fired_at.empty());
    world.clock().set_time_scale(1.0f);
    t.set_enabled(false);
    t.object().set_active(false);
    // The first frame with moving time supplies the whole 0.1 s, so the call runs in frame 4, even
    // though the component is disabled and its object inactive by then.
    step_by(0.1f);
    EXPECT_EQ(t.fired_at, (std::vector<int>{4}));
}

TEST_F(TimedCallTest, EndWhenTheComponentIsDestroyed) {
    Timed& t = timed();
    t.invoke_repeating("fire", 0.1f, 0.1f);
    world.destroy(t.object());
    step_by(0.1f, 3);
    EXPECT_FALSE(world.scheduler().is_invoking(t));
}

TEST_F(TimedCallTest, ANameNothingAnswersIsIgnored) {
    Timed& t = timed();
    // An unknown name is dropped at once: nothing is left pending and no line is logged.
    t.invoke("missing", 0.0f);
    EXPECT_FALSE(t.is_invoking("missing"));
    step();
    EXPECT_TRUE(log.lines().empty());
}

// Calls by name, on one component or on every component of an object.
class Named : public engine::Component {
    BULWARK_COMPONENT(Named)
    BULWARK_METHODS()
public:
    std::vector<std::string> got;
    void none() { got.push_back("none"); }
    // A null object is recorded as a word, so the call can be told apart from one that never
    // arrived.
    void object_arg(engine::SceneObject* o) { got.push_back(o ? o->name() : "null"); }
    void text(const std::string& t) { got.push_back(t); }
    void flag(bool b) { got.push_back(b ? "true" : "false"); }
    // The message is repeated in the log, where the tests look for it.
    void fail() { throw std::runtime_error("bad value"); }
};

const engine::MethodTable& Named::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&Component::method_table())
                                                 .add("none", &Named::none)
                                                 .add("object_arg", &Named::object_arg)
                                                 .add("text", &Named::text)
                                                 .add("flag", &Named::flag)
                                                 .add("fail", &Named::fail);
    return table;
}

// A subclass inherits its base's table.
class NamedChild : public Named {
    // Declares no methods of its own, so it answers to the names in Named's table, while the log
    // still reports it as NamedChild.
    BULWARK_COMPONENT(NamedChild)
};

TEST_F(TimedCallTest, AThrowingTimedCallIsLoggedAndOthersStillRun) {
    auto& named = world.create_object("n").add_component<Named>();
    // Scheduled before "none" for the same frame, so the exception comes while another call is
    // still due.
    named.invoke("fail", 0.0f);
    named.invoke("none", 0.0f);
    step();
    EXPECT_TRUE(log.contains("exception in timed call fail of Named: bad value"));
    EXPECT_EQ(named.got, (std::vector<std::string>{"none"}));
}

TEST_F(TimedCallTest, CallsByNameTakeNoneOrOneArgument) {
    SceneObject& o = world.create_object("o");
    SceneObject& pressed = world.create_object("pressed");
    auto& a = o.add_component<Named>();
    // Two components on one object both know the names, so a message sent to the object must reach
    // both, in the same order.
    auto& b = o.add_component<NamedChild>();
    o.send_message("none");
    o.send_message("object_arg", engine::CallArg{&pressed});
    o.send_message("text", engine::CallArg{std::string("hi")});
    o.send_message("flag", engine::CallArg{true});
    o.send_message("nothing");
    // Sending an unknown name to the object passes without notice; calling it on a single
    // component reports the miss by returning false.
    EXPECT_FALSE(a.call("nothing"));
    // Both components throw. The two log lines checked below show that the exception of one did
    // not keep the message from the other.
    o.send_message("fail");
    const std::vector<std::string> expected{"none", "pressed", "hi", "true"};
    EXPECT_EQ(a.got, expected);
    EXPECT_EQ(b.got, expected);
    EXPECT_TRUE(log.contains("exception in fail of Named: bad value"));
    EXPECT_TRUE(log.contains("exception in fail of NamedChild: bad value"));
}

}  // namespace
