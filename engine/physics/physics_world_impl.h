#pragma once

// The internals of PhysicsWorld, shared by the source files that build it; nothing outside
// engine/physics and its tests includes this.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/object_heap.h"
#include "engine/physics/capsule_cast_memo.h"
#include "engine/physics/crowd_grid.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Pairs count as touching while their closest points are nearer than this; it keeps bodies
// resting on the ground (which hover about zero) from flickering between enter and exit.
inline constexpr float touch_tolerance = 0.01f;
// Bullet's convex cast counts a ray or a swept shape as touching what it passes within this
// distance of.
inline constexpr float cast_touch = 0.001f;
// A character controller stops this far short of what it runs into.
inline constexpr float skin_width = 0.01f;
inline constexpr int max_slides = 4;
// Contact normals steeper than this count as ground (below) or ceiling (above).
inline constexpr float floor_normal_y = 0.7f;

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline Vec3 abs_vec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

struct ColliderProxy;
struct BodyProxy;

// What a Bullet object stands for; kept in its user pointer.
struct Entry {
    ColliderProxy* collider = nullptr;
    BodyProxy* body = nullptr;
    // The broad-phase proxies this one has a pair with (see TrackingPairCache).
    using Partners = std::vector<btBroadphaseProxy*, ObjectHeapAllocator<btBroadphaseProxy*>>;
    Partners partners;
};

// The proxies lie in the object heap beside the objects they stand for: a step and a query
// read them by the thousand.
struct ColliderProxy : ObjectHeapPlaced {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // the collider's
    SceneObject* object = nullptr;
    // Equal to the world's move count while the moving controller overlaps this one; beside
    // the object, which a crowd check reads with it.
    std::uint64_t crowd_mark = 0;
    const Transform* transform = nullptr;
    Entry entry;
    btCollisionObject bt;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    // The body of the collider's object; part tells whether the collider is a part of its
    // shape (triggers, meshes and controllers only move with it). A part is not in Bullet's
    // world of its own: the body's object stands for it there, and its pose is the body's.
    BodyProxy* body = nullptr;
    bool part = false;
    Vec3 synced_scale;
    bool shape_dirty = true;
    // Enabled on an active object: queries find it and its pairs report.
    bool in_world = false;
    // bt is in Bullet's world (every collider in the world but a part).
    bool in_broadphase = false;
    bool dead = false;
    bool trigger = false;
    // The collider's pair filter, mirrored.
    std::uint32_t pair_group = 1;
    std::uint32_t pair_mask = ~std::uint32_t{0};
    // Mirrored dimensions, scaled: box half extents; sphere and capsule radius; capsule half
    // length of the core segment and its axis.
    ColliderShape kind = ColliderShape::box;
    btVector3 half_extents{0, 0, 0};
    float radius = 0.0f;
    float half_segment = 0.0f;
    int axis = 1;
    // A character controller's capsule: upright whatever its object's rotation.
    bool upright = false;
    // A controller's place in the grid of controllers (the crowd check), while in the world.
    CrowdGrid::Slot crowd_slot = CrowdGrid::no_slot;
    // Its leaf among the solids a controller's sweep meets (Impl::solids), while there.
    btDbvtNode* solid_leaf = nullptr;
    // The count of collision passes run when anything a sphere test reads of it last changed
    // (Impl::note_changed): its pose, shape, flags, body or place in the broad phase, all of
    // which change through a sync, a change to the collider or leaving the broad phase.
    std::uint64_t changed_at = 0;
    Vec3 offset;            // the scaled centre, in the object's axes; the child's in a body
    std::size_t slot = 0;   // in the registered and watched lists, while in the world
    std::size_t owner = 0;  // in the list of every collider's proxy
};

