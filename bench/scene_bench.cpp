// The scene layer's per-frame overhead, its steady-state allocations and the cost of copying a
// template.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/virtual_calls.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts its calls, so that neither loop can be dropped by the compiler.
class Empty : public engine::Component, public bench::Countable {
    BULWARK_COMPONENT(Empty)
public:
    long calls = 0;
    void count() override { ++calls; }

protected:
    void update() override { ++calls; }
};

// The world's update pass over the components against a plain loop of virtual calls over the
// same components doing the same work (a real call through the vtable each: bench/virtual_calls.h).
void BM_UpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<bench::Countable*> plain;
    for (int i = 0; i < count; ++i) {
        plain.push_back(&world.create_object("o").add_component<Empty>());
    }
    // A step before the timing keeps what happens only in a component's first frame out of both
    // sums.
    world.step(1.0f / 60.0f);
    double world_ns = 0.0;
    double plain_ns = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.step(1.0f / 60.0f);
        auto t1 = Clock::now();
        bench::count_each(plain);
        // Makes the compiler finish the counter writes before the closing clock reading.
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        world_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plain_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["world_ns_per_frame"] = world_ns / n;
    state.counters["plain_ns_per_frame"] = plain_ns / n;
    // Both sums cover the same frames, so the frame count cancels out: 30 us against 20 us gives
    // 1.5.
    state.counters["ratio_to_plain"] = world_ns / plain_ns;
    state.counters["target_ratio"] = 2.0;
    // The downcast holds because the list is filled with Empty alone; front() needs at least one
    // entry, which Arg(10000) provides.
    benchmark::DoNotOptimize(static_cast<Empty*>(plain.front())->calls);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// Routines waiting a frame and repeating timed calls: the steady state allocates nothing.
class Busy : public engine::Component {
    BULWARK_COMPONENT(Busy)
    BULWARK_METHODS()
public:
    int ticks = 0;
    void tick() { ++ticks; }
    // Never returns: each pass suspends twice, for the next frame and for a zero-second wait, so
    // one coroutine per object serves the whole run.
    engine::Routine forever() {
        for (;;) {
            co_await engine::next_frame();
            co_await engine::wait_seconds(0.0f);
        }
    }
    void on_start() override {
        start_routine(forever());
        // The string must match the name that method_table() adds.
        invoke_repeating("tick", 0.0f, 0.0f);
    }

protected:
    void update() override { ++ticks; }
};

const engine::MethodTable& Busy::method_table() {
    // The local static is built once, on the first call, starting from Component's table; later
    // calls return the same object.
    static const engine::MethodTable table =
        engine::MethodTable(&Component::method_table()).add("tick", &Busy::tick);
    return table;
}

void BM_SteadyStateAllocations(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) {
        world.create_object("busy").add_component<Busy>();
    }
    // Five uncounted steps let the routines and repeating calls get going before the baseline is
    // read.
    for (int i = 0; i < 5; ++i) {
        world.step(1.0f / 60.0f);
    }
    std::size_t before = bulwark::testing::allocation_count();
    std::size_t frames = 0;
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        ++frames;
    }
    // Dividing as doubles keeps rare allocations visible: 5 in 1000 frames show as 0.005, not 0.
    state.counters["allocations_per_frame"] =
        static_cast<double>(bulwark::testing::allocation_count() - before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_SteadyStateAllocations);

// A template of 20 objects carrying 40 components.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::World world;
    world.templates().add("unit/bench", [](engine::SceneObject& root) {
        root.add_component<Empty>();
        root.add_component<Busy>();
        engine::SceneObject* parent = &root;
        // Nineteen children with two components each, plus the root's two, make the 40.
        for (int i = 1; i < 20; ++i) {
            engine::SceneObject& child = parent->create_child("part" + std::to_string(i));
            child.add_component<Empty>();
            child.add_component<Empty>();
            // After every fourth part the next one hangs from the root again: parts 1 to 4 form a
            // chain, part 5 starts another, and the last chain is parts 17 to 19.
            parent = i % 4 == 0 ? &root : &child;
        }
    });
    engine::SceneObject* proto = world.templates().get("unit/bench");
    for (auto _ : state) {
        engine::SceneObject& copy = world.instantiate(*proto);
        benchmark::DoNotOptimize(&copy);
        // The copy is destroyed and the world stepped off the clock, so the time is that of
        // instantiate() and copies do not pile up.
        state.PauseTiming();
        world.destroy(copy);
        world.step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
