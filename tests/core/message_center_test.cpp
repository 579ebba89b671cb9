/*
 * Checks the message bus: posted messages wait in an inbox, and each frame's pump delivers those
 * that are due to the registered handlers in order. Most tests use recorders that write
 * "name:type@frame" to a shared journal, so that one list shows who got what, in which order and
 * when. The harder cases change the handlers from inside a handler, by removing, adding or
 * destroying them while a message is being passed round. Others cover delays, the loading gate,
 * network messages, throwing handlers and the trace.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/message_center.h"
#include "core/sys.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

using testing::Recorder;
using Strings = std::vector<std::string>;

// The bus is made with each fixture, after the base has set up the world, so every test starts
// with no handlers.
class BusTest : public testing::CoreTest {
protected:
    cmessage_center& bus = make_bus();
};

TEST_F(BusTest, DeliversMessageByMessageInPostingOrderToHandlersInRegistrationOrder) {
    Recorder& a = make_recorder("a");
    Recorder& b = make_recorder("b");
    bus.add_handle(&a);
    bus.add_handle(&b);
    post("login");
    post("restart_game");
    post("login");
    EXPECT_TRUE(journal.empty());  // posting never delivers at once
    step();
    // Each message goes to all handlers before the next one starts, so a and b alternate. The two
    // logins are delivered separately, not merged.
    EXPECT_EQ(journal, (Strings{"a:login@1", "b:login@1", "a:restart_game@1", "b:restart_game@1",
                                "a:login@1", "b:login@1"}));
}

TEST_F(BusTest, APostDuringDeliveryArrivesNextFrameSoAChainAdvancesOneLinkAFrame) {
    Recorder& a = make_recorder("a");
    // Each message posts the next one from inside the delivery. Had it gone out in the same pass,
    // all three would carry frame 1.
    a.on_message = [](Recorder&, const s_message& m) {
        if (m.m_type == "one") {
            cmessage_center::post(make_message("two"));
        } else if (m.m_type == "two") {
            cmessage_center::post(make_message("three"));
        }
    };
    bus.add_handle(&a);
    post("one");
    // One frame more than the chain needs, to show that it ends with "three".
    step(4);
    EXPECT_EQ(journal, (Strings{"a:one@1", "a:two@2", "a:three@3"}));
}

TEST_F(BusTest, HandlerRegisteredDuringAPassReceivesTheCurrentMessageAndTheRest) {
    Recorder& a = make_recorder("a");
    Recorder& late = make_recorder("late");
    // Runs for both messages, so the second time "late" is registered already; it must not be
    // listed twice.
    a.on_message = [&](Recorder&, const s_message&) { bus.add_handle(&late); };
    bus.add_handle(&a);
    post("first");
    post("second");
    step();
    EXPECT_EQ(journal, (Strings{"a:first@1", "late:first@1", "a:second@1", "late:second@1"}));
}

TEST_F(BusTest, RegisteringTwiceListsTheHandlerOnce) {
    Recorder& a = make_recorder("a");
    bus.add_handle(&a);
    bus.add_handle(&a);
    // Null handlers and null messages are ignored. If either were stored, the pump below would run
    // into it.
    bus.add_handle(nullptr);
    bus.add_message(nullptr);
    post("login");
    step();
    EXPECT_EQ(journal, (Strings{"a:login@1"}));
}

TEST_F(BusTest, RemovingAHandlerStopsItAndRemovingAStrangerChangesNothing) {
    Recorder& a = make_recorder("a");
    Recorder& b = make_recorder("b");
    Recorder& stranger = make_recorder("stranger");
    bus.add_handle(&a);
    bus.add_handle(&b);
    // "stranger" was never registered; the call must leave a and b where they are.
    bus.remove_handle(&stranger);
    bus.remove_handle(&a);
    post("login");
    step();
    EXPECT_EQ(journal, (Strings{"b:login@1"}));
}

TEST_F(BusTest, AHandlerRemovingItselfDuringAPassDoesNotMakeTheNextOneMissTheMessage) {
    Recorder& a = make_recorder("a");
    Recorder& b = make_recorder("b");
    // Removing a from the front moves b into its place. A pass that simply counted on would skip b
    // for "one", which the second journal entry rules out.
    a.on_message = [&](Recorder& self, const s_message&) { bus.remove_handle(&self); };
    bus.add_handle(&a);
    bus.add_handle(&b);
    post("one");
    post("two");
    step();
    EXPECT_EQ(journal, (Strings{"a:one@1", "b:one@1", "b:two@1"}));
}

TEST_F(BusTest, WithNoHandlerDueMessagesAreDroppedAtTheNextPump) {
    post("login");
    // A posted message reaches the pending queue only with the next pump, and just that queue is
    // counted.
    EXPECT_EQ(bus.get_message_num("login"), 0);  // still in the inbox
    step();
    EXPECT_EQ(bus.get_message_num("login"), 0);
    Recorder& a = make_recorder("a");
    // Registered after the login was dropped, so the next frame has nothing for it.
    bus.add_handle(&a);
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, GetMessageNumCountsThePendingQueueOnlyByExactType) {
    for (const char* type : {"wait", "wait", "Wait", "other"}) {
        message_ptr m = make_message(type);
        // The delay keeps the messages in the queue. Without it the pump would drop them for want
        // of a handler and every count would be 0.
        m->time = 1.0f;
        bus.add_message(m);
    }
    EXPECT_EQ(bus.get_message_num("wait"), 0);
    step();
    // "Wait" differs in case and is counted apart, so the result is 2 and not 3.
    EXPECT_EQ(bus.get_message_num("wait"), 2);
    EXPECT_EQ(bus.get_message_num("Wait"), 1);
    EXPECT_EQ(bus.get_message_num("none"), 0);
}

struct DelayCase {
    // Seconds set on the message; 0 and below mean that it is due at the first pump.
    float delay;
    // Scales what each frame takes off the delay: at 2 a frame of 0.125 s takes 0.25, at 0 it
    // takes nothing.
    float time_scale;
    // Runs past the expected delivery, or long enough to show that none comes.
    int frames;
    // Frame of delivery, 0 for none within the frames. Worked out by hand with frames of
    // 0.125 s: each pump subtracts 0.125 while the delay is above 0, and the pump after the
    // one that brought it to 0 or below delivers it.
    int delivered;
};

void PrintTo(const DelayCase& c, std::ostream* out) {
    *out << "delay " << c.delay << " s at time scale " << c.time_scale;
}

class BusDelayTest : public BusTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(BusDelayTest, DelaysCountScaledFrameTimeWhileUndelayedMessagesFlow) {
    const DelayCase c = GetParam();
    world.clock().set_time_scale(c.time_scale);
    Recorder& a = make_recorder("a");
    bus.add_handle(&a);
    message_ptr delayed = make_message("delayed");
    delayed->time = c.delay;
    // Added before the undelayed message, so when both are due in frame 1 it comes first.
    bus.add_message(delayed);
    post("undelayed");
    step_by(0.125f, c.frames);
    Strings expected{"a:undelayed@1"};
    if (c.delivered > 0) {
        // Frame 1 puts the delayed message at the front, as it was queued first; a later frame
        // puts it at the end.
        expected.insert(c.delivered == 1 ? expected.begin() : expected.end(),
                        "a:delayed@" + std::to_string(c.delivered));
    }
    EXPECT_EQ(journal, expected);
}

// The two cases at or below 0 arrive in frame 1 without any countdown. At time scale 0 the delay
// of 0.5 never shrinks, so 20 frames bring no delivery.
INSTANTIATE_TEST_SUITE_P(Cases, BusDelayTest,
                         ::testing::Values(DelayCase{0.5f, 1.0f, 8, 5},  // 0.375 .25 .125 0
                                           DelayCase{0.3f, 1.0f, 8, 4},  // .175 .05 -.075
                                           DelayCase{-1.0f, 1.0f, 3, 1},
                                           DelayCase{0.0f, 1.0f, 3, 1},
                                           DelayCase{0.5f, 0.0f, 20, 0},
                                           DelayCase{0.25f, 2.0f, 8, 2}));  // .25 - .25 = 0

TEST_F(BusTest, AThrowingHandlerIsLoggedTheOthersStillReceiveAndTheMessageIsDropped) {
    Recorder& a = make_recorder("a");
    Recorder& b = make_recorder("b");
    a.on_message = [](Recorder&, const s_message& m) {
        // The recorder has already noted the message when this throws, which is why a's entry
        // still appears in the journal.
        throw std::out_of_range("no str[0] in " + m.m_type);
    };
    bus.add_handle(&a);
    bus.add_handle(&b);
    post("start_game");
    post("login");
    // The second frame would show a repeat if the bus kept the message for another try.
    step(2);
    EXPECT_EQ(journal, (Strings{"a:start_game@1", "b:start_game@1", "a:login@1", "b:login@1"}));
    EXPECT_TRUE(log.contains("no str[0] in start_game"));
}

TEST_F(BusTest, ADestroyedHandlerIsNeverCalledEvenWithoutUnregistering) {
    Recorder& a = make_recorder("a");
    Recorder& gone = make_recorder("gone");
    Recorder& doomed = make_recorder("doomed");
    bus.add_handle(&a);
    bus.add_handle(&gone);
    bus.add_handle(&doomed);
    // Destroys a handler that stands later in the order, while the login is being passed round.
    a.on_message = [&](Recorder&, const s_message&) { world.destroy(doomed.object()); };
    // Destroyed without being removed from the bus first; the bus has to notice by itself.
    world.destroy(gone.object());
    step();  // the destruction of "gone" completes at the end of this frame
    post("login");
    step();
    // "doomed" is destroyed by "a" during the pass, before its turn.
    EXPECT_EQ(journal, (Strings{"a:login@2"}));
}

// The same for a handler whose component alone goes, its object staying: called in the frame
// it is destroyed in (it stays until the frame's end), never after.
TEST_F(BusTest, AHandlerWhoseComponentAloneIsDestroyedIsNotCalledOnceItIsGone) {
    Recorder& a = make_recorder("a");
    Recorder& doomed = make_recorder("doomed");
    engine::SceneObject& kept = doomed.object();
    bus.add_handle(&a);
    bus.add_handle(&doomed);
    a.on_message = [&](Recorder&, const s_message& m) {
        if (m.m_type == "first") {
            // Destroys the component only. It lives until the end of the frame, so "second",
            // delivered in the same frame, still reaches it and "third" does not. Destroying the
            // whole object, as in the test above, stops the calls at once.
            world.destroy(doomed);
        }
    };
    post("first");
    post("second");
    step();
    post("third");
    step();
    EXPECT_EQ(journal, (Strings{"a:first@1", "doomed:first@1", "a:second@1", "doomed:second@1",
                                "a:third@2"}));
    EXPECT_FALSE(kept.is_destroying());
}

// Five handlers a to e in that order: b acts when it first receives "one" (frame 1) and d when
// it receives "two" (frame 2), changing the handlers during the pass.
struct Cast {
    // References only: the fixture and its world own everything, and a case changes them through
    // these.
    cmessage_center& bus;
    engine::World& world;
    Recorder& a;
    Recorder& b;
    Recorder& c;
    Recorder& d;
    Recorder& e;
    Recorder& late;                  // not registered at first
    engine::SceneObject& bystander;  // handles nothing
};

// One change during a pass, perhaps a second one a frame later, and who is called in the two
// frames together.
struct PassCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and reach everything
    // through Cast.
    void (*b_at_one)(Cast&);
    // Null when nothing happens in the second frame.
    void (*d_at_two)(Cast&);
    // The names of the handlers in the order of their calls, first for "one", then for "two", with
    // nothing to mark the boundary.
    Strings journal;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.what;
}

class BusPassTest : public BusTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(BusPassTest, ChangesDuringAPassTakeEffectAtOnceWithoutSkippingOrRepeatingAnyone) {
    const PassCase& c = GetParam();
    Cast cast{bus,
              world,
              make_recorder("a"),
              make_recorder("b"),
              make_recorder("c"),
              make_recorder("d"),
              make_recorder("e"),
              make_recorder("late"),
              world.create_object("bystander")};
    // The order of this list is the order of delivery. "late" is left out on purpose, so that a
    // case can add it.
    for (Recorder* r : {&cast.a, &cast.b, &cast.c, &cast.d, &cast.e}) {
        bus.add_handle(r);
    }
    bool acted = false;  // once: b registering itself again would be called again
    cast.b.on_message = [&](Recorder&, const s_message& m) {
        if (m.m_type == "one" && !acted) {
            acted = true;
            c.b_at_one(cast);
        }
    };
    cast.d.on_message = [&](Recorder&, const s_message& m) {
        // The pointer is null in most cases and must be checked before the call.
        if (m.m_type == "two" && c.d_at_two) {
            c.d_at_two(cast);
        }
    };
    post("one");
    step();
    post("two");
    step();
    Strings seen;
    for (const std::string& line : journal) {
        // Cuts "b:one@1" down to "b"; type and frame follow from the position in the list.
        seen.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(seen, c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusPassTest,
    ::testing::Values(
        PassCase{"b removes c", [](Cast& k) { k.bus.remove_handle(&k.c); }, nullptr,
                 Strings{"a", "b", "d", "e", "a", "b", "d", "e"}},
        PassCase{"b removes a", [](Cast& k) { k.bus.remove_handle(&k.a); }, nullptr,
                 Strings{"a", "b", "c", "d", "e", "b", "c", "d", "e"}},
        PassCase{"b destroys c", [](Cast& k) { k.world.destroy(k.c.object()); }, nullptr,
                 Strings{"a", "b", "d", "e", "a", "b", "d", "e"}},
        PassCase{"b destroys a bystander",
                 [](Cast& k) { k.world.destroy(k.bystander); }, nullptr,
                 Strings{"a", "b", "c", "d", "e", "a", "b", "c", "d", "e"}},
        PassCase{"b registers late and destroys d",
                 [](Cast& k) {
                     // Added at the end, so "late" comes after e and still gets "one". d is
                     // destroyed before its turn and is missing from both frames.
                     k.bus.add_handle(&k.late);
                     k.world.destroy(k.d.object());
                 },
                 nullptr, Strings{"a", "b", "c", "e", "late", "a", "b", "c", "e", "late"}},
        PassCase{"b removes c and registers it again",
                 [](Cast& k) {
                     // c loses its place and goes to the end. It has not had "one" yet, so it gets
                     // it once, after e.
                     k.bus.remove_handle(&k.c);
                     k.bus.add_handle(&k.c);
                 },
                 nullptr, Strings{"a", "b", "d", "e", "c", "a", "b", "d", "e", "c"}},
        PassCase{"b removes itself and registers again",
                 [](Cast& k) {
                     // b has had "one" already but now stands at the end, so the pass calls it
                     // again: a, b, c, d, e, b. The second frame uses the new order a, c, d, e, b.
                     k.bus.remove_handle(&k.b);
                     k.bus.add_handle(&k.b);
                 },
                 nullptr, Strings{"a", "b", "c", "d", "e", "b", "a", "c", "d", "e", "b"}},
        // The removal's gap is closed after frame 1's pass; frame 2 goes on after d by the
        // handles' new places.
        PassCase{"b removes c, then d destroys a bystander",
                 [](Cast& k) { k.bus.remove_handle(&k.c); },
                 [](Cast& k) { k.world.destroy(k.bystander); },
                 Strings{"a", "b", "d", "e", "a", "b", "d", "e"}}));

// A handler destroyed at once, its hooks run and its references null within b's call.
INSTANTIATE_TEST_SUITE_P(AtOnce, BusPassTest,
                         ::testing::Values(PassCase{
                             "b destroys c at once",
                             [](Cast& k) { k.world.destroy_immediate(k.c.object()); }, nullptr,
                             Strings{"a", "b", "d", "e", "a", "b", "d", "e"}}));

TEST_F(BusTest, TheLoadingGateHoldsDeliveryAndDelaysUntilItOpens) {
    sys& game = make_game();
    // The bus consults this flag of the game state; while it is set, messages pile up and delays
    // stand still.
    game.m_is_loading = true;
    Recorder& a = make_recorder("a");
    bus.add_handle(&a);
    message_ptr delayed = make_message("delayed");
    delayed->time = 0.125f;
    bus.add_message(delayed);
    post("login");
    // Three frames would use up the delay of 0.125 s if it were counted. Then "delayed" would come
    // in frame 4 with the logins, not in frame 5.
    step_by(0.125f, 3);
    EXPECT_TRUE(journal.empty());
    // The game state posted a login of its own before its first frame.
    EXPECT_EQ(bus.get_message_num("login"), 2);
    game.m_is_loading = false;
    step_by(0.125f, 2);  // frame 4: both logins, delay to 0; frame 5: delayed
    EXPECT_EQ(journal, (Strings{"a:login@4", "a:login@4", "a:delayed@5"}));
}

TEST_F(BusTest, ASecondBusDestroysItsOwnObjectAndTheFirstStaysTheInstance) {
    engine::SceneObject& second = world.create_object("bus2");
    // Adding the component is enough: the second bus finds an instance in place and marks its own
    // object for destruction at once.
    second.add_component<cmessage_center>();
    EXPECT_TRUE(second.is_destroying());
    EXPECT_EQ(cmessage_center::instance(), &bus);
    Recorder& a = make_recorder("a");
    bus.add_handle(&a);
    // Lets the second object go completely before the login is posted. The bus that remains must
    // not be disturbed by it and delivers the login once.
    step();
    post("login");
    step();
    EXPECT_EQ(journal, (Strings{"a:login@2"}));
}

TEST_F(BusTest, AKeptMessageIsTheSameRecordWhenPostedAgain) {
    Recorder& a = make_recorder("a");
    const s_message* seen[2] = {nullptr, nullptr};
    int count = 0;
    a.on_message = [&](Recorder&, const s_message& m) {
        seen[count] = &m;
        if (count++ == 0) {
            // share() yields a pointer to the very record being delivered, so it can be posted
            // again without a copy. Only the first delivery does so, which keeps the count at 2.
            cmessage_center::post(m.share());
        }
    };
    bus.add_handle(&a);
    // The test holds this pointer to the end, so the record's address cannot be reused and
    // comparing addresses is conclusive.
    message_ptr original = make_message("show_prepare_gui");
    original->m_string = {"a", "b"};
    bus.add_message(original);
    // A third frame shows that the message does not go round again.
    step(3);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(seen[0], original.get());
    EXPECT_EQ(seen[1], original.get());
}

// A handler that is not a component; whoever registers it keeps it alive.
struct PlainHandler : IMessage {
    PlainHandler(std::string n, Strings* o) : name(std::move(n)), out(o) {}
    void message(const s_message& m) override { out->push_back(name + ":" + m.m_type); }
    void net_message(const s_net_message& m) override { out->push_back(name + ":net " + m.m_des); }
    std::string name;
    // Points at the fixture's journal, so the order between several handlers is visible in one
    // list; it is not owned.
    Strings* out;
};

TEST_F(BusTest, NetworkMessagesReachEveryHandlerInOrderOnce) {
    PlainHandler first("first", &journal);
    PlainHandler second("second", &journal);
    bus.add_handle(&first);
    bus.add_handle(&second);
    for (const char* des : {"ping", "pong"}) {
        auto m = std::make_shared<s_net_message>();
        m->m_des = des;
        bus.add_net_message(m);
    }
    // A null network message is ignored, like a null ordinary one.
    bus.add_net_message(nullptr);
    // The second frame proves that each network message is delivered only once.
    step(2);
    EXPECT_EQ(journal,
              (Strings{"first:net ping", "second:net ping", "first:net pong", "second:net pong"}));
}

TEST_F(BusTest, EveryDeliveredMessageIsOneBusTraceLineWithItsPayload) {
    // Made before the frames run, so that it sees the lines written during them.
    testing::TraceCapture trace;
    message_ptr m = make_message("game_intermission");
    m->m_bools = {true};
    m->m_ints = {10};
    m->m_floats = {0.5f};
    m->m_string = {"level1,wave2"};
    bus.add_message(m);
    post("login");
    step(2);
    auto lines = trace.lines("bus");
    ASSERT_EQ(lines.size(), 2u);
    // Each line is a pair of the frame number and the text.
    EXPECT_EQ(lines[0].first, 1);
    // Looks for a part of the line only, so further fields around the payload do not matter, but
    // the order of these ones does.
    EXPECT_NE(lines[0].second.find("\"type\":\"game_intermission\",\"ints\":[10],\"floats\":[0.5],"
                                   "\"strings\":[\"level1,wave2\"],\"bools\":[true]"),
              std::string::npos)
        << lines[0].second;
    EXPECT_NE(lines[1].second.find("\"type\":\"login\""), std::string::npos);
}

}  // namespace
}  // namespace bulwark