struct BodyProxy : ObjectHeapPlaced {
    Rigidbody* body = nullptr;
    SceneObject* object = nullptr;
    const Transform* transform = nullptr;
    Entry entry;
    btCompoundShape compound{false, 0};
    std::unique_ptr<btRigidBody> rigid;
    // In the order of the compound's children, which Bullet's results name by index. In the
    // object heap, as the proxy is: a body made again (a pooled copy's, taken out and put back)
    // takes its list's room from the heap's free lists.
    std::vector<ColliderProxy*, ObjectHeapAllocator<ColliderProxy*>> parts;
    std::uint64_t synced_count = 0;
    bool kinematic = false;
    // The velocity the last step began with: contacts report how fast the bodies closed in,
    // not how the solver left them.
    btVector3 approach_velocity{0, 0, 0};
};

// A registered collider's transform and the change count it was last mirrored at, kept apart
// from the proxy so that checking every collider before a query reads one small list.
struct Watched {
    static constexpr std::uint64_t unsynced = ~std::uint64_t{0};
    const Transform* transform = nullptr;
    std::uint64_t synced = unsynced;
};

struct JointProxy {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofConstraint> constraint;
    BodyProxy* own = nullptr;
    BodyProxy* other = nullptr;
};

inline Entry* entry_of(const btCollisionObject* o) {
    return static_cast<Entry*>(o->getUserPointer());
}

// Where the collider is now: a part where its body is (as the body's child), any other where
// it was last mirrored.
inline btTransform pose_in_world(const ColliderProxy& p) {
    if (p.part) {
        return p.body->rigid->getWorldTransform() *
               btTransform(btQuaternion::getIdentity(),
                           btVector3(p.offset.x, p.offset.y, p.offset.z));
    }
    return p.bt.getWorldTransform();
}

// The collider that a result on an entry's object names: a body's results name the child
// (index), which is one of its parts.
inline ColliderProxy* collider_at(const Entry& e, int child) {
    if (e.collider) {
        return e.collider;
    }
    const auto& parts = e.body->parts;
    if (child >= 0 && static_cast<std::size_t>(child) < parts.size()) {
        return parts[static_cast<std::size_t>(child)];
    }
    return nullptr;
}

// Bullet's pair cache finds the pairs of an object that leaves by walking every pair, so a
// burst of removals (a crowd dying) costs pairs times removals. This one keeps each proxy's
// partners, so that leaving touches only the object's own pairs.
struct TrackingPairCache : btHashedOverlappingPairCache {
    static Entry::Partners* partners(btBroadphaseProxy* proxy) {
        Entry* e = entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return e ? &e->partners : nullptr;
    }
    static void unlink(btBroadphaseProxy* from, btBroadphaseProxy* other) {
        if (auto* list = partners(from)) {
            auto it = std::find(list->begin(), list->end(), other);
            if (it != list->end()) {
                *it = list->back();
                list->pop_back();
            }
        }
    }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) {
            if (auto* list = partners(a)) {
                list->push_back(b);
            }
            if (auto* list = partners(b)) {
                list->push_back(a);
            }
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() != before) {
            unlink(a, b);
            unlink(b, a);
        }
        return info;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (auto* list = partners(proxy)) {
            for (btBroadphaseProxy* other : *list) {
                if (btBroadphasePair* pair = findPair(proxy, other)) {
                    cleanOverlappingPair(*pair, dispatcher);
                }
            }
        }
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        auto* list = partners(proxy);
        while (list && !list->empty()) {
            btBroadphaseProxy* other = list->back();
            const int before = getNumOverlappingPairs();
            removeOverlappingPair(proxy, other, dispatcher);
            if (getNumOverlappingPairs() == before) {
                unlink(proxy, other);
                unlink(other, proxy);
            }
        }
    }
};

inline bool dynamic_part(const ColliderProxy& c) {
    return c.body && !c.body->kinematic;
}

inline bool filters_pass(const ColliderProxy& x, const ColliderProxy& y) {
    return (x.pair_group & y.pair_mask) != 0 && (y.pair_group & x.pair_mask) != 0;
}

// Whether a pair of colliders reports; see the header for the rules.
inline bool reports(const ColliderProxy& x, const ColliderProxy& y) {
    if (x.object == y.object || (x.body && x.body == y.body) || !filters_pass(x, y)) {
        return false;
    }
    if (x.trigger && y.trigger) {
        return x.body || y.body;
    }
    if (x.trigger || y.trigger) {
        return true;
    }
    return dynamic_part(x) || dynamic_part(y);
}

