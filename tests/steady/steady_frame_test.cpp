// Real play headless: once the battle is under way, no frame allocates on the heap, counting
// malloc as well as operator new (Bullet allocates through malloc). Played: levels won by the
// scenarios the level tests play, level 1 left alone until it is lost, and a fight of 100 zombies
// against 30 defences that fire at them. Every frame counts: waves starting, zombies spawning from
// their pools with their HUDs, grenades, mines and explosions from theirs, shots, hits, deaths,
// coins taken and saved, log lines. Under the address sanitizer the object heap hands out the
// sanitizer's own blocks (so that it can watch each object, component and list that lies there),
// which the other builds take from the heap's lists: those are left out of the count.
//
// The frames in which nothing new happens are tallied apart, as the plainest case: no bus
// message delivered in the frame or the next (a message posted in one frame is delivered in
// the next), no object or component made or destroyed in the frame or the one before, no log
// line.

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
#include "engine/base/object_heap.h"
#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"
#include "tests/support/headless_run.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The program's heap allocations so far, less the object heap's blocks where they are the
// sanitizer's.
std::size_t allocations() {
    return bulwark::testing::allocation_count() - engine::object_heap_sanitizer_blocks();
}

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

// Frames of one kind: how many, how many allocate, and the first that does.
struct Tally {
    int frames = 0;
    int allocating = 0;
    std::string first_allocating;

    void add(int frame, std::size_t allocations) {
        ++frames;
        if (allocations > 0 && allocating++ == 0) {
            first_allocating = "frame " + std::to_string(frame) + ": " +
                               std::to_string(allocations) + " allocations";
        }
    }
};

struct Frames {
    Tally steady;
    int steady_with_zombies = 0;
    // Every frame, the last included (which delivers the result and opens the end panel).
    Tally played;
};

struct Record {
    bool delivered;
    bool remade;
    bool logged;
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
        const std::size_t parts = part_count(world);
        const std::uint64_t made_parts = world.components_made();
        const std::size_t lines = log.lines().size();
        const std::size_t before = allocations();
        play_frame(n);
        const std::size_t made = allocations() - before;
        const bulwark::sys* game = bulwark::sys::instance();
        const bool logged = log.lines().size() != lines;
        records.push_back(
            {runner.messages() != delivered,
             part_count(world) != parts || world.components_made() != made_parts || logged, logged,
             game && game->m_units.size() > 1, made});
    }
    Frames frames;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const Record* before = i > 0 ? &records[i - 1] : nullptr;
        const Record* next = i + 1 < records.size() ? &records[i + 1] : nullptr;
        const int frame = warm_up + static_cast<int>(i) + 1;
        // A component made in a frame joins the frame passes at the start of the next.
        const bool after_making = before && before->remade;
        if (next && !r.delivered && !r.remade && !after_making && !next->delivered) {
            frames.steady.add(frame, r.allocations);
            frames.steady_with_zombies += r.zombies ? 1 : 0;
        }
        frames.played.add(frame, r.allocations);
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

// A level left alone, from 10 s in to its loss: the line or the character falls, and the
// defeat panel opens.
Frames play_lost_level(const std::string& level) {
    bench::GameRunner runner({}, {}, assets());
    runner.start_level(level + ",start");
    Frames frames = play(runner, 600, 360 * 60, [&](int) { runner.frame(kFrame); });
    EXPECT_TRUE(runner.level_over() && !runner.level_won()) << level << " was not lost";
    return frames;
}

// 100 zombies arriving together against 30 defences: from 2 s in, while they walk, press on
// the defences and fight, to 60 s. The first 2 s set the battle up (the level and its script
// load, the defences are placed, the zombies spawn at 1 s), reading files and making what
// lasts the battle.
Frames play_fight() {
    bench::GameRunner runner("battle", bench::battle_script(100, 0.1f), assets());
    runner.start_level("battle,start");
    return play(runner, 2 * 60, 58 * 60, [&](int) { runner.frame(kFrame); });
}

struct Case {
    const char* name;
    std::function<Frames()> play;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SteadyFrames : public ::testing::TestWithParam<Case> {};

void expect_none_allocate(const Tally& tally, const char* kind) {
    EXPECT_EQ(tally.allocating, 0) << tally.first_allocating << " (" << tally.allocating << " of "
                                   << tally.frames << " " << kind << " frames allocate)";
}

TEST_P(SteadyFrames, AllocateNothing) {
    const Frames frames = GetParam().play();
    expect_none_allocate(frames.steady, "steady");
    // The check means something only if the zombies were on the field in many such frames.
    EXPECT_GT(frames.steady_with_zombies, 200);
    expect_none_allocate(frames.played, "played");
    EXPECT_GT(frames.played.frames, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Play, SteadyFrames,
    ::testing::Values(Case{"level1", [] { return play_won_level("level1"); }},
                      Case{"level6", [] { return play_won_level("level6"); }},
                      Case{"level12", [] { return play_won_level("level12"); }},
                      Case{"level1_lost", [] { return play_lost_level("level1"); }},
                      Case{"zombies100", play_fight}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
