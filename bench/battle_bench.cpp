// The battle at scale, in the real game run headless: a level script that places 30 defences
// and spawns the zombies (together, or over 20 s), with 200 of the character's bullets kept in
// flight, timed frame by frame (game logic only: nothing draws headless) once every zombie is
// on the field. Then every shipped level played to its win by its scenario, against real time.
// Each figure is printed beside its target, and each battle's window beside the counters that
// show it timed the state it names (the game on, the crowd walking or pressing): a window
// that shows another state fails rather than report. Beside each window, Bullet's own step of
// a reference world (bench/bullet_reference.h) gives the machine's speed of the moment.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_player.h"
#include "battle/units/unit_ex.h"
#include "battle/weapons/gun_base.h"
#include "bench/battle_scene.h"
#include "bench/bullet_reference.h"
#include "bench/game_runner.h"
#include "bench/shuffled_rounds.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// What the battle keeps up between its frames, outside their timing.
enum class Keep {
    // The zombies arrive where the script spawns them.
    nothing,
    // Each zombie is sent to a spot of its own over the field as it arrives, all of them back
    // to theirs as the window opens: a crowd that walks spread over the field.
    spread,
    // The defences and the character keep their hit points: a crowd pressing on them.
    line,
};

struct Battle {
    bench::GameRunner runner;
    Keep keep;
    bench::CrowdSpread spread;
    bench::LineHolder line;
    int fan = 0;
    int frames = 0;
    Battle(int zombies, float spread_seconds, Keep kept)
        : runner("battle", bench::battle_script(zombies, spread_seconds)), keep(kept) {
        runner.start_level("battle,start");
    }
    // The frame that is timed.
    void frame() {
        bench::keep_bullets_flying(fan);
        runner.frame(kFrame);
        ++frames;
    }
    // What is kept up after each frame.
    void between() {
        if (keep == Keep::spread) {
            spread.place_arrivals();
        }
        if (keep == Keep::line) {
            line.hold();
        }
    }
    void untimed_frame() {
        frame();
        between();
    }
    // Plays until every zombie is on the field (a minute at most).
    void fill(int zombies) {
        while (!bench::field_full(zombies) && frames < 60 * kFramesPerSecond) {
            untimed_frame();
        }
    }
    // Plays until the first zombie is on the field (a minute at most): the level's start, its
    // defences placed one a frame, is over by then.
    void arrive() {
        while (!bench::field_full(1) && frames < 60 * kFramesPerSecond) {
            untimed_frame();
        }
    }
    // Plays until the level has run for the seconds.
    void play_to(int seconds) {
        while (frames < seconds * kFramesPerSecond) {
            untimed_frame();
        }
    }
    // The window opens: a spread crowd goes back to its spots.
    void open_window() {
        bench::make_fan_bullets_ahead();
        if (keep == Keep::spread) {
            spread.place_all();
        }
    }
};

// The units on the field (the character and the zombies) and the bullets in the air.
void count_field(benchmark::State& state) {
    bulwark::sys* game = bulwark::sys::instance();
    state.counters["units"] = game ? static_cast<double>(game->m_units.size()) : 0.0;
    bulwark::gun_base* gun = bench::character_gun();
    int flying = 0;
    for (const auto& shot : gun ? gun->m_bullet_res : decltype(gun->m_bullet_res){}) {
        flying += shot && shot->active_self() ? 1 : 0;
    }
    state.counters["bullets"] = flying;
}

// What a window must show to have timed the state its benchmark names.
struct Expect {
    // The least mean share of the zombies standing at a defence.
    double pressing = 0.0;
    // The least share of the zombies that walked CrowdWatch::kMovedMetres or more.
    double moving = 0.0;
};

