// Physics queries and steps. Queries on a battlefield (a 12 x 40 field with a ground mesh,
// boxes for defences and capsules for zombies) are timed through PhysicsWorld and, in the same
// run, made on Bullet directly over the same shapes; the ratio counter is wrapper / direct.
// The step benchmark counts heap allocations per step with a replaced global operator new.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/bullet_reference.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace {
// Constant-initialised, so it is ready before the namespace-scope vectors further down allocate
// during start-up. It counts for the whole process and is never reset; a reader takes the
// difference of two loads around the code it measures.
std::atomic<long> g_allocations{0};
}

// The library's default array and nothrow forms of new forward to this one, so they are counted
// too. Memory taken straight from malloc is not.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhaustion here and throw, so a request
    // for zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// GCC cannot see that this operator delete pairs with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
// The form used where the compiler passes the size along. free needs no size, so it is ignored,
// but both forms must release with free because the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int defence_count = 100;
constexpr int zombie_count = 199;  // with the ground: 300 colliders
// Queries made in one benchmark iteration; report() divides by it, so each timed loop has to go
// through exactly this many.
constexpr int query_count = 1000;

// A fixed sequence of numbers in [0, 1), the same in every run.
struct Sequence {
    std::uint32_t state = 12345u;
    float next() {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined, so the sequence is the
        // same on every platform. Dropping the low 8 bits leaves 24, which a float holds exactly,
        // so the result can't round up to 1. From the default seed: 12345 becomes 87628868,
        // shifted to 342300, divided by 2^24 gives about 0.0204.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    // Scales one draw to the range: a draw of 0.0204 with in(-6, 6) gives about -5.755. Each call
    // advances the state, so adding or reordering calls changes every later number.
    float in(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// One collider of the field, without its shape: EngineField and DirectField each choose a capsule
// or a box from the flag, so a change of size in one must be made in the other.
struct Placement {
    Vec3 position;
    bool zombie;
};

// The sequence is local and starts from its default seed, so every call returns the same layout.
// Both fields rely on that to hold the same colliders in the same places.
std::vector<Placement> battlefield_layout() {
    Sequence seq;
    std::vector<Placement> out;
    for (int i = 0; i < defence_count; ++i) {
        // Defences stand on a grid in the near half of the field.
        out.push_back({bench::reference_defence_spot(i), false});
    }
    for (int i = 0; i < zombie_count; ++i) {
        // Inside braces the arguments are evaluated left to right, so x is drawn before z with any
        // compiler. As plain function arguments their order would be unspecified and the layout
        // could differ between builds.
        out.push_back({{seq.in(-6, 6), 1.0f, seq.in(8, 40)}, true});
    }
    return out;
}

struct Queries {
    std::vector<Vec3> ray_origins;
    std::vector<Vec3> sphere_centres;
};

Queries make_queries() {
    Sequence seq;
    // A seed other than the layout's, so that the queries don't replay the numbers that placed the
    // zombies.
    seq.state = 777u;
    Queries q;
    for (int i = 0; i < query_count; ++i) {
        // Rays start at z = -1, just before the field, at heights from 0.2 to 1.8. They run level
        // along z, so they never meet the ground at y = 0, only what stands on it.
        q.ray_origins.push_back({seq.in(-6, 6), seq.in(0.2f, 1.8f), -1.0f});
        q.sphere_centres.push_back({seq.in(-6, 6), 1.0f, seq.in(0, 40)});
    }
    return q;
}

const std::vector<Vec3> ground_vertices = {{-6, 0, 0}, {6, 0, 0}, {6, 0, 40}, {-6, 0, 40}};
// Two triangles over the four corners. Both are wound so that (b - a) x (c - a) points up: for 0,
// 2, 1 that is (12, 0, 40) x (12, 0, 0) = (0, 480, 0).
const std::vector<int> ground_indices = {0, 2, 1, 0, 3, 2};

// The battlefield as the engine sees it. The physics world is provided before the first collider
// is added, an order every benchmark here keeps.
struct EngineField {
    engine::World world{1};
    engine::PhysicsWorld physics;
    EngineField() {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        world.create_object("ground").add_component<engine::MeshCollider>(ground_vertices,
                                                                          ground_indices);
        for (const Placement& p : battlefield_layout()) {
            engine::SceneObject& o = world.create_object(p.zombie ? "zombie" : "fort");
            o.transform().set_position(p.position);
            if (p.zombie) {
                o.add_component<engine::CapsuleCollider>(0.4f, 2.0f);
            } else {
                o.add_component<engine::BoxCollider>(Vec3{0.9f, 1.0f, 0.9f});
            }
        }
    }
    // physics is declared after world and so is destroyed first; the world is made to drop the
    // system while both still exist.
    ~EngineField() { world.remove_system(physics); }
};

// The same battlefield in plain Bullet. Queries need no dynamics, so a btCollisionWorld is enough.
// It keeps pointers to the configuration, dispatcher and broadphase, which are therefore declared,
// and built, before it.
struct DirectField {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btTriangleMesh mesh;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Takes ownership of the shape. Bullet stores plain pointers to shapes and objects and owns
    // neither, so the two vectors hold them.
    void add(btCollisionShape* shape, Vec3 at) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(o.get());
        // Moving the unique_ptr leaves the object at its address, so the pointer given to the
        // world stays valid, also when the vector grows.
        objects.push_back(std::move(o));
    }
    DirectField() {
        for (std::size_t i = 0; i < ground_indices.size(); i += 3) {
            auto v = [&](std::size_t k) {
                Vec3 p = ground_vertices[static_cast<std::size_t>(ground_indices[k])];
                return btVector3(p.x, p.y, p.z);
            };
            mesh.addTriangle(v(i), v(i + 1), v(i + 2));
        }
        // The shape builds its bounding volume tree in its constructor and goes on reading the
        // mesh through the pointer, so all triangles have to be added before this line.
        add(new btBvhTriangleMeshShape(&mesh, true), Vec3::zero());
        for (const Placement& p : battlefield_layout()) {
            if (p.zombie) {
                // Bullet's capsule height is the distance between the centres of its two end
                // spheres, not the full height: 2.0 - 2 * 0.4 = 1.2 matches the engine's capsule
                // of radius 0.4 and height 2.0.
                add(new btCapsuleShape(0.4f, 1.2f), p.position);
            } else {
                // btBoxShape takes half extents, so these are half of the 0.9 x 1.0 x 0.9 given to
                // the engine's BoxCollider.
                add(new btBoxShape(btVector3(0.45f, 0.5f, 0.45f)), p.position);
            }
        }
        world.updateAabbs();
    }
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes total seconds and total hits over all iterations and turns them into figures per query:
// 0.02 s over 10 iterations is 0.02 / 10000 = 2 microseconds. The two hit counters belong beside
// the ratio, which compares like with like only when they agree.
void report(benchmark::State& state, double wrapper, double direct, long hits_wrapper,
            long hits_direct) {
    double runs = static_cast<double>(state.iterations()) * query_count;
    state.counters["wrapper_us"] = wrapper / runs * 1e6;
    state.counters["direct_us"] = direct / runs * 1e6;
    state.counters["ratio"] = wrapper / direct;
    state.counters["hits_wrapper"] = static_cast<double>(hits_wrapper) / runs;
    state.counters["hits_direct"] = static_cast<double>(hits_direct) / runs;
}

void BM_RaycastAll(benchmark::State& state) {
    EngineField field;
    DirectField direct;
    Queries q = make_queries();
    const Vec3 dir{0, 0, 1};
    const float length = 45.0f;
    double t_wrapper = 0.0, t_direct = 0.0;
    long n_wrapper = 0, n_direct = 0;
    // Both halves run inside the timed loop, so the time the library prints is their sum. The
    // separate figures come from the two clocks and appear only in the counters.
    for (auto _ : state) {
        auto start = Clock::now();
        for (Vec3 o : q.ray_origins) {
            auto hits = field.physics.raycast_all(o, dir, length);
            n_wrapper += static_cast<long>(hits.size());
            benchmark::DoNotOptimize(hits.data());
        }
        t_wrapper += seconds_since(start);
        start = Clock::now();
        for (Vec3 o : q.ray_origins) {
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + length);
            btCollisionWorld::AllHitsRayResultCallback cb(from, to);
            // Bullet's default for rays against convex shapes is the sub-simplex cast; this flag
            // selects the GJK one instead. Boxes and capsules are both convex, so it decides the
            // algorithm, and with it the direct time, for everything but the ground mesh.
            cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            direct.world.rayTest(from, to, cb);
            // The callback stores hits in the order Bullet finds them, not by distance. A fraction
            // is the share of the ray's length covered at the hit, so sorting fractions puts the
            // nearest first. The copy and the sort count toward the direct time.
            std::vector<float> order(static_cast<std::size_t>(cb.m_hitFractions.size()));
            for (int i = 0; i < cb.m_hitFractions.size(); ++i) {
                order[static_cast<std::size_t>(i)] = cb.m_hitFractions[i];
            }
            std::sort(order.begin(), order.end());
            n_direct += static_cast<long>(order.size());
            benchmark::DoNotOptimize(order.data());
        }
        t_direct += seconds_since(start);
    }
    report(state, t_wrapper, t_direct, n_wrapper, n_direct);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMillisecond);

// Gathers the distinct objects that a contactTest reports. found has no initial value and must
// point to a vector before the test runs.
struct DirectOverlap : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*>* found;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        const btCollisionObject* o = other->getCollisionObject();
        // Bullet calls this once per contact point, and one pair may have several, so an object
        // already listed is skipped. The search is linear, which suits the short lists of one
        // sphere.
        if (std::find(found->begin(), found->end(), o) == found->end()) {
            found->push_back(o);
        }
        return 0;
    }
};

