// One frame of a busy battlefield: 300 bullets in flight among 150 zombies and 40 defences
// that let bullets through. Finished bullets are placed at their muzzle again, as their owners
// reuse them, so the measured frames are the steady state, and they must not allocate: the
// program reports it and exits with 1 when they do.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/defences/fort_base.h"
#include "battle/units/unit_base.h"
#include "battle/weapons/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"

namespace {

// Set when a measured run allocated; the counters are still reported.
std::string g_failure;

constexpr int kBullets = 300;
constexpr int kZombies = 150;
constexpr int kDefences = 40;
constexpr float kFrame = 1.0f / 60.0f;

// The two lists run in parallel: bullet i is launched from muzzle i, and the objects behind both
// belong to the world.
struct Field {
    engine::World world;
    engine::PhysicsWorld physics;
    std::vector<engine::SceneObject*> muzzles;
    std::vector<bulwark::bullet*> bullets;

    Field() {
        // Physics is provided and registered before the first collider or bullet is created.
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        physics.layers().set_name(8, "enemy");
        physics.layers().set_name(10, "fort");
        for (int i = 0; i < kZombies; ++i) {
            engine::SceneObject& zombie = world.create_object("zombie");
            zombie.set_tag("enemy");
            // Fifteen to a row: zombie 16 has column 1 and row 1, so it stands at x -7.8, z 2.
            zombie.transform().set_position(engine::Vec3(-9.0f + static_cast<float>(i % 15) * 1.2f,
                                                         0.0f, static_cast<float>(i / 15) * 2.0f));
            zombie.add_component<engine::BoxCollider>(engine::Vec3(0.8f, 1.8f, 0.8f));
            // 1 << 30 is 1073741824 hit points, meant to keep hits from thinning the crowd during
            // the run.
            zombie.add_component<bulwark::unit_base>().set_hp(1 << 30);
        }
        for (int i = 0; i < kDefences; ++i) {
            engine::SceneObject& defence = world.create_object("spikes");
            defence.set_tag("fort");
            defence.transform().set_position(
                engine::Vec3(-9.0f + static_cast<float>(i % 10) * 2.0f, 0.0f,
                             -12.0f + static_cast<float>(i / 10) * 2.0f));
            defence.add_component<engine::BoxCollider>(engine::Vec3(1.0f, 0.5f, 1.0f));
            auto& fort = defence.add_component<bulwark::FortBase>();
            fort.fort_hp = 100;
            fort.fort_IsPenetrate = true;
        }
        for (int i = 0; i < kBullets; ++i) {
            engine::SceneObject& muzzle = world.create_object("muzzle");
            // Ten rows of thirty from z -25 to -2.5, so the bullets start at staggered distances
            // from the zombies, whose first row is at z 0.
            muzzle.transform().set_position(
                engine::Vec3(-9.0f + static_cast<float>(i % 30) * 0.6f, 0.5f,
                             -25.0f + static_cast<float>(i / 30) * 2.5f));
            muzzles.push_back(&muzzle);
            auto& shot = world.create_object("bullet").add_component<bulwark::bullet>();
            shot.init(muzzle.transform());
            bullets.push_back(&shot);
        }
    }
    // Members are destroyed in reverse order, physics before world, so the objects are cleared and
    // physics is withdrawn from the world while it still exists.
    ~Field() {
        world.clear();
        world.remove_system(physics);
        world.provide<engine::PhysicsWorld>(nullptr);
    }

    void frame() {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            bulwark::bullet& shot = *bullets[i];
            // A bullet is relaunched only when it is finished and its object is switched off.
            // init() comes before set_active(), so the object becomes active already prepared at
            // its muzzle.
            if (shot.m_destroy && !shot.object().active_self()) {
                shot.init(muzzles[i]->transform());
                shot.object().set_active(true);
            }
        }
        world.step(kFrame);
    }
};

void BM_BulletsInFlight(benchmark::State& state) {
    auto field = std::make_unique<Field>();
    // 120 frames are two simulated seconds, in which bullets can finish and be relaunched before
    // anything is counted.
    for (int i = 0; i < 120; ++i) {
        field->frame();
    }
    // Counted around the frames only, so that the benchmark's own bookkeeping is left out.
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bulwark::testing::allocation_count();
        field->frame();
        allocations += bulwark::testing::allocation_count() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // The inverted rate is time per bullet and frame: 1000 frames in 0.3 s give 0.3 / 300000,
    // which is one microsecond.
    state.counters["ns_per_bullet"] =
        benchmark::Counter(static_cast<double>(kBullets) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The total is tested, not the average, so a single allocation is enough; a later run without
    // allocations does not erase the message.
    if (allocations != 0) {
        g_failure = "steady-state frames allocate: " + std::to_string(allocations) +
                    " allocations in " + std::to_string(state.iterations()) + " frames";
    }
}
BENCHMARK(BM_BulletsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() removes the flags it knows, so anything left over is unknown and ends the
    // program before a measurement.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Checked after the benchmarks have reported, so the figures are printed even when the exit
    // status is 1.
    if (!g_failure.empty()) {
        std::fprintf(stderr, "weapons_bench: %s\n", g_failure.c_str());
        return 1;
    }
    return 0;
}