// Times each frame of the battle from where it stands, one frame per iteration, watching the
// crowd between the frames; returns the milliseconds a frame, or a negative figure (the run
// marked as failed) when the window did not show what was expected: a benchmark that times
// another state than the one it names reports nothing.
double time_frames(benchmark::State& state, Battle& battle, double target_ms, Expect expect) {
    const int first = battle.frames;
    double seconds = 0.0;
    std::size_t allocations = 0;
    battle.open_window();
    bench::CrowdWatch watch;
    watch.open();
    for (auto _ : state) {
        const std::size_t before = bulwark::testing::allocation_count();
        const auto t0 = Clock::now();
        battle.frame();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocations += bulwark::testing::allocation_count() - before;
        battle.between();
        watch.sample(battle.runner.level_over());
    }
    count_field(state);
    const double frames = static_cast<double>(state.iterations());
    const double ms = seconds * 1000.0 / frames;
    state.counters["from_s"] = static_cast<double>(first) / kFramesPerSecond;
    state.counters["frame_ms"] = ms;
    state.counters["target_ms"] = target_ms;
    state.counters["ratio_to_target"] = ms / target_ms;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["live_share"] = watch.live_share();
    // The machine's speed right after the window, to read the figure against.
    state.counters["bullet_ref_us"] = bench::bullet_reference_step_us();
    if (expect.pressing > 0.0) {
        state.counters["pressing_share"] = watch.pressing_share();
    }
    if (expect.moving > 0.0) {
        state.counters["moving_share"] = watch.moving_share();
    }
    const char* wrong = watch.live_share() < 1.0 ? "the game stopped in the window"
                        : watch.pressing_share() < expect.pressing ? "too few zombies pressed"
                        : watch.moving_share() < expect.moving     ? "too few zombies walked"
                                                                   : nullptr;
    if (wrong) {
        state.SkipWithError(wrong);
        return -1.0;
    }
    return ms;
}

// Zombies arriving over 20 s: frames from the first spawn on, over the arrivals and 10 s of
// fighting.
void BM_Battle100ArrivingOver20s(benchmark::State& state) {
    Battle battle(100, 20.0f, Keep::nothing);
    battle.arrive();
    time_frames(state, battle, 1.0, {});
}
BENCHMARK(BM_Battle100ArrivingOver20s)
    ->Iterations(30 * kFramesPerSecond)
    ->Unit(benchmark::kMillisecond);

// All 100 spawned together and spread over the field: the 10 s after the last one is on the
// field, while they walk.
void BM_Battle100OnTheField(benchmark::State& state) {
    Battle battle(100, 0.1f, Keep::spread);
    battle.fill(100);
    time_frames(state, battle, 1.0, {.moving = 0.8});
}
BENCHMARK(BM_Battle100OnTheField)->Iterations(10 * kFramesPerSecond)->Unit(benchmark::kMillisecond);

// 100 spawned together from 50 s to 60 s after the start, when they press on the defences and
// crowd at them (the costliest stretch of the fight), the defences and the character holding.
void BM_Battle100Pressing(benchmark::State& state) {
    Battle battle(100, 0.1f, Keep::line);
    battle.play_to(50);
    time_frames(state, battle, 1.0, {.pressing = 0.5});
}
BENCHMARK(BM_Battle100Pressing)->Iterations(10 * kFramesPerSecond)->Unit(benchmark::kMillisecond);

// How the frame grows with the crowd: 5 s from when the last zombie is on the field, the crowd
// walking spread over the field. The target is 1 ms per 100 zombies up to 400; 800 may cost at
// most 2.2 times what 400 measured in the same run, so a flat us_per_zombie shows linear cost.
// Each count is played in three rounds, shuffled among the others, and the table after the run
// compares their medians: the machine's speed swings between minutes, and one round of each
// would compare two speeds. A round of 800 is judged against the latest round of 400 before it
// (none, when the shuffle played 800 first: its row then names no target).
constexpr int kGrowthRounds = 3;
constexpr int kGrowthBase = 400;
constexpr double kGrowthAllowed = 2.2;
double g_latest_base_ms = 0.0;
void BM_BattleGrowth(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    Battle battle(zombies, 0.1f, Keep::spread);
    battle.fill(zombies);
    const double target_ms =
        zombies <= kGrowthBase ? zombies / 100.0 : kGrowthAllowed * g_latest_base_ms;
    const double ms = time_frames(state, battle, target_ms, {.moving = 0.8});
    if (ms < 0.0) {
        return;
    }
    if (zombies == kGrowthBase) {
        g_latest_base_ms = ms;
    }
    if (target_ms <= 0.0) {
        state.counters.erase("target_ms");
        state.counters.erase("ratio_to_target");
    } else if (zombies > kGrowthBase) {
        state.counters["ratio_to_400"] = ms / g_latest_base_ms;
    }
    state.counters["zombies"] = zombies;
    state.counters["us_per_zombie"] = ms * 1000.0 / zombies;
}
BENCHMARK(BM_BattleGrowth)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(5 * kFramesPerSecond)
    ->Repetitions(kGrowthRounds)
    ->Unit(benchmark::kMillisecond);