void BM_OverlapSphere(benchmark::State& state) {
    EngineField field;
    DirectField direct;
    Queries q = make_queries();
    const float radius = 2.0f;
    btSphereShape probe_shape(radius);
    btCollisionObject probe;
    // The probe is never added to the world: contactTest accepts an outside object, so one probe
    // is moved from centre to centre and can't turn up in its own results or another query's.
    probe.setCollisionShape(&probe_shape);
    double t_wrapper = 0.0, t_direct = 0.0;
    long n_wrapper = 0, n_direct = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (Vec3 c : q.sphere_centres) {
            auto found = field.physics.overlap_sphere(c, radius);
            n_wrapper += static_cast<long>(found.size());
            benchmark::DoNotOptimize(found.data());
        }
        t_wrapper += seconds_since(start);
        start = Clock::now();
        for (Vec3 c : q.sphere_centres) {
            std::vector<const btCollisionObject*> found;
            DirectOverlap cb;
            cb.found = &found;
            probe.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            direct.world.contactTest(&probe, cb);
            n_direct += static_cast<long>(found.size());
            benchmark::DoNotOptimize(found.data());
        }
        t_direct += seconds_since(start);
    }
    report(state, t_wrapper, t_direct, n_wrapper, n_direct);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

// Shared by every TriggerCounter in the process. A benchmark that reports it sets it to zero just
// before its timed loop, or it would include events from set-up and from earlier benchmarks.
long g_trigger_events = 0;

