/*
 * Runs components' coroutines and their delayed method calls against the clock. A routine runs to
 * its first suspension as soon as it is started; later run_routines or run_end_of_frame resumes it
 * when its wait is over, or finish does when the child it awaits completes. Stopping and
 * cancelling only mark or empty entries, and these are erased once no routine is being resumed, so
 * an index held across a resume stays good. References do not, because a resumed routine may start
 * others and grow the list.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/time/clock.h"

namespace engine {

// Room for a battle's worth of routines and calls, so that starting one does not grow the
// lists while the game runs.
Scheduler::Scheduler(const Clock& clock) : m_clock(clock) {
    constexpr std::size_t room = 1024;
    m_routines.reserve(room);
    m_calls.reserve(room);
    m_due.reserve(room);
}

// Destroys the remaining frames directly rather than through release, so the loop reads no owner.
Scheduler::~Scheduler() {
    for (Entry& e : m_routines) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
}

std::uint64_t Scheduler::add_entry(Component* owner, Routine::Handle handle,
                                   std::uint64_t parent_id) {
    auto& p = handle.promise();
    p.owner = owner;
    p.scheduler = this;
    // Timed calls draw on the same counter, so routine ids may have gaps but still rise along the
    // list, as index_of needs. The first is 1, which leaves 0 to mean no routine.
    p.id = ++m_next_id;
    if (owner) {
        ++owner->m_routine_handles;
    }
    m_routines.push_back(
        Entry{.id = p.id, .owner = owner, .handle = handle, .parent_id = parent_id});
    return p.id;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) {
        return {};
    }
    std::uint64_t id = add_entry(&owner, handle, 0);
    // The routine may finish within this call; the returned id then names nothing running, and
    // stopping it does nothing.
    resume(m_routines.size() - 1);
    return RoutineHandle{id};
}

std::uint64_t Scheduler::start_child(Routine::Handle parent, Routine::Handle child) {
    if (!child) {
        return 0;
    }
    auto& pp = parent.promise();
    std::uint64_t id = add_entry(pp.owner, child, pp.id);
    std::size_t index = m_routines.size() - 1;
    Entry& e = m_routines[index];
    // While this is set, stop() only marks the entry: a coroutine must not be destroyed while it
    // executes. Whoever resumed it releases it afterwards.
    e.running = true;
    ++m_depth;
    child.resume();
    --m_depth;
    // Looked up again by index, since the child may have started routines and moved the entries.
    Entry& after = m_routines[index];
    after.running = false;
    if (child.promise().done || after.stopped) {
        // The parent is in the middle of its co_await: it goes on by itself.
        after.stopped = true;
        release(after);
        return 0;
    }
    return id;
}

Scheduler::Entry* Scheduler::find(std::uint64_t id) {
    std::size_t i = index_of(id);
    return i < m_routines.size() ? &m_routines[i] : nullptr;
}

const Scheduler::Entry* Scheduler::find(std::uint64_t id) const {
    std::size_t i = index_of(id);
    return i < m_routines.size() ? &m_routines[i] : nullptr;
}

std::size_t Scheduler::index_of(std::uint64_t id) const {
    // Ids grow with the index, so a binary search finds the entry.
    auto it = std::lower_bound(m_routines.begin(), m_routines.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    if (it != m_routines.end() && it->id == id) {
        return static_cast<std::size_t>(it - m_routines.begin());
    }
    // The list size stands for not found, which is also the answer for ids whose entries were
    // erased.
    return m_routines.size();
}

void Scheduler::resume(std::size_t index) {
    Routine::Handle handle = m_routines[index].handle;
    m_routines[index].running = true;
    // The old wait and predicate go before the resume, because the coroutine sets its next wait
    // while it runs; clearing afterwards would wipe that.
    handle.promise().wait = WaitKind::none;
    handle.promise().clear_until();
    ++m_depth;
    handle.resume();
    --m_depth;
    Entry& e = m_routines[index];
    e.running = false;
    if (handle.promise().done || e.stopped) {
        finish(index);
    }
}

void Scheduler::finish(std::size_t index) {
    Entry& e = m_routines[index];
    // Everything needed later is read now, as release destroys the promise. Only a routine that
    // ran to its end wakes its parent; a stopped one does not.
    bool completed = e.handle.promise().done && !e.stopped;
    std::uint64_t id = e.id;
    std::uint64_t parent_id = e.parent_id;
    // Set before the frame is destroyed, so a stop() from the destructor of one of its locals
    // returns at once.
    e.stopped = true;
    release(e);
    if (!completed || parent_id == 0) {
        return;
    }
    std::size_t parent = index_of(parent_id);
    if (parent >= m_routines.size()) {
        return;
    }
    Entry& pe = m_routines[parent];
    if (pe.handle && !pe.stopped && pe.handle.promise().wait == WaitKind::child &&
        pe.handle.promise().child_id == id) {
        // This can finish the parent in turn, so a chain of nested routines unwinds within one
        // frame.
        resume(parent);
    }
}

void Scheduler::stop(RoutineHandle handle) {
    Entry* e = find(handle.id);
    if (!e || e->stopped || !e->handle) {
        return;
    }
    e->stopped = true;
    auto& p = e->handle.promise();
    // Copied out before release, as the promise dies with the frame. Stopping goes down the chain
    // of awaited children, not up to the parent.
    std::uint64_t child = p.wait == WaitKind::child ? p.child_id : 0;
    if (!e->running) {
        release(*e);
    }
    if (child != 0) {
        stop(RoutineHandle{child});
    }
}

void Scheduler::release(Entry& e) {
    e.handle.destroy();
    e.handle = {};
    if (e.owner) {
        --e.owner->m_routine_handles;
    }
}

// The owner's count of held routines says when the rest of the list holds none of them: the
// routine that called here runs on (held, behind), and a stopped routine's children lie ahead.
void Scheduler::stop_all(const Component& owner) {
    std::size_t held_behind = 0;
    for (std::size_t i = 0; i < m_routines.size() && owner.m_routine_handles > held_behind; ++i) {
        if (m_routines[i].owner == &owner) {
            stop(RoutineHandle{m_routines[i].id});
            // Only a routine that is still executing keeps its handle after stop. If an owner
            // holds three and the first is the caller, held_behind becomes 1; once the other two
            // are released the count is 1 as well, and the loop ends.
            held_behind += m_routines[i].handle ? 1 : 0;
        }
    }
}

bool Scheduler::is_running(RoutineHandle handle) const {
    const Entry* e = find(handle.id);
    return e && e->handle && !e->stopped;
}

std::size_t Scheduler::routine_count() const {
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(),
                      [](const Entry& e) { return e.handle && !e.stopped; }));
}

bool Scheduler::due(Routine::promise_type& p, int frame) {
    // Keeps a routine from resuming in the frame it suspended in, even for a wait of zero seconds:
    // one suspended in frame 10 is due in frame 11 at the earliest.
    if (p.suspended_frame >= frame) {
        return false;
    }
    switch (p.wait) {
        case WaitKind::next_frame:
            return true;
        case WaitKind::game_seconds:
            return m_clock.time_precise() >= p.wake_at;
        case WaitKind::real_seconds:
            return m_clock.real_time_precise() >= p.wake_at;
        case WaitKind::until: {
            bool ready = false;
            bool ok = guarded(
                [&] {
                    return std::string("wait condition of ") +
                           (p.owner ? p.owner->type_name() : "?");
                },
                [&] { ready = p.until(p.until_state); });
            if (!ok) {
                // A predicate that throws ends its routine. This destroys p, so only the local
                // flags are read after it.
                stop(RoutineHandle{p.id});
            }
            return ok && ready;
        }
        case WaitKind::none:
        case WaitKind::end_of_frame:
        case WaitKind::child:
            return false;
    }
    return false;
}

void Scheduler::run_routines() {
    int frame = m_clock.frame_count();
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        Entry& e = m_routines[i];
        if (!e.handle || e.stopped || e.running) {
            continue;
        }
        // The predicate run by due() may stop this routine or start others, so the entry is read
        // afresh by index instead of through e.
        if (due(e.handle.promise(), frame) && m_routines[i].handle && !m_routines[i].stopped) {
            resume(i);
        }
    }
    compact();
}

void Scheduler::run_end_of_frame() {
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        Entry& e = m_routines[i];
        // The suspended frame is not compared here, so a routine that began this wait during the
        // current frame still resumes in it.
        if (e.handle && !e.stopped && !e.running &&
            e.handle.promise().wait == WaitKind::end_of_frame) {
            resume(i);
        }
    }
    compact();
}

void Scheduler::schedule(Component& owner, std::string_view method, float delay, float period,
                         Repeat repeat) {
    const MethodTable::Entry* entry = owner.methods().find(method);
    if (!entry) {
        return;  // a name nothing answers is ignored
    }
    TimedCall call;
    call.seq = ++m_next_id;
    call.owner = &owner;
    call.method = entry;
    call.due = m_clock.time_precise() + static_cast<double>(std::max(delay, 0.0f));
    // Even with no delay, a call waits for the next frame.
    call.not_before_frame = m_clock.frame_count() + 1;
    call.period = period;
    call.repeat = repeat;
    m_calls.push_back(call);
}

void Scheduler::invoke(Component& owner, std::string_view method, float delay) {
    schedule(owner, method, delay, 0.0f, Repeat::once);
}

void Scheduler::invoke_repeating(Component& owner, std::string_view method, float delay,
                                 float period) {
    schedule(owner, method, delay, period, Repeat::every_period);
}

void Scheduler::cancel_invokes(const Component& owner) {
    for (TimedCall& c : m_calls) {
        if (c.owner == &owner) {
            // Marked, not erased: run_timed_calls may be walking the list by index.
            c.cancelled = true;
        }
    }
}

void Scheduler::cancel_invoke(const Component& owner, std::string_view method) {
    for (TimedCall& c : m_calls) {
        if (c.owner == &owner && c.method->name == method) {
            c.cancelled = true;
        }
    }
}

bool Scheduler::is_invoking(const Component& owner) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const TimedCall& c) { return !c.cancelled && c.owner == &owner; });
}

bool Scheduler::is_invoking(const Component& owner, std::string_view method) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const TimedCall& c) {
        return !c.cancelled && c.owner == &owner && c.method->name == method;
    });
}

void Scheduler::forget(const Component& owner) {
    stop_all(owner);
    cancel_invokes(owner);
}

void Scheduler::run_timed_calls() {
    double now = m_clock.time_precise();
    int frame = m_clock.frame_count();
    m_due.clear();
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const TimedCall& c = m_calls[i];
        if (!c.cancelled && frame >= c.not_before_frame && c.due <= now) {
            m_due.push_back(i);
        }
    }
    // Calls run in order of due time, and those due together in the order they were scheduled.
    std::sort(m_due.begin(), m_due.end(), [this](std::size_t a, std::size_t b) {
        const TimedCall& x = m_calls[a];
        const TimedCall& y = m_calls[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (std::size_t i : m_due) {
        TimedCall& c = m_calls[i];
        if (c.cancelled) {
            continue;  // cancelled by an earlier call of this frame
        }
        Component* owner = c.owner;
        const MethodTable::Entry* method = c.method;
        if (c.repeat == Repeat::every_period) {
            // Counts from the planned time, so lateness does not add up: due at 1.0 with period
            // 0.5 and run at 1.2, the next is due at 1.5. A call several periods behind catches up
            // one call per frame, and a period of zero or less runs once every frame.
            c.due = c.period > 0.0f ? c.due + static_cast<double>(c.period) : now;
            c.not_before_frame = frame + 1;
        } else {
            c.cancelled = true;
        }
        // The entry is updated before the call, which may grow m_calls and leave c dangling. It
        // also lets a repeating method cancel itself, and keeps it scheduled if it throws.
        guarded([&] { return "timed call " + method->name + " of " + owner->type_name(); },
                [&] { method->call(*owner, CallArg{}); });
    }
    if (m_depth == 0) {
        std::erase_if(m_calls, [](const TimedCall& c) { return c.cancelled; });
    }
}

void Scheduler::compact() {
    if (m_depth == 0) {
        // Erasing keeps the order of the rest, so ids still rise with the index.
        std::erase_if(m_routines, [](const Entry& e) { return !e.handle; });
    }
}

}  // namespace engine
