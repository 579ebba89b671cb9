/*
 * Checks a counter of lives that come back one by one with the local clock. The fixture puts an
 * in-memory store into the world and sets the clock by hand, so a test jumps to a moment and reads
 * the count, the remaining time or the saved keys. Some tests read straight after moving the clock
 * and others step the world first, since due lives count on reading, while listeners and bindings
 * are told of them in a frame. Two managers made in one test share the store, which is how saved
 * state is read back.
 */
#include "engine/services/lives.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/pref_store.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

constexpr std::int64_t kStart = 1'767'268'800'000;  // 2026-01-01 12:00 local

// Counts the calls a binding sends it.
class LivesPanel : public Component {
    BULWARK_COMPONENT(LivesPanel)
    BULWARK_METHODS()

public:
    void lives_changed() { ++lives_calls; }
    void time_changed() { ++time_calls; }
    int lives_calls = 0;
    int time_calls = 0;
};

// The names here are the ones a binding is given as text, so they must stay equal to the strings
// used with bind_lives_changed and bind_time_changed.
const MethodTable& LivesPanel::method_table() {
    static const MethodTable table = MethodTable(&Component::method_table())
                                         .add("lives_changed", &LivesPanel::lives_changed)
                                         .add("time_changed", &LivesPanel::time_changed);
    return table;
}

// Three lives, one back a minute, over an in-memory store; the local clock is set by hand.
class LivesTest : public bulwark::testing::WorldTest {
protected:
    LivesTest() {
        // The store is provided before a manager exists, so a manager finds it when it first reads
        // or saves. m_prefs is already built here, as members are initialised before the
        // constructor's body runs.
        world.provide<PrefStore>(m_prefs.get());
        at(0);
    }

    // May be called more than once in a test: each manager is new, but they share the store and
    // therefore the saved count and time, unless the key is changed.
    LivesManager& make_manager() {
        auto& lives = world.create_object("lives").add_component<LivesManager>();
        lives.set_max_lives(3);
        lives.set_refill_seconds(60);
        return lives;
    }
    // Counts from kStart and not from the current time, so calls do not add up; a negative value
    // sets the clock back before the start.
    void at(std::int64_t ms_after_start) {
        world.clock().local_clock().set_now_ms(kStart + ms_after_start);
    }

    std::unique_ptr<PrefStore> m_prefs = PrefStore::in_memory();
};

TEST_F(LivesTest, StartsFullAndConsumesDownToZero) {
    LivesManager& lives = make_manager();
    EXPECT_EQ(lives.lives(), 3);
    EXPECT_EQ(lives.lives_text(), "3");
    EXPECT_EQ(lives.time_to_next_life_text(), "Full");
    for (int left : {2, 1, 0}) {
        EXPECT_TRUE(lives.consume_life());
        EXPECT_EQ(lives.lives(), left);
    }
    // With no lives left the call reports false and the count stays at 0 instead of going below.
    EXPECT_FALSE(lives.consume_life());
    EXPECT_EQ(lives.lives(), 0);
    lives.fill_lives();
    EXPECT_EQ(lives.lives(), 3);
    EXPECT_TRUE(lives.full());
}

