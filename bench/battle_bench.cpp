// The battle at scale, in the real game run headless: a level script that places 30 defences
// and spawns the zombies (together, or over 20 s), with 200 of the character's bullets kept in
// flight, timed frame by frame (game logic only: nothing draws headless). Then every shipped
// level played headless against real time. Each figure is printed beside its target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "battle/units/unit_ex.h"
#include "battle/weapons/gun_base.h"
#include "bench/battle_scene.h"
#include "bench/counting_allocator.h"
#include "bench/game_runner.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
struct Battle {
    bench::GameRunner runner;
    int fan = 0;
    Battle(int zombies, float spread) : runner("battle", bench::battle_script(zombies, spread)) {
        runner.start_level("battle,start");
    }
    void frame() {
        bench::keep_bullets_flying(fan);
        runner.frame(kFrame);
    }
};

// The units on the field (the character and the zombies) and the bullets in the air.
void count_field(benchmark::State& state) {
    bulwark::sys* game = bulwark::sys::instance();
    state.counters["units"] = game ? static_cast<double>(game->m_units.size()) : 0.0;
    engine::SceneObject* player = game ? game->m_player.get() : nullptr;
    auto* character = player ? player->get_component<bulwark::unit_ex>() : nullptr;
    bulwark::gun_base* gun = character ? character->get_select_gun() : nullptr;
    int flying = 0;
    for (const auto& shot : gun ? gun->m_bullet_res : decltype(gun->m_bullet_res){}) {
        flying += shot && shot->active_self() ? 1 : 0;
    }
    state.counters["bullets"] = flying;
}

void report(benchmark::State& state, double seconds, double frames, std::size_t allocations,
            double target_ms) {
    count_field(state);
    const double ms = seconds * 1000.0 / frames;
    state.counters["frame_ms"] = ms;
    state.counters["target_ms"] = target_ms;
    state.counters["ratio_to_target"] = ms / target_ms;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// Times each frame of a battle whose zombies arrive over the given seconds, from the frame
// after the warm-up on.
void time_battle(benchmark::State& state, int zombies, float arrival_s, int warm_up_frames,
                 double target_ms) {
    Battle battle(zombies, arrival_s);
    for (int i = 0; i < warm_up_frames; ++i) {
        battle.frame();
    }
    double seconds = 0.0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocation_count();
        const auto t0 = Clock::now();
        battle.frame();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocations += bench::allocation_count() - before;
    }
    report(state, seconds, static_cast<double>(state.iterations()), allocations, target_ms);
}

// Frames from the first spawn on, over the 20 s of arrivals and 10 s of fighting.
void BM_Battle100ArrivingOver20s(benchmark::State& state) {
    time_battle(state, 100, 20.0f, 60, 2.0);
}
BENCHMARK(BM_Battle100ArrivingOver20s)->Iterations(1800)->Unit(benchmark::kMillisecond);

// All zombies spawn within 0.1 s, crowding at the three spawn points; timed from 1 s after the
// last one for 10 s.
void battle_together(benchmark::State& state, int zombies, double target_ms) {
    time_battle(state, zombies, 0.1f, 150, target_ms);
}

void BM_Battle100Together(benchmark::State& state) {
    battle_together(state, 100, 2.0);
}
BENCHMARK(BM_Battle100Together)->Iterations(600)->Unit(benchmark::kMillisecond);

// The sweep: the target grows with the count from 2 ms at 100 (8 ms at 400), so a ratio that
// stays flat shows linear cost.
void BM_BattleZombieSweep(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    battle_together(state, zombies, 2.0 * zombies / 100.0);
    state.counters["zombies"] = zombies;
}
BENCHMARK(BM_BattleZombieSweep)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// A shipped level from its start to its end (win or loss, or 10 minutes of game time): game
// seconds per second of wall time, against the target of 300.
void BM_LevelAgainstRealTime(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string reference = "level" + std::to_string(level) + ",start";
    double game_seconds = 0.0;
    double wall_seconds = 0.0;
    for (auto _ : state) {
        bench::GameRunner runner;
        runner.start_level(reference);
        const auto t0 = Clock::now();
        int frames = 0;
        for (; frames < 36000 && !runner.level_over(); ++frames) {
            runner.frame(kFrame);
        }
        wall_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        game_seconds += frames * static_cast<double>(kFrame);
    }
    const double speed = game_seconds / wall_seconds;
    state.counters["level"] = level;
    state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = speed;
    state.counters["target"] = 300.0;
    state.counters["ratio_to_target"] = speed / 300.0;
}
BENCHMARK(BM_LevelAgainstRealTime)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
