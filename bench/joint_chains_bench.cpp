// Late-pass cost of a joint chain, beside a baseline loop that only reads and writes each
// joint's world position and rotation. Run in Release; the allocation counter checks that
// the late pass allocates nothing after Init.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/shuffled_rounds.h"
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

// A sphere of radius 0.05 beside the hanging chain at height y: about one in three touches it.
void add_sphere(Scene& s, Quiver& chain, int k, float y) {
    auto& owner = s.world.create_object(std::to_string(k));
    owner.transform().set_position({0.05f * static_cast<float>(k % 3), y, 0.05f});
    auto& record = owner.add_component<bulwark::QuiverColliderClass>();
    record.QVCCTransform(&owner);
    record.ThisRadius = 0.05f;
    chain.CollList.push_back(&record);
}

// n joints hanging 0.1 apart. `spheres` (-1: the feature case's eight near the root) are
// spread evenly along the chain.
void build(Scene& s, int n, Setup setup, int spheres = -1) {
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
    chain.CollRadiusSet();
    if (setup != Setup::defaults && spheres < 0) {
        s.sphere_count = 8;
        for (int k = 0; k < s.sphere_count; ++k) {
            add_sphere(s, chain, k, -0.1f * static_cast<float>(k));
        }
    } else if (spheres > 0) {
        s.sphere_count = spheres;
        const float length = 0.1f * static_cast<float>(n - 1);
        for (int k = 0; k < spheres; ++k) {
            add_sphere(s, chain, k,
                       -length * (static_cast<float>(k) + 0.5f) / static_cast<float>(spheres));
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

void run_chain(benchmark::State& state, Setup setup, int spheres = -1) {
    Scene s;
    const int n = static_cast<int>(state.range(0));
    build(s, n, setup, spheres);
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
            benchmark::Counter(joints * s.sphere_count / 1000.0, benchmark::Counter::kIsRate);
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
// Arguments: joints, spheres spread along the chain.
void BM_LatePassSpheres(benchmark::State& state) {
    run_chain(state, Setup::spheres, static_cast<int>(state.range(1)));
}

// What any per-joint pass must do at least: read and write each joint's world pose. A pose
// written back as it was read would often be no write at all (a set of the value held changes
// nothing), so the rotation goes back negated every frame: the same turn in other bits, a new
// value as a pass's turn is. (Negated every other frame only, the frames between read back the
// negated rotation and wrote it as it was, which changed nothing.)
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
            t.set_rotation(engine::Quat(-q.x, -q.y, -q.z, -q.w));
        }
    }
    const double joints = static_cast<double>(state.iterations()) * n;
    state.counters["joints_per_ms"] =
        benchmark::Counter(joints / 1000.0, benchmark::Counter::kIsRate);
    state.counters["ns_per_joint"] =
        benchmark::Counter(joints, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr int sphere_joints = 16;
constexpr int sphere_counts[] = {0, 4, 8, 16, 32};

// Short runs, repeated and interleaved: the tables take each median, which a busy machine
// disturbs less.
void settle(benchmark::internal::Benchmark* b) {
    b->MinTime(0.1)->Repetitions(7)->ReportAggregatesOnly(true);
}

void joint_counts(benchmark::internal::Benchmark* b) {
    settle(b->Arg(4)->Arg(16)->Arg(64));
}

BENCHMARK(BM_BaselineReadWrite)->Apply(joint_counts);
BENCHMARK(BM_LatePassDefaults)->Apply(joint_counts);
BENCHMARK(BM_LatePassEightSpheres)->Apply(joint_counts);
BENCHMARK(BM_LatePassEverything)->Apply(joint_counts);
BENCHMARK(BM_LatePassSpheres)->Apply([](benchmark::internal::Benchmark* b) {
    for (int spheres : sphere_counts) {
        b->Args({sphere_joints, spheres});
    }
    settle(b);
});

// With FixRoot the root never turns and the last joint has no child to aim: the joints that
// are turned toward an aim point are the ones between.
int working_joints(int n) {
    return std::max(1, n - 2);
}

// Prints the usual table, then the figures side by side from the same run: nanoseconds per
// joint and per working joint of each pass, the default pass over the baseline, and the cost
// of one joint-sphere test (a joint's two segments against one sphere) at 16 joints.
class SideBySide : public benchmark::ConsoleReporter {
public:
    SideBySide() : ConsoleReporter(bench::console_options()) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // "4" or "16/8": joints, then spheres.
            const std::string& args = run.run_name.args;
            if (args.empty()) {
                continue;
            }
            const auto slash = args.find('/');
            const int key = std::stoi(slash == std::string::npos ? args : args.substr(slash + 1));
            m_ns_per_frame[run.run_name.function_name][key] = run.GetAdjustedRealTime();
        }
    }

    void summary() const {
        joint_table();
        sphere_table();
    }

private:
    using Row = std::map<int, double>;

    static double value(const Row& row, int key) {
        const auto it = row.find(key);
        return it == row.end() ? 0.0 : it->second;
    }

    const Row& at(const std::string& name) const {
        static const Row none;
        const auto it = m_ns_per_frame.find(name);
        return it == m_ns_per_frame.end() ? none : it->second;
    }

    void joint_table() const {
        std::printf(
            "\nns per joint (per working joint), medians of one run\n"
            "joints  working  baseline  defaults          ratio  8 spheres         "
            "every feature\n");
        for (const auto& [n, b] : at("BM_BaselineReadWrite")) {
            const double d = value(at("BM_LatePassDefaults"), n);
            const double s = value(at("BM_LatePassEightSpheres"), n);
            const double e = value(at("BM_LatePassEverything"), n);
            if (d == 0.0 || s == 0.0 || e == 0.0) {
                continue;
            }
            const int w = working_joints(n);
            std::printf("%6d  %7d  %8.1f  %7.1f (%7.1f)  %5.2f  %7.1f (%7.1f)  %7.1f (%7.1f)\n", n,
                        w, b / n, d / n, d / w, d / b, s / n, s / w, e / n, e / w);
        }
    }

    void sphere_table() const {
        const Row& row = at("BM_LatePassSpheres");
        const double none = value(row, 0);
        if (none == 0.0) {
            return;
        }
        std::printf(
            "\n%d joints, spheres spread along the chain, medians of one run\n"
            "spheres  ns/frame  ns/joint  ns/working joint  ns per joint-sphere test "
            "(over 0 spheres)\n",
            sphere_joints);
        for (const auto& [spheres, t] : row) {
            std::printf("%7d  %8.0f  %8.1f  %16.1f", spheres, t, t / sphere_joints,
                        t / working_joints(sphere_joints));
            if (spheres > 0) {
                std::printf("  %24.2f", (t - none) / (sphere_joints * spheres));
            }
            std::printf("\n");
        }
        // Least squares over every sphere count: the cost of one more sphere per frame, per
        // joint. A straight line means the cost grows linearly with the spheres.
        double mean_s = 0.0;
        double mean_t = 0.0;
        for (const auto& [spheres, t] : row) {
            mean_s += spheres;
            mean_t += t;
        }
        mean_s /= static_cast<double>(row.size());
        mean_t /= static_cast<double>(row.size());
        double covariance = 0.0;
        double variance = 0.0;
        for (const auto& [spheres, t] : row) {
            covariance += (spheres - mean_s) * (t - mean_t);
            variance += (spheres - mean_s) * (spheres - mean_s);
        }
        if (variance > 0.0) {
            std::printf("fitted line: %.2f ns per joint-sphere test\n",
                        covariance / variance / sphere_joints);
        }
    }

    std::map<std::string, Row> m_ns_per_frame;
};

}  // namespace

int main(int argc, char** argv) {
    SideBySide reporter;
    bench::run_shuffled(argc, argv, reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
