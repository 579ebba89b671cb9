// Late-pass cost of a joint chain, beside a baseline loop that only reads and writes each
// joint's world position and rotation. Run in Release; the allocation counter checks that
// the late pass allocates nothing after Init.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "joint_chains/quiver.h"
#include "joint_chains/quiver_collider.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// GCC sees malloc behind the replaced operator new and free behind delete and warns of a
// mismatch that cannot happen: both sides are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using bulwark::Quiver;
using bulwark::Quiver_j;
using engine::SceneObject;
using engine::Vec3;

enum class Setup { defaults, spheres, everything };

struct Scene {
    engine::World world{7};
    std::vector<SceneObject*> joints;
    Quiver* chain = nullptr;
    int sphere_count = 0;
};

void build(Scene& s, int n, Setup setup) {
    engine::DebugLog::set_stderr_enabled(false);
    SceneObject* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        auto& j = s.world.create_object(std::to_string(i), parent);
        j.transform().set_local_position({0.0f, i == 0 ? 0.0f : -0.1f, 0.0f});
        s.joints.push_back(&j);
        parent = &j;
    }
    engine::World::Batch batch(s.world);
    auto& chain = s.world.create_object("chain").add_component<Quiver_j>();
    for (auto* j : s.joints) {
        chain.JointObj.push_back(j);
    }
    if (setup != Setup::defaults) {
        s.sphere_count = 8;
        for (int k = 0; k < s.sphere_count; ++k) {
            auto& owner = s.world.create_object(std::to_string(k));
            owner.transform().set_position({0.05f * static_cast<float>(k % 3), -0.1f * k, 0.05f});
            auto& record = owner.add_component<bulwark::QuiverColliderClass>();
            record.QVCCTransform(&owner);
            record.ThisRadius = 0.05f;
            chain.CollList.push_back(&record);
        }
    }
    if (setup == Setup::everything) {
        chain.WindOn = true;
        chain.Wind = {0.01f, 0.0f, 0.01f};
        chain.WindSpeed = 0.1f;
        chain.AddSpring = {0.5f, 0.5f, 0.5f};
        chain.AddGravity = 0.5f;
        chain.PressureOn = true;
        chain.AddPressure = 0.5f;
        chain.AddImpact = 0.5f;
        chain.MoveAndScaleOn = true;
        chain.MoveRange = {0.1f, 0.1f, 0.1f};
        chain.ScaleRange = {0.1f, 0.1f, 0.1f};
        chain.TwistRestoreY = true;
        chain.FixX = true;
        chain.MaxRange = {30.0f, 0.0f, 0.0f};
        chain.MiniRange = {-30.0f, 0.0f, 0.0f};
        chain.AddRectify = 0.2f;
        auto& target = s.world.create_object("target");
        target.transform().set_position({0.0f, -0.1f * static_cast<float>(n - 1), 0.05f});
        chain.FixedTargetOn = true;
        chain.FixedTarget = {&target};
        chain.FixedJointNo = {n - 1};
        chain.IKRangeOn = {true};
    }
    s.chain = &chain;
}

void run_chain(benchmark::State& state, Setup setup) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    build(s, n, setup);
    s.world.step(1.0f / 60.0f);
    float phase = 0.0f;
    long allocations = 0;
    for (auto _ : state) {
        // Animation moves the root each frame, as it would in a scene.
        phase += 0.05f;
        s.joints[0]->transform().set_position(
            {0.1f * phase - static_cast<float>(static_cast<int>(phase)), 0, 0});
        const long before = g_allocations.load();
        s.chain->ik_step();
        s.chain->solve();
        allocations += g_allocations.load() - before;
    }
    const double joints = static_cast<double>(state.iterations()) * n;
    state.counters["joints_per_ms"] =
        benchmark::Counter(joints / 1000.0, benchmark::Counter::kIsRate);
    state.counters["ns_per_joint"] =
        benchmark::Counter(joints, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (s.sphere_count > 0) {
        state.counters["joint_sphere_tests_per_ms"] =
            benchmark::Counter(joints * s.sphere_count * 2 / 1000.0, benchmark::Counter::kIsRate);
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_LatePassDefaults(benchmark::State& state) {
    run_chain(state, Setup::defaults);
}
void BM_LatePassEightSpheres(benchmark::State& state) {
    run_chain(state, Setup::spheres);
}
void BM_LatePassEverything(benchmark::State& state) {
    run_chain(state, Setup::everything);
}

// What any per-joint pass must do at least: read and write each joint's world pose.
void BM_BaselineReadWrite(benchmark::State& state) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    build(s, n, Setup::defaults);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.05f;
        s.joints[0]->transform().set_position(
            {0.1f * phase - static_cast<float>(static_cast<int>(phase)), 0, 0});
        for (SceneObject* j : s.joints) {
            engine::Transform& t = j->transform();
            Vec3 p = t.position();
            engine::Quat q = t.rotation();
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(q);
            t.set_position(p);
            t.set_rotation(q);
        }
    }
    const double joints = static_cast<double>(state.iterations()) * n;
    state.counters["joints_per_ms"] =
        benchmark::Counter(joints / 1000.0, benchmark::Counter::kIsRate);
    state.counters["ns_per_joint"] =
        benchmark::Counter(joints, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BaselineReadWrite)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_LatePassDefaults)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_LatePassEightSpheres)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_LatePassEverything)->Arg(4)->Arg(16)->Arg(64);

// Prints the usual table, then the figures side by side: nanoseconds per joint of each pass
// and the default pass over the baseline, from the same run.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos) {
                continue;
            }
            const int n = std::stoi(name.substr(slash + 1));
            const double per_joint = run.GetAdjustedRealTime() / n;
            m_ns_per_joint[name.substr(0, slash)][n] = per_joint;
        }
    }

    void summary() const {
        const auto& base = at("BM_BaselineReadWrite");
        std::printf(
            "\njoints  baseline ns/joint  defaults ns/joint  ratio  8 spheres ns/joint"
            "  every feature ns/joint  joint-sphere tests/ms (8 spheres)\n");
        for (const auto& [n, b] : base) {
            const auto value = [n](const std::map<int, double>& row) {
                const auto it = row.find(n);
                return it == row.end() ? 0.0 : it->second;
            };
            const double d = value(at("BM_LatePassDefaults"));
            const double s = value(at("BM_LatePassEightSpheres"));
            const double e = value(at("BM_LatePassEverything"));
            if (d == 0.0 || s == 0.0 || e == 0.0) {
                continue;
            }
            std::printf("%6d  %17.1f  %17.1f  %5.2f  %18.1f  %22.1f  %.0f\n", n, b, d, d / b, s, e,
                        16.0 * 1e6 / s);
        }
    }

private:
    const std::map<int, double>& at(const std::string& name) const {
        static const std::map<int, double> none;
        const auto it = m_ns_per_joint.find(name);
        return it == m_ns_per_joint.end() ? none : it->second;
    }

    std::map<std::string, std::map<int, double>> m_ns_per_joint;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
