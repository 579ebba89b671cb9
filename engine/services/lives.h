#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class PrefStore;

// The player's lives: a count up to a maximum that refills by one life per refill interval
// of the local clock, spent one at a time, kept in the world's PrefStore service (without one
// it lasts the run).
//
// Stored under the key prefix (default "lives"): <prefix>_count (int) and <prefix>_next_ms
// (the local-clock millisecond of the next life in decimal text; empty while full). The
// refill timer starts when a life is spent from full. Lives earned while the game was not
// running are counted when it runs again; a local clock set back more than one interval
// restarts the timer from now.
//
// Listeners and bindings are told when the count changes and when the time text changes
// (once a second while refilling). A binding sends an operation by name, without argument,
// to every component of its target object. A copy keeps the settings and bindings, not the
// C++ listeners.
class LivesManager : public Component {
    BULWARK_COMPONENT(LivesManager)

public:
    static constexpr int kDefaultMaxLives = 5;
    static constexpr int kDefaultRefillSeconds = 30 * 60;

    LivesManager() = default;
    LivesManager(const LivesManager& other);

    int max_lives() const { return m_max_lives; }
    // At least 1; lives above it are cut down to it.
    void set_max_lives(int max_lives);
    int refill_seconds() const { return m_refill_seconds; }
    // At least 1.
    void set_refill_seconds(int seconds);
    const std::string& pref_key() const { return m_pref_key; }
    // Reads the lives stored under the new prefix on next use.
    void set_pref_key(std::string prefix);
    // The time text while the lives are full (default "Full").
    void set_full_text(std::string text) { m_full_text = std::move(text); }

    // Refills that are due count at once.
    int lives() const { return current().lives; }
    bool full() const { return lives() >= m_max_lives; }
    // False, and nothing changes, at 0 lives.
    bool consume_life();
    void fill_lives();

    // The count in decimal.
    std::string lives_text() const;
    // 0 while full.
    std::int64_t ms_to_next_life() const;
    // "mm:ss" to the next life, "h:mm:ss" from an hour up; seconds rounded up, so the text
    // reads 00:01 until the life arrives. The full text while full.
    std::string time_to_next_life_text() const;

    using Listener = std::function<void()>;
    void add_lives_changed_listener(Listener listener);
    void add_time_changed_listener(Listener listener);
    void bind_lives_changed(SceneObject& target, std::string method);
    void bind_time_changed(SceneObject& target, std::string method);

    void visit_refs(RefVisitor& v) override;

protected:
    void update() override;

private:
    struct State {
        int lives = 0;
        // Local-clock ms of the next life; 0 while full.
        std::int64_t next_ms = 0;
    };
    struct Bindings {
        std::vector<Ref<SceneObject>> targets;
        std::vector<std::string> methods;
    };

    std::int64_t now_ms() const;
    std::int64_t interval_ms() const;
    PrefStore* prefs() const;
    const State& stored() const;
    // The stored state with the refills due by now counted.
    State current() const;
    // Stores the state and tells about a changed count or time text.
    void commit(const State& state);
    void notify_time_if_changed();
    static void notify(const std::vector<Listener>& listeners, const Bindings& bindings);

    int m_max_lives = kDefaultMaxLives;
    int m_refill_seconds = kDefaultRefillSeconds;
    std::string m_pref_key = "lives";
    std::string m_full_text = "Full";
    Bindings m_lives_bindings;
    Bindings m_time_bindings;

    std::vector<Listener> m_lives_listeners;
    std::vector<Listener> m_time_listeners;
    mutable bool m_loaded = false;
    mutable State m_state;
    std::string m_last_time_text;
};

}  // namespace engine
