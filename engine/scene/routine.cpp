#include "engine/scene/routine.h"

#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"
#include "engine/time/clock.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    std::string where = owner ? owner->type_name() : "?";
    try {
        throw;
    } catch (const std::exception& e) {
        DebugLog::write("exception in routine of " + where + ": " + e.what());
    } catch (...) {
        DebugLog::write("exception in routine of " + where + ": unknown");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

bool Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    std::uint64_t child = p.scheduler->start_child(parent, release());
    if (child == 0) {
        return false;
    }
    p.wait = WaitKind::child;
    p.child_id = child;
    detail::mark_suspended(p);
    return true;
}

namespace detail {
void mark_suspended(Routine::promise_type& p) {
    p.suspended_frame = p.scheduler->clock().frame_count();
}
}  // namespace detail

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::next_frame;
    detail::mark_suspended(h.promise());
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::end_of_frame;
    detail::mark_suspended(h.promise());
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const Clock& clock = p.scheduler->clock();
    p.wait = real ? WaitKind::real_seconds : WaitKind::game_seconds;
    p.wake_at = (real ? clock.real_time_precise() : clock.time_precise()) + seconds;
    detail::mark_suspended(p);
}

}  // namespace engine
