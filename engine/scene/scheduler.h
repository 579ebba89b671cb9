#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/method_table.h"
#include "engine/scene/routine.h"

namespace engine {

class Clock;
class Component;

// Runs the routines and the timed calls by name of one world. A routine or call belongs to the
// component that started it; the world tells the scheduler when that component's object is
// deactivated (routines end) or the component destroyed (everything ends).
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stop_all(const Component& owner);
    bool is_running(RoutineHandle handle) const;
    std::size_t routine_count() const;

    // delay <= 0 means the next frame. A period <= 0 repeats every frame.
    void invoke(Component& owner, std::string_view method, float delay);
    void invoke_repeating(Component& owner, std::string_view method, float delay, float period);
    void cancel_invokes(const Component& owner);
    void cancel_invoke(const Component& owner, std::string_view method);
    bool is_invoking(const Component& owner) const;
    bool is_invoking(const Component& owner, std::string_view method) const;

    // Ends every routine and call of a component that is going away.
    void forget(const Component& owner);

    // Frame phases.
    void run_routines();
    void run_timed_calls();
    void run_end_of_frame();

    const Clock& clock() const { return m_clock; }

    // Used by Routine when one routine awaits another: runs the child to its first wait and
    // returns its id, or 0 when it finished at once.
    std::uint64_t start_child(Routine::Handle parent, Routine::Handle child);

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
        std::uint64_t parent_id = 0;
    };
    enum class Repeat : bool { once, every_period };
    struct TimedCall {
        std::uint64_t seq = 0;
        Component* owner = nullptr;
        const MethodTable::Entry* method = nullptr;
        double due = 0.0;
        int not_before_frame = 0;
        float period = 0.0f;
        Repeat repeat = Repeat::once;
        bool cancelled = false;
    };

    std::uint64_t add_entry(Component* owner, Routine::Handle handle, std::uint64_t parent_id);
    // Ends the entry's coroutine; the entry leaves the list at the next compaction.
    void release(Entry& e);
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    std::size_t index_of(std::uint64_t id) const;
    void resume(std::size_t index);
    void finish(std::size_t index);
    bool due(Routine::promise_type& p, int frame);
    void schedule(Component& owner, std::string_view method, float delay, float period,
                  Repeat repeat);
    void compact();

    const Clock& m_clock;
    std::vector<Entry> m_routines;
    std::vector<TimedCall> m_calls;
    std::vector<std::size_t> m_due;
    std::uint64_t m_next_id = 0;
    int m_depth = 0;
};

}  // namespace engine
