#include "engine/scene/routine.h"

#include <exception>
#include <string>

#include "engine/base/kept_memory.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"
#include "engine/time/clock.h"

namespace engine {

namespace {

// Frames of up to 4 KiB, in classes of 128 bytes, kept for reuse once freed; routines run on
// the main thread only. The lists hold the frames ever made (in blocks, below) and stay
// reachable until the process ends. A kept frame is poisoned for the address sanitizer
// until it is handed out again, so a use after the end of a routine is still caught.
constexpr std::size_t frame_class = 128;
constexpr std::size_t frame_classes = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct FrameLists {
    FreeFrame* heads[frame_classes];
};

std::size_t class_of(std::size_t size) {
    return (size + frame_class - 1) / frame_class - 1;
}

// Adds count frames of the class to its list, made in one block.
void refill(FreeFrame*& head, std::size_t c, std::size_t count) {
    const std::size_t bytes = (c + 1) * frame_class;
    const std::size_t block_bytes = count * bytes;
    auto* block = static_cast<unsigned char*>(::operator new(block_bytes));
    for (std::size_t i = count; i-- > 0;) {
        keep_on_list(head, block + i * bytes, bytes);
    }
}

// Frames are made ahead with the lists, so that the routines of a battle in play (delayed
// calls, a level's intermission, which starts itself again while it ends) find theirs waiting:
// many of the smallest, which units and sounds keep alive by the hundred (each one-shot sound
// keeps one while it rings: some 520 with 200 bullets kept in a crowd of 100), fewer of the
// next sizes (about 810 KiB in all). A list that runs out later is refilled with several
// frames at once.
std::size_t frames_made_ahead(std::size_t size_class) {
    if (size_class < 2) {
        return 640;
    }
    if (size_class < 4) {
        return 256;
    }
    return size_class < 8 ? 32 : 4;
}
constexpr std::size_t frames_per_refill = 8;

FrameLists& frame_lists() {
    static FrameLists lists = [] {
        FrameLists made{};
        for (std::size_t c = 0; c < frame_classes; ++c) {
            refill(made.heads[c], c, frames_made_ahead(c));
        }
        return made;
    }();
    return lists;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = class_of(size);
    if (c >= frame_classes) {
        return ::operator new(size);
    }
    FreeFrame*& head = frame_lists().heads[c];
    if (!head) {
        refill(head, c, frames_per_refill);
    }
    FreeFrame* frame = head;
    unpoison_kept(frame, (c + 1) * frame_class);
    head = frame->next;
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = class_of(size);
    if (c >= frame_classes) {
        ::operator delete(frame);
        return;
    }
    keep_on_list(frame_lists().heads[c], frame, (c + 1) * frame_class);
}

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
    p.wake_at =
        (real ? clock.real_time_precise() : clock.time_precise()) + static_cast<double>(seconds);
    detail::mark_suspended(p);
}

}  // namespace engine