TEST_F(LivesTest, OneLifeComesBackPerIntervalOfTheLocalClock) {
    LivesManager& lives = make_manager();
    lives.consume_life();
    lives.consume_life();
    // The timer started with the first life spent, at 0; the second does not restart it.
    struct Case {
        std::int64_t ms;
        int lives;
        const char* text;
    };
    const Case cases[] = {
        {15'500, 1, "00:45"},  // 44.5 s left, rounded up
        {59'001, 1, "00:01"},  // 0.999 s left
        {60'000, 2, "01:00"},  // a life back; the next one is a minute off
        {119'999, 2, "00:01"}, {120'000, 3, "Full"},
        {500'000, 3, "Full"},  // never above the maximum
    };
    // No frame is stepped between the cases, so the reading itself has to work out the lives that
    // have come due.
    for (const Case& c : cases) {
        at(c.ms);
        EXPECT_EQ(lives.lives(), c.lives) << c.ms;
        EXPECT_EQ(lives.time_to_next_life_text(), c.text) << c.ms;
    }
}

TEST_F(LivesTest, LivesEarnedWhileAwayCountAtOnce) {
    LivesManager& lives = make_manager();
    lives.consume_life();
    lives.consume_life();
    lives.consume_life();
    // 125 s: lives at 60 s and 120 s, the third due at 180 s.
    at(125'000);
    EXPECT_EQ(lives.lives(), 2);
    // The due times keep their original rhythm: 180 - 125 = 55 s. Starting a new minute at the
    // moment of reading would give 60 s and lose the 5 s already waited.
    EXPECT_EQ(lives.ms_to_next_life(), 55'000);
}

TEST_F(LivesTest, StateIsSavedAndReadBack) {
    LivesManager& lives = make_manager();
    lives.consume_life();
    lives.consume_life();
    EXPECT_EQ(m_prefs->get_int("lives_count"), 1);
    // What is saved is the moment the next life is due, not the time left, so the wait goes on
    // while no manager is running.
    EXPECT_EQ(m_prefs->get_string("lives_next_ms"), std::to_string(kStart + 60'000));

    at(30'000);
    // Reads the state the first manager saved. Half of the minute has passed on the clock, so 30 s
    // are left.
    LivesManager& again = make_manager();
    EXPECT_EQ(again.lives(), 1);
    EXPECT_EQ(again.time_to_next_life_text(), "00:30");
    at(60'000);
    // The frame gives the due life and saves it, and the due time moves on by one interval, from
    // 60 s to 120 s.
    step();
    EXPECT_EQ(m_prefs->get_int("lives_count"), 2);
    EXPECT_EQ(m_prefs->get_string("lives_next_ms"), std::to_string(kStart + 120'000));
    again.fill_lives();
    EXPECT_EQ(m_prefs->get_int("lives_count"), 3);
    // A full counter waits for nothing, so the saved time is emptied.
    EXPECT_EQ(m_prefs->get_string("lives_next_ms"), "");
}

TEST_F(LivesTest, KeyPrefixSeparatesCounters) {
    LivesManager& lives = make_manager();
    // The given name replaces "lives" at the front of both keys. It is set before the first life
    // is spent, so nothing is saved under the old name.
    lives.set_pref_key("hearts");
    lives.consume_life();
    EXPECT_EQ(m_prefs->get_int("hearts_count"), 2);
    EXPECT_FALSE(m_prefs->has_key("lives_count"));
}

TEST_F(LivesTest, BadStoredTimeOrClockSetBackRestartsTheTimer) {
    m_prefs->set_int("lives_count", 1);
    // A text that is no number: the saved count of 1 is kept, the timer begins a full interval,
    // and the log says why.
    m_prefs->set_string("lives_next_ms", "soon");
    LivesManager& lives = make_manager();
    EXPECT_EQ(lives.lives(), 1);
    EXPECT_EQ(lives.ms_to_next_life(), 60'000);
    EXPECT_TRUE(log.contains("is no time"));

    lives.consume_life();
    // An hour back, the saved due time would lie 3,660 s ahead. The wait is cut to one interval,
    // so setting the clock back costs at most a minute.
    at(-3'600'000);
    EXPECT_EQ(lives.ms_to_next_life(), 60'000);
    EXPECT_EQ(lives.lives(), 0);
}

TEST_F(LivesTest, LongIntervalsShowHours) {
    LivesManager& lives = make_manager();
    // An interval of two hours brings in the form with hours, whose first part has no leading
    // zero.
    lives.set_refill_seconds(7200);
    lives.consume_life();
    EXPECT_EQ(lives.time_to_next_life_text(), "2:00:00");
    at(1);
    // One millisecond in, 7,199.999 s are left and are rounded up, so the text has not changed
    // yet. After a full second it reads 1:59:59.
    EXPECT_EQ(lives.time_to_next_life_text(), "2:00:00");
    at(1000);
    EXPECT_EQ(lives.time_to_next_life_text(), "1:59:59");
    at(3'600'000);
    EXPECT_EQ(lives.time_to_next_life_text(), "1:00:00");
}

TEST_F(LivesTest, ChangesAreToldToListenersAndBindings) {
    LivesManager& lives = make_manager();
    auto& panel = world.create_object("panel").add_component<LivesPanel>();
    int lives_heard = 0;
    // A listener is a function called directly, while the bindings below find their method by name
    // on the panel's object. Both must hear of the same change.
    lives.add_lives_changed_listener([&] { ++lives_heard; });
    lives.bind_lives_changed(panel.object(), "lives_changed");
    lives.bind_time_changed(panel.object(), "time_changed");
    step();
    // The first frame tells the panel the time text ("Full") once.
    EXPECT_EQ(panel.time_calls, 1);
    EXPECT_EQ(panel.lives_calls, 0);

    lives.consume_life();
    // No frame has run since the life was spent, so listener and bindings are told inside
    // consume_life.
    EXPECT_EQ(lives_heard, 1);
    EXPECT_EQ(panel.lives_calls, 1);
    EXPECT_EQ(panel.time_calls, 2);  // "Full" became "01:00"
    // 59.6 s left still reads "01:00"; 58.5 s reads "00:59".
    at(400);
    step(5);
    // Five frames passed without a call: the binding reports a changed text, not a passing frame.
    EXPECT_EQ(panel.time_calls, 2);
    at(1'500);
    step(5);
    EXPECT_EQ(panel.time_calls, 3);
    // The life comes back in a frame: the count, and the text back to "Full".
    at(60'000);
    step();
    EXPECT_EQ(lives_heard, 2);
    EXPECT_EQ(panel.lives_calls, 2);
    EXPECT_EQ(panel.time_calls, 4);
}

}  // namespace
}  // namespace engine