// Which pairs of Bullet objects are worth a narrow-phase test. A body's object stands for its
// parts, so that each pair is tested once: it collides with other bodies and with the solid
// colliders that belong to no body, and meets triggers and the other solids of bodies (meshes,
// controllers) only to report its parts' events (see SensingDispatcher::needsResponse).
inline bool wants_pair(const Entry& a, const Entry& b) {
    if (a.body && b.body) {
        return true;
    }
    if (a.body || b.body) {
        const BodyProxy& body = a.body ? *a.body : *b.body;
        const ColliderProxy& c = a.body ? *b.collider : *a.collider;
        if (c.object == body.object) {
            return false;
        }
        if (c.trigger || !c.body) {
            return true;
        }
        return !body.kinematic || !c.body->kinematic;
    }
    return reports(*a.collider, *b.collider);
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = entry_of(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Entry* b = entry_of(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && wants_pair(*a, *b);
    }
};

// The contact points of a touching pair of solids in one step. Normals point from b towards a.
struct ContactSet {
    std::array<btVector3, Collision::max_contacts> on_a;
    std::array<btVector3, Collision::max_contacts> on_b;
    std::array<btVector3, Collision::max_contacts> normal;
    std::array<float, Collision::max_contacts> separation;
};

// Kept small (its points lie in a ContactSet of the step), since a crowd makes many pairs and
// each step sorts them.
struct TouchingPair {
    ColliderProxy* a = nullptr;  // the lower serial
    ColliderProxy* b = nullptr;
    std::uint64_t serial_a = 0;
    std::uint64_t serial_b = 0;
    bool trigger = false;
    bool dropped = false;
    // Told touching by the near callback's own test of two colliders of no body: while neither
    // changes, the callback does not test them again and the pair is carried over as it is
    // (see unchanged_pair).
    bool sensed_alone = false;
    int count = 0;
    std::uint32_t contacts = 0;  // a solid pair's points, in the step's contact sets

    void set(ColliderProxy* x, ColliderProxy* y) {
        const bool swap = y->serial < x->serial;
        a = swap ? y : x;
        b = swap ? x : y;
        serial_a = a->serial;
        serial_b = b->serial;
    }
    bool operator<(const TouchingPair& o) const {
        return serial_a != o.serial_a ? serial_a < o.serial_a : serial_b < o.serial_b;
    }
    bool same(const TouchingPair& o) const { return a == o.a && b == o.b; }
};

enum class Phase { enter, stay, exit };

bool sphere_touches(const ColliderProxy& p, const btVector3& q, float r);

// Whether a pair can be told touching without Bullet's narrow phase: a sphere trigger against
// a collider, where the sphere's distance to the shape settles it. Crowds of zombies put many
// reach spheres deep into each other's capsules, where the general convex test falls back to
// its slow penetration solver.
inline bool sensed_by_sphere(const ColliderProxy& x, const ColliderProxy& y) {
    return x.trigger && x.kind == ColliderShape::sphere && !x.shape_dirty && !y.shape_dirty;
}

// Whether two colliders of no body are as the collision pass before this one left them
// (passes: those run so far).
inline bool unchanged_pair(const ColliderProxy& x, const ColliderProxy& y, std::uint64_t passes) {
    return x.changed_at < passes && y.changed_at < passes && !x.body && !y.body;
}

// Whether the broad phase holds a pair of the two, read from the shorter list of partners.
inline bool in_broadphase_pair(const ColliderProxy& x, const ColliderProxy& y) {
    if (!x.in_broadphase || !y.in_broadphase) {
        return false;
    }
    const bool x_shorter = x.entry.partners.size() <= y.entry.partners.size();
    const Entry::Partners& partners = x_shorter ? x.entry.partners : y.entry.partners;
    const btBroadphaseProxy* other = (x_shorter ? y : x).bt.getBroadphaseHandle();
    return std::find(partners.begin(), partners.end(), other) != partners.end();
}

inline bool sphere_touches_collider(const ColliderProxy& sphere, const ColliderProxy& other) {
    const btVector3 centre = sphere.bt.getWorldTransform().getOrigin();
    const btVector3 local = pose_in_world(other).invXform(centre);
    return sphere_touches(other, local, sphere.radius + touch_tolerance);
}

inline bool parts_clean(const BodyProxy& b) {
    return std::none_of(b.parts.begin(), b.parts.end(),
                        [](const ColliderProxy* p) { return p->shape_dirty; });
}

struct PairEvent {
    Phase phase;
    bool from_current;
    std::size_t index;
};

// Pairs of trigger spheres and colliders skip the narrow phase: the near callback tests them
// itself (against each part, for a body) and lists those that touch.
struct SensingDispatcher : btCollisionDispatcher {
    // Made while the near callback has both proxies at hand, so that listing them reads no
    // proxy again.
    std::vector<TouchingPair> sensed;
    // The collision passes run so far, counted as each one ends.
    std::uint64_t passes = 0;

    explicit SensingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&SensingDispatcher::near_pair);
        // Room for a battle's manifolds, so that the list of them rarely grows in play.
        m_manifoldsPtr.reserve(4096);
    }

    // A body answers contacts with other bodies and with solids that belong to no body; its
    // pairs with the rest only report.
    bool needsResponse(const btCollisionObject* o0, const btCollisionObject* o1) override {
        if (!btCollisionDispatcher::needsResponse(o0, o1)) {
            return false;
        }
        const Entry* e0 = entry_of(o0);
        const Entry* e1 = entry_of(o1);
        if (e0 && e1 && (e0->body == nullptr) != (e1->body == nullptr)) {
            const ColliderProxy* c = e0->collider ? e0->collider : e1->collider;
            return !c->body;
        }
        return true;
    }

    void note_sensed(ColliderProxy* x, ColliderProxy* y, bool alone) {
        TouchingPair& pair = sensed.emplace_back();
        pair.set(x, y);
        pair.trigger = true;
        pair.count = 1;
        pair.sensed_alone = alone;
    }

    bool sense(ColliderProxy* a, ColliderProxy* b) {
        const bool a_senses = sensed_by_sphere(*a, *b);
        if (!a_senses && !sensed_by_sphere(*b, *a)) {
            return false;
        }
        // The mines lying on the ground are most of a level's sensed pairs.
        if (unchanged_pair(*a, *b, passes)) {
            return true;
        }
        if (a_senses ? sphere_touches_collider(*a, *b) : sphere_touches_collider(*b, *a)) {
            note_sensed(a, b, true);
        }
        return true;
    }

    bool sense_parts(ColliderProxy* sphere, const BodyProxy& body) {
        if (!sphere->trigger || sphere->kind != ColliderShape::sphere || sphere->shape_dirty ||
            !parts_clean(body)) {
            return false;
        }
        for (ColliderProxy* part : body.parts) {
            if (filters_pass(*sphere, *part) && sphere_touches_collider(*sphere, *part)) {
                note_sensed(sphere, part, false);
            }
        }
        return true;
    }

    // A pair of unchanged colliders of no body that Bullet's narrow phase has worked out
    // before (a trigger box on the ground, as the water stream across a field): its manifold
    // still holds what the same test would find again, and no solver reads it, as neither has
    // a body.
    bool keeps_manifold(const ColliderProxy& a, const ColliderProxy& b,
                        const btBroadphasePair& pair) const {
        return pair.m_algorithm && unchanged_pair(a, b, passes);
    }

    static void near_pair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
        const Entry* e0 = entry_of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Entry* e1 = entry_of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        auto& self = static_cast<SensingDispatcher&>(dispatcher);
        if (e0 && e1 && (e0->collider || e1->collider)) {
            bool sensed = false;
            if (e0->collider && e1->collider) {
                sensed = self.sense(e0->collider, e1->collider) ||
                         self.keeps_manifold(*e0->collider, *e1->collider, pair);
            } else {
                sensed = e0->collider ? self.sense_parts(e0->collider, *e1->body)
                                      : self.sense_parts(e1->collider, *e0->body);
            }
            if (sensed) {
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

// A leaf of the broad phase is grown ahead of where its object moves, by its half size: a
// walking zombie's leaf then holds it for several steps. Each step that takes an object out of
// its leaf costs a new place in the tree and a walk of both trees for its new pairs. A body's
// leaf is not grown: it is refreshed every step anyway, and a falling or tumbling body's grown
// leaf met twice the pairs, each one a narrow-phase test of its compound shape. What a pair or
// a query finds is tested against the shapes themselves, so only the cost changes.
struct StepBroadphase : btDbvtBroadphase {
    static constexpr btScalar walking_prediction = 1.0f;
    using btDbvtBroadphase::btDbvtBroadphase;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        const Entry* e = entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        m_prediction = e && e->body ? 0.0f : walking_prediction;
        btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    }
};

// Bullet refreshes the bounds of every object in its world before each step. In a step only
// the bodies move on their own: a collider without a body refreshes its bounds when it is
// synced to its transform, so the still ones (the ground, the defences, a crowd standing in a
// pile) cost nothing. Left alone, a still collider goes to the broad phase's tree of fixed
// proxies and comes back when it moves.
struct StepWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    SensingDispatcher dispatcher{&config};
    TrackingPairCache pair_cache;
    StepBroadphase broadphase{&pair_cache};
    btSequentialImpulseConstraintSolver solver;
    StepWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<ColliderProxy*> registered;
    std::vector<Watched> watched;  // beside registered, slot for slot
    // The transforms of colliders in the world that moved since colliders were last synced
    // (Transform::watch_moves).
    std::vector<Transform*> moved;
    std::vector<ColliderProxy*> to_sync;
    std::vector<std::unique_ptr<ColliderProxy>> graveyard;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;

    std::vector<TouchingPair> touching;
    std::vector<TouchingPair> found;
    // The still pairs of the touching list, and the list they make with those found.
    std::vector<TouchingPair> carried;
    std::vector<TouchingPair> merged;
    std::vector<ContactSet> contact_sets;
    std::vector<PairEvent> events;
    bool delivering = false;
    // Character moves made so far (marks the crowd of each).
    std::uint64_t moves = 0;
    // The controllers alone, so that a move's crowd check meets only what it looks for.
    CrowdGrid crowd_grid;

    // Puts an upright capsule in the crowd grid, or moves it where its shape now is.
    void place_in_crowd(ColliderProxy& p);
    // Each controller's casts against the crowd, by its slot in the grid. A slot's memo
    // outlives the controller that made it: its answers hold for whoever asks the same.
    std::vector<CapsuleCastMemo> cast_memos;
    CapsuleCastMemo& cast_memo(CrowdGrid::Slot slot) {
        if (slot >= cast_memos.size()) {
            cast_memos.resize(slot + 1);
        }
        return cast_memos[slot];
    }
    // The solid colliders of no body that are not controllers, by their bounds in Bullet's
    // broad phase: with the bodies and the crowd grid, all that a controller's sweep can meet.
    // Bullet's own tree holds every trigger and controller besides, and in a crowd those were
    // nearly all of what a sweep's walk met (the zombies' reach spheres and those on its spot).
    btDbvt solids;
    btNodeStack solids_stack;
    // Puts a collider among the solids, or moves its leaf to its bounds now; takes it out.
    void place_in_solids(ColliderProxy& p);
    void leave_solids(ColliderProxy& p);
    // Calls visit(ColliderProxy&) for each of the solids whose bounds meet the box (lo, hi).
    template <class Visit>
    void visit_solids(const btVector3& lo, const btVector3& hi, Visit&& visit);

    Impl();
    // Room for this many touching pairs in the step's lists; see make_room_for_pairs.
    void make_room(std::size_t pairs);

    // ---- colliders ------------------------------------------------------------------------

    static void build_shape(ColliderProxy& p);
    static void build_capsule(ColliderProxy& p, Vec3 scale);
    static void build_mesh(ColliderProxy& p);

    // The collider's own pose: the object's position and rotation, moved by the scaled centre.
    // A character controller stays upright whatever its object's rotation.
    static btTransform pose_of(const ColliderProxy& p);

    // Stamps a change to what a sphere test reads of the collider (see unchanged_pair).
    void note_changed(ColliderProxy& p) const { p.changed_at = dispatcher.passes; }

    void sync(ColliderProxy& p);
    void sync_colliders();
    // What queries and sweeps see: colliders and bodies where their transforms stand.
    void sync_for_query();
    void leave_broadphase(ColliderProxy& p);

    // Pairs depend on the trigger flag and body membership: leave and re-enter the broad phase
    // (when in the world and not a part) so that they are worked out anew.
    void refresh(ColliderProxy& p);

    static bool body_part_kind(const ColliderProxy& p);

    // Attaches the collider to its object's body (and makes it a part of the body's shape when
    // it can be one), or detaches it, as its state now says.
    void update_membership(ColliderProxy& p);

    // ---- bodies ---------------------------------------------------------------------------

    void rebuild_body(BodyProxy& b);
    static btTransform body_pose(const BodyProxy& b);

    // Bodies whose transform was set since the last step go where it says.
    void sync_bodies();

    void note_approach_velocities();
    void write_back_bodies();
    BodyProxy* find_body(const Rigidbody* rb) const;

    // ---- joints ---------------------------------------------------------------------------

    static void set_limits(btGeneric6DofConstraint& c, const ConfigurableJoint& j);
    void connect_pending_joints();
    void disconnect(JointProxy& jp);
    void disconnect_joints_of(const BodyProxy& b);

    // ---- events ---------------------------------------------------------------------------

    void collect_touching();
    // Adds the still pairs of the touching list to those found, where the sort puts them.
    void carry_still_pairs();

    // Touching pairs whose collider was destroyed end without an event.
    void drop_dead_pairs();

    void list_events();
    static Vec3 velocity_of(const ColliderProxy& p);

    // The collision as the receiver (a when for_a) sees it.
    static Collision collision_for(const TouchingPair& pair, bool for_a, const ContactSet* points);

    static void call(Component& c, Phase phase, const TouchingPair& pair, bool for_a,
                     const Collision* collision);
    static const char* hook_name(Phase phase, bool trigger);

    // The pass bit of the stay hook a pair's stays call, and whether any component of a side's
    // object overrides it: the stays of a contact go on every step, to the few that answer.
    static unsigned stay_hook(const TouchingPair& pair);
    static bool answers_stay(const ColliderProxy& side, unsigned hook);

    // Hands the event to every running component of one side's object (a stay only to those
    // that answer it), checking again before each call that the object is still there and
    // active and the other collider still exists.
    // points: the pair's contact points, for an enter or stay of solids.
    static void deliver_side(Phase phase, const TouchingPair& pair, bool for_a,
                             const ContactSet* points);

    void deliver_events();
    void bury_dead();

    // ---- queries --------------------------------------------------------------------------

    static bool queryable(const Entry* e, LayerMask mask, bool triggers);

    // Hands result every object of Bullet's world whose bounds the ray from from to to
    // crosses, as Bullet's world's ray test does, but on a stack kept between rays: Bullet's
    // own test makes its walk's stack anew for every ray and fills it.
    void walk_ray(const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result);
    btAlignedObjectArray<const btDbvtNode*> ray_stack;

    // How far a ray from origin can go and still meet something.
    float reach_from(Vec3 origin);
};

template <class Visit>
void PhysicsWorld::Impl::visit_solids(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    struct Leaves : btDbvt::ICollide {
        Visit& visit;
        explicit Leaves(Visit& v) : visit(v) {}
        void Process(const btDbvtNode* leaf) override {
            visit(*static_cast<ColliderProxy*>(leaf->data));
        }
    };
    Leaves leaves{visit};
    solids.collideTVNoStackAlloc(solids.m_root, btDbvtVolume::FromMM(lo, hi), solids_stack, leaves);
}

}  // namespace engine
