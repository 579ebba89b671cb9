// Real play headless: once the battle is under way, a frame in which nothing new happens
// allocates nothing on the heap, counting malloc as well as operator new (Bullet allocates
// through malloc); camera lookups, queries, effects and per-frame lists all reuse what they
// have. "Nothing new": no bus message delivered in the frame or the next (a message posted in
// one frame is delivered in the next), no object or component made or destroyed in the frame
// or the one before, no log line. Played: levels won by the scenarios the level tests play,
// and a fight of 100 zombies against 30 defences that fire at them.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_player.h"
#include "bench/battle_scene.h"
#include "bench/game_runner.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"
#include "tests/support/headless_run.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Objects and components, which grow when something is made (a pool grows, a sound starts)
// and shrink when something goes.
std::size_t parts_under(const engine::Transform& t) {
    std::size_t n = 1 + t.object().components().size();
    for (const engine::Transform* child : t.children()) {
        n += parts_under(*child);
    }
    return n;
}

std::size_t part_count(const engine::World& world) {
    std::size_t n = 0;
    for (const engine::SceneObject* root : world.roots()) {
        n += parts_under(root->transform());
    }
    return n;
}

std::filesystem::path assets() {
    return bulwark::testing::source_dir() / "content/assets";
}

struct Frames {
    int steady = 0;
    int steady_with_zombies = 0;
    int allocating = 0;
    std::string first_allocating;
};

struct Record {
    bool delivered;
    bool remade;
    bool zombies;
    std::size_t allocations;
};

// Plays warm_up frames, then records up to measured frames (to the level's end), each frame
// made by play_frame(n) with n counted from the start.
Frames play(bench::GameRunner& runner, int warm_up, int measured,
            const std::function<void(int)>& play_frame) {
    engine::LogCapture log;
    engine::World& world = runner.world();
    int n = 0;
    for (; n < warm_up; ++n) {
        play_frame(n);
    }
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(measured));
    for (; n < warm_up + measured && !runner.level_over(); ++n) {
        const std::size_t delivered = runner.messages();
        const std::size_t objects = part_count(world);
        const std::uint64_t made_parts = world.components_made();
        const std::size_t lines = log.lines().size();
        const std::size_t before = bulwark::testing::allocation_count();
        play_frame(n);
        const std::size_t made = bulwark::testing::allocation_count() - before;
        const bulwark::sys* game = bulwark::sys::instance();
        records.push_back({runner.messages() != delivered,
                           part_count(world) != objects || world.components_made() != made_parts ||
                               log.lines().size() != lines,
                           game && game->m_units.size() > 1, made});
    }
    Frames frames;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const Record& r = records[i];
        // A component made in a frame joins the frame passes at the start of the next.
        const bool after_making = i > 0 && records[i - 1].remade;
        if (r.delivered || r.remade || after_making || records[i + 1].delivered) {
            continue;
        }
        ++frames.steady;
        frames.steady_with_zombies += r.zombies ? 1 : 0;
        if (r.allocations > 0 && frames.allocating++ == 0) {
            frames.first_allocating = "frame " + std::to_string(warm_up + static_cast<int>(i) + 1) +
                                      ": " + std::to_string(r.allocations) + " allocations";
        }
    }
    return frames;
}

// A level won by its scenario, from 10 s in (the pools have grown) to the win.
Frames play_won_level(const std::string& level) {
    const std::string path =
        (bulwark::testing::source_dir() / "tests/levels").string() + "/" + level + "_won.scenario";
    bulwark::app::ScenarioParse scenario = bulwark::app::load_scenario(path);
    EXPECT_FALSE(scenario.error) << path;
    bench::GameRunner runner({}, {}, assets());
    bulwark::app::ScenarioPlayer player(scenario.actions, runner.host());
    Frames frames = play(runner, 600, 360 * 60, [&](int n) {
        runner.host().input().begin_frame();
        // The runner played the first frame when it was made.
        player.before_frame(static_cast<double>(n + 2) * static_cast<double>(kFrame));
        runner.world().step(kFrame);
    });
    EXPECT_TRUE(runner.level_won()) << level << " was not won";
    return frames;
}

// 100 zombies arriving together against 30 defences: from 10 s in, while they walk, press on
// the defences and fight, to 60 s.
Frames play_fight() {
    bench::GameRunner runner("battle", bench::battle_script(100, 0.1f), assets());
    runner.start_level("battle,start");
    return play(runner, 600, 50 * 60, [&](int) { runner.frame(kFrame); });
}

struct Case {
    const char* name;
    std::function<Frames()> play;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SteadyFrames : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyFrames, AllocateNothing) {
    const Frames frames = GetParam().play();
    EXPECT_EQ(frames.allocating, 0) << frames.first_allocating << " (" << frames.allocating
                                    << " of " << frames.steady << " steady frames allocate)";
    // The check means something only if the zombies were on the field in many such frames.
    EXPECT_GT(frames.steady_with_zombies, 200);
}

INSTANTIATE_TEST_SUITE_P(Play, SteadyFrames,
                         ::testing::Values(Case{"level1", [] { return play_won_level("level1"); }},
                                           Case{"level6", [] { return play_won_level("level6"); }},
                                           Case{"level12",
                                                [] { return play_won_level("level12"); }},
                                           Case{"zombies100", play_fight}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