// Enter, stay and exit count alike, so a pair that keeps touching adds to the total on every step,
// not just on the first.
class TriggerCounter : public engine::Component {
    BULWARK_COMPONENT(TriggerCounter)
public:
    void on_trigger_enter(engine::Collider&) override { ++g_trigger_events; }
    void on_trigger_stay(engine::Collider&) override { ++g_trigger_events; }
    void on_trigger_exit(engine::Collider&) override { ++g_trigger_events; }
};

void BM_TriggerStep(benchmark::State& state) {
    engine::World world{1};
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    Sequence seq;
    for (int i = 0; i < 60; ++i) {
        engine::SceneObject& o = world.create_object("fort");
        o.transform().set_position({seq.in(-6, 6), 0.5f, seq.in(0, 40)});
        o.add_component<engine::BoxCollider>(Vec3{1, 1, 1});
    }
    // Raw pointers to transforms, kept while more objects are made; the walk depends on a
    // transform staying at its address.
    std::vector<engine::Transform*> movers;
    std::vector<Vec3> homes;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& o = world.create_object("zombie");
        Vec3 home{seq.in(-6, 6), 0.5f, seq.in(0, 40)};
        o.transform().set_position(home);
        o.add_component<engine::SphereCollider>(0.6f).set_trigger(true);
        o.add_component<TriggerCounter>();
        movers.push_back(&o.transform());
        homes.push_back(home);
    }
    int tick = 0;
    auto move_all = [&] {
        ++tick;
        // Each zombie walks back and forth along z over 4 units, a period of 200 steps.
        float phase = static_cast<float>(tick % 200) / 200.0f;
        // A triangle wave from -2 to 2: tick 50 gives 0.25 * 8 - 2 = 0, tick 100 gives 2, tick 150
        // gives 0 again and tick 200 returns to -2. That is 0.04 units per step.
        float offset = (phase < 0.5f ? phase : 1.0f - phase) * 8.0f - 2.0f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // The offset is added to the fixed home, not to the current position, so rounding
            // doesn't build up and each period visits the same places.
            movers[i]->set_position(homes[i] + Vec3{0, 0, offset});
        }
    };
    // 400 steps are two whole periods of the walk, so the timed loop carries on from the phase
    // where a period starts.
    for (int i = 0; i < 400; ++i) {  // warm up: every pair the walk makes has been made once
        move_all();
        physics.fixed_step(0.02f);
    }
    long allocations = 0;
    g_trigger_events = 0;
    for (auto _ : state) {
        move_all();
        // Only fixed_step lies between the two loads, so allocations made by move_all or by the
        // benchmark library are left out. The time reported does include move_all.
        long before = g_allocations.load(std::memory_order_relaxed);
        physics.fixed_step(0.02f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["events_per_step"] =
        static_cast<double>(g_trigger_events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

// Stepping the same dynamic bodies (boxes and spheres falling onto a ground box and settling on
// it, the solid colliders of 100 defences around them) through PhysicsWorld and through Bullet
// directly, in the same run; ratio = wrapper / direct, target 1.3. The wrapper's step also
// syncs transforms, writes poses back, lists the touching pairs and delivers their events (a
// counter on each body hears them). The direct bodies are set up as the wrapper's are (the
// inertia of their bounds, no gyroscopic term, never asleep); contacts_* count, per step, the
// touching contacts each dynamic body has in either world, to show that both do the same work.
long g_body_contacts = 0;

// There is no exit handler: a contact counts in the steps where it touches and not in the one
// where it ends, which keeps the total comparable with touching_contacts() on the direct side.
class ContactCounter : public engine::Component {
    BULWARK_COMPONENT(ContactCounter)
public:
    void on_collision_enter(const engine::Collision&) override { ++g_body_contacts; }
    void on_collision_stay(const engine::Collision&) override { ++g_body_contacts; }
};

void BM_StepAgainstBullet(benchmark::State& state) {
    engine::World world{1};
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    bench::BulletStepField direct;
    direct.fill();
    // One unit thick and centred at y = -0.5, so its top lies at y = 0; it covers x from -6 to 6
    // and z from 0 to 40.
    world.create_object("ground").add_component<engine::BoxCollider>(Vec3{12, 1, 40},
                                                                     Vec3{0, -0.5f, 20});
    for (int i = 0; i < defence_count; ++i) {
        world.create_object("fort").transform().set_position(bench::reference_defence_spot(i));
        // Reaches the object made on the line above through the list of roots, so it depends on a
        // new root being appended at the end.
        world.roots().back()->add_component<engine::BoxCollider>(Vec3{0.9f, 1.0f, 0.9f});
    }
    for (int i = 0; i < bench::kReferenceFalling; ++i) {
        engine::SceneObject& o = world.create_object("body");
        o.transform().set_position(bench::reference_falling_spot(i));
        if (i % 2 == 0) {
            o.add_component<engine::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
        } else {
            o.add_component<engine::SphereCollider>(0.3f);
        }
        o.add_component<engine::Rigidbody>();
        o.add_component<ContactCounter>();
    }
    double t_wrapper = 0.0, t_direct = 0.0;
    long direct_contacts = 0;
    g_body_contacts = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        physics.fixed_step(0.02f);
        t_wrapper += seconds_since(start);
        start = Clock::now();
        // With zero as the maximum of substeps, Bullet advances by exactly the time given, in one
        // step, without accumulating or interpolating. That pairs one direct step with each
        // fixed_step.
        direct.world.stepSimulation(0.02f, 0, 0.02f);
        t_direct += seconds_since(start);
        // Counted after the clock has been read, so the tally costs the direct side nothing.
        direct_contacts += direct.touching_contacts();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["wrapper_us"] = t_wrapper / steps * 1e6;
    state.counters["direct_us"] = t_direct / steps * 1e6;
    state.counters["contacts_wrapper"] = static_cast<double>(g_body_contacts) / steps;
    state.counters["contacts_direct"] = static_cast<double>(direct_contacts) / steps;
    state.counters["ratio"] = t_wrapper / t_direct;
    state.counters["target_ratio"] = 1.3;
}
BENCHMARK(BM_StepAgainstBullet)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Zombie-like objects (a character controller and a trigger sphere of reach) standing in
// clusters of ten, all within reach of each other: the contacts grow with the number of objects,
// and the step (collecting the touching pairs, delivering their events) should grow with them
// and no faster. The Complexity fit over the sizes shows it; ns_per_event should stay flat.
void add_crowd_member(engine::World& world, Vec3 at) {
    engine::SceneObject& o = world.create_object("zombie");
    o.transform().set_position(at);
    o.add_component<engine::CharacterController>(0.4f, 1.9f, Vec3{0, 1, 0});
    o.add_component<engine::SphereCollider>(1.0f, Vec3{0, 1, 0}).set_trigger(true);
    o.add_component<TriggerCounter>();
}

Vec3 crowd_spot(int i) {
    // Ten spots in two rows of five, 0.3 apart, and forty clusters to a row, 6 apart. For i = 437,
    // cluster 43 and k = 7 give x = 3 * 6 + 2 * 0.3 = 18.6 and z = 6 + 0.3 = 6.3. The farthest two
    // in a cluster are about 1.24 apart, less than the reach of 1.0, plus the other's 0.4 radius;
    // clusters are at least 4.8 apart, so none touches another.
    const int cluster = i / 10;
    const int k = i % 10;
    return {static_cast<float>(cluster % 40) * 6.0f + static_cast<float>(k % 5) * 0.3f, 0.0f,
            static_cast<float>(cluster / 40) * 6.0f + static_cast<float>(k / 5) * 0.3f};
}

void BM_CrowdContactStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world{1};
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    for (int i = 0; i < count; ++i) {
        add_crowd_member(world, crowd_spot(i));
    }
    // The first step meets every pair as new. Taking it before the timing leaves the loop with a
    // crowd at rest, where nothing is moved between steps.
    physics.fixed_step(0.02f);
    g_trigger_events = 0;
    for (auto _ : state) {
        physics.fixed_step(0.02f);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["events_per_step"] = static_cast<double>(g_trigger_events) / steps;
    // An inverted rate is the measured time divided by the count, in seconds; the console prints
    // it with a prefix such as n.
    state.counters["ns_per_event"] =
        benchmark::Counter(static_cast<double>(g_trigger_events),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
}
// The sizes are 500, the powers of two from 512 to 4096, and 8000. Complexity() without an
// argument lets the library choose the curve that fits best over the N set in each run.
BENCHMARK(BM_CrowdContactStep)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// A burst of spawns: count zombie-like objects made in crowds, stepped once, then destroyed;
// the time per object should not grow with the burst.
void BM_SpawnBurst(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world{1};
    engine::PhysicsWorld physics;
    world.provide<engine::PhysicsWorld>(&physics);
    world.add_system(physics);
    std::vector<engine::SceneObject*> made;
    for (auto _ : state) {
        // The pointers left from the last round refer to destroyed objects and are dropped before
        // new ones are made; the vector keeps its capacity.
        made.clear();
        for (int i = 0; i < count; ++i) {
            add_crowd_member(world, crowd_spot(i));
            made.push_back(world.roots().back());
        }
        world.step(0.02f);
        for (engine::SceneObject* o : made) {
            world.destroy(*o);
        }
        // The step after the destruction is timed as well, so any removal work done in it counts
        // toward the cost of the burst.
        world.step(0.02f);
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(count);
    // Must come before the end of the scope, where physics, declared after world, is destroyed
    // first.
    world.remove_system(physics);
}
BENCHMARK(BM_SpawnBurst)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
