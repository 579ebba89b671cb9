/*
 * Works the life count out from a saved count and the due time of the next life, rather than
 * ticking a timer. stored loads that pair on first use, current adds the refills due by now
 * without saving them, and commit saves a changed pair and tells the listeners. update commits
 * current, so refills are saved and announced without a query from the game. The loaded pair is
 * mutable because const queries may be the first to need it.
 */
#include "engine/services/lives.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::string two_digits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

}  // namespace

// The loaded state is not copied either: the copy reads the PrefStore at its own first use.
LivesManager::LivesManager(const LivesManager& other)
    : Component(other),
      m_max_lives(other.m_max_lives),
      m_refill_seconds(other.m_refill_seconds),
      m_pref_key(other.m_pref_key),
      m_full_text(other.m_full_text),
      m_lives_bindings(other.m_lives_bindings),
      m_time_bindings(other.m_time_bindings) {}

void LivesManager::set_max_lives(int max_lives) {
    m_max_lives = std::max(max_lives, 1);
    // Before the first load there is nothing to adjust, as stored clamps what it reads.
    // Afterwards, raising the maximum from 5 to 7 on a full count also starts the timer.
    if (m_loaded) {
        commit(current());
    }
}

void LivesManager::set_refill_seconds(int seconds) {
    // A running timer keeps its due time unless that is now more than one interval ahead; current
    // then restarts it.
    m_refill_seconds = std::max(seconds, 1);
}

void LivesManager::set_pref_key(std::string prefix) {
    m_pref_key = std::move(prefix);
    m_loaded = false;
}

bool LivesManager::consume_life() {
    State state = current();
    if (state.lives <= 0) {
        commit(state);
        return false;
    }
    // Below full the timer already runs and is left alone, so spending a second life does not
    // delay the next one.
    if (state.lives >= m_max_lives) {
        state.next_ms = now_ms() + interval_ms();
    }
    --state.lives;
    commit(state);
    return true;
}

void LivesManager::fill_lives() {
    commit(State{m_max_lives, 0});
}

std::string LivesManager::lives_text() const {
    return std::to_string(lives());
}

std::int64_t LivesManager::ms_to_next_life() const {
    State state = current();
    return state.next_ms == 0 ? 0 : std::max<std::int64_t>(state.next_ms - now_ms(), 0);
}

std::string LivesManager::time_to_next_life_text() const {
    if (full()) {
        return m_full_text;
    }
    std::int64_t seconds = (ms_to_next_life() + 999) / 1000;
    // 3725 seconds give "02:05" here and "1:02:05" with the hour added below.
    std::string minutes_seconds = two_digits(seconds / 60 % 60) + ":" + two_digits(seconds % 60);
    if (seconds < 3600) {
        return minutes_seconds;
    }
    return std::to_string(seconds / 3600) + ":" + minutes_seconds;
}

void LivesManager::add_lives_changed_listener(Listener listener) {
    m_lives_listeners.push_back(std::move(listener));
}

void LivesManager::add_time_changed_listener(Listener listener) {
    m_time_listeners.push_back(std::move(listener));
}

void LivesManager::bind_lives_changed(SceneObject& target, std::string method) {
    // targets and methods are paired by index in notify, so both must grow together.
    m_lives_bindings.targets.emplace_back(target);
    m_lives_bindings.methods.push_back(std::move(method));
}

void LivesManager::bind_time_changed(SceneObject& target, std::string method) {
    m_time_bindings.targets.emplace_back(target);
    m_time_bindings.methods.push_back(std::move(method));
}

void LivesManager::visit_refs(RefVisitor& v) {
    Component::visit_refs(v);
    v(m_lives_bindings.targets);
    v(m_time_bindings.targets);
}

void LivesManager::update() {
    commit(current());
}

std::int64_t LivesManager::now_ms() const {
    return world().clock().local_clock().now_ms();
}

std::int64_t LivesManager::interval_ms() const {
    return static_cast<std::int64_t>(m_refill_seconds) * 1000;
}

PrefStore* LivesManager::prefs() const {
    return world().find_service<PrefStore>();
}

const LivesManager::State& LivesManager::stored() const {
    if (m_loaded) {
        return m_state;
    }
    m_loaded = true;
    // Full is the answer when there is no store or no saved count.
    m_state = State{m_max_lives, 0};
    PrefStore* store = prefs();
    if (!store || !store->has_key(m_pref_key + "_count")) {
        return m_state;
    }
    m_state.lives = std::clamp(store->get_int(m_pref_key + "_count", m_max_lives), 0, m_max_lives);
    std::string next = store->get_string(m_pref_key + "_next_ms");
    const char* end = next.data() + next.size();
    auto [stop, error] = std::from_chars(next.data(), end, m_state.next_ms);
    // The whole text must be a number: "12x" stops early and is dropped. A full count needs no
    // time, so its empty text is not reported.
    if (m_state.lives < m_max_lives && (next.empty() || error != std::errc() || stop != end)) {
        DebugLog::write("lives: stored refill time '" + next + "' is no time; the timer restarts");
        m_state.next_ms = 0;
    }
    return m_state;
}

LivesManager::State LivesManager::current() const {
    State state = stored();
    if (state.lives >= m_max_lives) {
        return State{m_max_lives, 0};
    }
    std::int64_t now = now_ms();
    std::int64_t interval = interval_ms();
    // 0 below full means that no timer runs yet, as after an unreadable saved time. Without the
    // second test, a clock set back by a day would add that day to the wait.
    if (state.next_ms == 0 || state.next_ms - now > interval) {
        state.next_ms = now + interval;
    }
    if (now >= state.next_ms) {
        // With 30-minute refills and a due time 70 minutes past, gained is 1 + 2 = 3: 1 life of 5
        // becomes 4, and the due time moves on 90 minutes, to 20 minutes from now.
        std::int64_t gained = 1 + (now - state.next_ms) / interval;
        // Compared in 64 bits before the cast to int, so a very long absence cannot overflow the
        // count.
        if (gained >= m_max_lives - state.lives) {
            return State{m_max_lives, 0};
        }
        state.lives += static_cast<int>(gained);
        state.next_ms += gained * interval;
    }
    return state;
}

void LivesManager::commit(const State& state) {
    // Must be a copy: stored returns a reference to m_state, which is overwritten below before the
    // counts are compared again.
    State before = stored();
    if (state.lives != before.lives || state.next_ms != before.next_ms) {
        m_state = state;
        if (PrefStore* store = prefs()) {
            store->set_int(m_pref_key + "_count", state.lives);
            store->set_string(m_pref_key + "_next_ms",
                              state.next_ms ? std::to_string(state.next_ms) : "");
        }
    }
    if (state.lives != before.lives) {
        notify(m_lives_listeners, m_lives_bindings);
    }
    notify_time_if_changed();
}

void LivesManager::notify_time_if_changed() {
    std::string text = time_to_next_life_text();
    if (text != m_last_time_text) {
        // Kept before the listeners run, so a commit made by one of them does not announce the
        // same text again.
        m_last_time_text = std::move(text);
        notify(m_time_listeners, m_time_bindings);
    }
}

void LivesManager::notify(const std::vector<Listener>& listeners, const Bindings& bindings) {
    for (const Listener& listener : listeners) {
        listener();
    }
    for (std::size_t i = 0; i < bindings.targets.size(); ++i) {
        // The entry of a target that is gone stays in place, which keeps the indexes matched.
        if (SceneObject* target = bindings.targets[i].get()) {
            target->send_message(bindings.methods[i]);
        }
    }
}

}  // namespace engine
