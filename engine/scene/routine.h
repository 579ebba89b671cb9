#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Scheduler;

// What a suspended routine waits for.
enum class WaitKind {
    none,
    next_frame,
    game_seconds,
    real_seconds,
    end_of_frame,
    until,
    child,
};

// A routine: a C++20 coroutine resumed by the world's scheduler. Write one as a member or free
// function returning Routine, taking its arguments by value, and start it with
// Component::start_routine. Inside, co_await next_frame(), wait_seconds(s),
// wait_real_seconds(s), end_of_frame(), wait_until(pred) or another Routine.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::none;
        double wake_at = 0.0;     // game or real seconds since start
        int suspended_frame = 0;  // frame in which the routine last suspended
        // The wait_until predicate, moved into the promise so that its life does not hang on
        // the awaiter's; small enough never to need the heap.
        static constexpr std::size_t until_capacity = 64;
        alignas(std::max_align_t) unsigned char until_state[until_capacity];
        bool (*until)(void*) = nullptr;
        void (*until_destroy)(void*) = nullptr;
        std::uint64_t id = 0;
        std::uint64_t child_id = 0;
        Component* owner = nullptr;
        Scheduler* scheduler = nullptr;
        bool done = false;

        // Routine frames come from a free list of a few sizes and go back to it, so that
        // starting routines (delayed calls, countdowns) in a running battle allocates nothing
        // once the list has grown.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() { clear_until(); }
        void clear_until() {
            if (until_destroy) {
                until_destroy(until_state);
            }
            until = nullptr;
            until_destroy = nullptr;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to whoever runs it.
    Handle release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine starts it at once and resumes the awaiting one when it finishes.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() {}

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// Identifies a started routine, for stopping it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Holds the predicate in the suspended coroutine's frame, so waiting allocates nothing.
template <class Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        static_assert(sizeof(Pred) <= Routine::promise_type::until_capacity,
                      "wait_until: the predicate is too large; capture less");
        static_assert(alignof(Pred) <= alignof(std::max_align_t));
        auto& p = h.promise();
        p.clear_until();
        new (p.until_state) Pred(std::move(pred));
        p.until = [](void* state) { return static_cast<bool>((*static_cast<Pred*>(state))()); };
        p.until_destroy = [](void* state) { static_cast<Pred*>(state)->~Pred(); };
        p.wait = WaitKind::until;
        mark_suspended(p);
    }
    void await_resume() const noexcept {}

private:
    static void mark_suspended(Routine::promise_type& p);
};

inline NextFrame next_frame() {
    return {};
}
inline EndOfFrame end_of_frame() {
    return {};
}
// Game time: holds at time scale 0.
inline WaitSeconds wait_seconds(float seconds) {
    return {seconds, false};
}
inline WaitSeconds wait_real_seconds(float seconds) {
    return {seconds, true};
}
// Checked once a frame from the next frame on.
template <class Pred>
WaitUntil<Pred> wait_until(Pred pred) {
    return {std::move(pred)};
}

namespace detail {
void mark_suspended(Routine::promise_type& p);
}

template <class Pred>
void WaitUntil<Pred>::mark_suspended(Routine::promise_type& p) {
    detail::mark_suspended(p);
}

}  // namespace engine
