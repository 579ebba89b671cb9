/*
 * Locks one item for an hour and shows how long is left. show_lock sets the end time and writes it
 * to the preference store, and on_enable reads it back. m_time is the shared state: locked and
 * update both compare it with timer::now. While the lock runs, update also writes the remaining
 * time.
 */
#include "screens/ad_time.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/timer.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

std::string two_digits(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02llu", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

const engine::MethodTable& ad_time::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("show_lock", &ad_time::show_lock);
    return table;
}

void ad_time::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_buy);
    v(m_lock);
    v(m_time_show);
}

void ad_time::show_lock() {
    m_time = timer::now() + kLockMs;
    if (auto* store = world().find_service<engine::PrefStore>()) {
        store->set_string(m_ad_time, std::to_string(m_time));
        store->save();
    }
}

bool ad_time::locked() const {
    return timer::now() < m_time;
}

std::string ad_time::get_time_show(std::uint64_t ms) {
    // 125,999 ms gives 125 whole seconds and so "02:05"; without the cap a longer span would run
    // past 60 minutes.
    const std::uint64_t seconds = std::min(ms, kLockMs) / 1000;
    return two_digits(seconds / 60) + ":" + two_digits(seconds % 60);
}

void ad_time::on_enable() {
    auto* store = world().find_service<engine::PrefStore>();
    if (!store || !store->has_key(m_ad_time)) {
        return;
    }
    const std::string text = store->get_string(m_ad_time);
    const char* end = text.data() + text.size();
    std::uint64_t value = 0;
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to parse: "12x" stops before its end and is refused like an empty or
    // overflowing one.
    if (text.empty() || error != std::errc() || stop != end) {
        engine::DebugLog::write("ad_time: the saved lock end '" + text + "' under '" + m_ad_time +
                                "' is no time; the item is free");
        m_time = 0;
        return;
    }
    m_time = value;
}

void ad_time::update() {
    const std::uint64_t now = timer::now();
    const bool is_locked = now < m_time;
    show_state(is_locked);
    if (is_locked && m_time_show) {
        m_time_show->set_text(get_time_show(m_time - now));
    }
}

void ad_time::show_state(bool is_locked) {
    // The active flag of m_buy doubles as the memory of the last state: it equals is_locked only
    // when the objects are out of date.
    if (!m_buy || m_buy->active_self() != is_locked) {
        return;
    }
    m_buy->set_active(!is_locked);
    if (m_lock) {
        m_lock->set_active(is_locked);
    }
}

}  // namespace bulwark