// A shipped level played to its win by the scenario the level tests play (tests/levels): game
// seconds per second of wall time, from the first frame to the win, against the target of 600.
// A level is played in three rounds, shuffled among the others, for the reason the growth
// counts are: read the median row.
constexpr int kLevelRounds = 3;
void BM_LevelWonAgainstRealTime(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string path = std::string(BULWARK_SOURCE_DIR) + "/tests/levels/level" +
                             std::to_string(level) + "_won.scenario";
    bulwark::app::ScenarioParse scenario = bulwark::app::load_scenario(path);
    if (scenario.error) {
        state.SkipWithError(scenario.error->str().c_str());
        return;
    }
    double game_seconds = 0.0;
    double wall_seconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        bench::GameRunner runner;
        bulwark::app::ScenarioPlayer player(scenario.actions, runner.host());
        const auto t0 = Clock::now();
        int frames = 0;
        for (; frames < 36000 && !runner.level_over(); ++frames) {
            runner.host().input().begin_frame();
            // The runner played the first frame when it was made.
            player.before_frame(static_cast<double>(frames + 2) * static_cast<double>(kFrame));
            runner.world().step(kFrame);
        }
        wall_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        game_seconds += frames * static_cast<double>(kFrame);
        won = won && runner.level_won();
    }
    if (!won) {
        state.SkipWithError("the scenario did not win the level");
        return;
    }
    const double speed = game_seconds / wall_seconds;
    state.counters["level"] = level;
    state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = speed;
    state.counters["target"] = 600.0;
    state.counters["ratio_to_target"] = speed / 600.0;
}
BENCHMARK(BM_LevelWonAgainstRealTime)
    ->DenseRange(1, 12)
    ->Iterations(1)
    ->Repetitions(kLevelRounds)
    ->Unit(benchmark::kMillisecond);

// Prints the usual table, then the growth table from the medians of the rounds of each count.
class GrowthTable : public benchmark::ConsoleReporter {
public:
    GrowthTable() : ConsoleReporter(bench::console_options()) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto frame = run.counters.find("frame_ms");
            if (run.run_name.function_name != "BM_BattleGrowth" ||
                run.run_type != Run::RT_Iteration || run.error_occurred ||
                frame == run.counters.end()) {
                continue;
            }
            m_rounds[std::stoi(run.run_name.args)].push_back(frame->second.value);
        }
    }

    void summary() const {
        if (m_rounds.empty()) {
            return;
        }
        std::printf(
            "\ngrowth, every zombie on the field, medians of the rounds\n"
            "zombies  rounds  frame_ms  us_per_zombie  target_ms  ratio_to_400\n");
        const double at_400 = m_rounds.count(kGrowthBase) ? median(m_rounds.at(kGrowthBase)) : 0.0;
        for (const auto& [zombies, rounds] : m_rounds) {
            const double ms = median(rounds);
            const double target =
                zombies <= kGrowthBase ? zombies / 100.0 : kGrowthAllowed * at_400;
            std::printf("%7d  %6zu  %8.3f  %13.2f  %9.2f", zombies, rounds.size(), ms,
                        ms * 1000.0 / zombies, target);
            if (zombies > kGrowthBase && at_400 > 0.0) {
                std::printf("  %12.2f", ms / at_400);
            }
            std::printf("\n");
        }
    }

private:
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
    }

    std::map<int, std::vector<double>> m_rounds;
};

}  // namespace

int main(int argc, char** argv) {
    GrowthTable reporter;
    bench::run_shuffled(argc, argv, reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
