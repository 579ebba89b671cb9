#pragma once

// The internals of PhysicsWorld, shared by the source files that build it; nothing outside
// engine/physics includes this.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

// Pairs count as touching while their closest points are nearer than this; it keeps bodies
// resting on the ground (which hover about zero) from flickering between enter and exit.
inline constexpr float touch_tolerance = 0.01f;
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
    std::vector<btBroadphaseProxy*> partners;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    const Transform* transform = nullptr;
    Entry entry;
    btCollisionObject bt;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    // The body of the collider's object; part tells whether the collider is a part of its
    // shape (triggers, meshes and controllers only move with it).
    BodyProxy* body = nullptr;
    bool part = false;
    std::uint64_t synced_count = 0;
    Vec3 synced_scale;
    bool shape_dirty = true;
    bool in_world = false;
    bool dead = false;
    bool trigger = false;
    // Mirrored dimensions, scaled: box half extents; sphere and capsule radius; capsule half
    // length of the core segment and its axis.
    ColliderShape kind = ColliderShape::box;
    btVector3 half_extents{0, 0, 0};
    float radius = 0.0f;
    float half_segment = 0.0f;
    int axis = 1;
    // A character controller's capsule: upright whatever its object's rotation.
    bool upright = false;
    // Equal to the world's move count while the moving controller overlaps this one.
    std::uint64_t crowd_mark = 0;
    Vec3 offset;            // the scaled centre, in the object's axes
    std::size_t slot = 0;   // in the registered list, while in the world
    std::size_t owner = 0;  // in the list of every collider's proxy
};

struct BodyProxy {
    Rigidbody* body = nullptr;
    SceneObject* object = nullptr;
    const Transform* transform = nullptr;
    Entry entry;
    btCompoundShape compound{false, 0};
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderProxy*> parts;
    std::uint64_t synced_count = 0;
    bool kinematic = false;
    // The velocity the last step began with: contacts report how fast the bodies closed in,
    // not how the solver left them.
    btVector3 approach_velocity{0, 0, 0};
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

// Bullet's pair cache finds the pairs of an object that leaves by walking every pair, so a
// burst of removals (a crowd dying) costs pairs times removals. This one keeps each proxy's
// partners, so that leaving touches only the object's own pairs.
struct TrackingPairCache : btHashedOverlappingPairCache {
    static std::vector<btBroadphaseProxy*>* partners(btBroadphaseProxy* proxy) {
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

// Which pairs of Bullet objects are worth a narrow-phase test; see the header for the rules of
// collider pairs. Bodies collide with each other and with the non-trigger colliders that are
// not parts of a body (parts report events; their body does the colliding).
inline bool wants_pair(const Entry& a, const Entry& b) {
    if (a.body && b.body) {
        return true;
    }
    if (a.body || b.body) {
        const BodyProxy& body = a.body ? *a.body : *b.body;
        const ColliderProxy& c = a.body ? *b.collider : *a.collider;
        return !c.body && !c.trigger && c.object != body.object;
    }
    const ColliderProxy& x = *a.collider;
    const ColliderProxy& y = *b.collider;
    if (x.object == y.object || (x.body && x.body == y.body)) {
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
    int count = 0;
    std::uint32_t contacts = 0;  // a solid pair's points, in the step's contact sets

    void set(ColliderProxy* x, ColliderProxy* y) {
        const bool swap = y->collider->serial() < x->collider->serial();
        a = swap ? y : x;
        b = swap ? x : y;
        serial_a = a->collider->serial();
        serial_b = b->collider->serial();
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

inline bool sphere_touches_collider(const ColliderProxy& sphere, const ColliderProxy& other) {
    const btVector3 centre = sphere.bt.getWorldTransform().getOrigin();
    const btVector3 local = other.bt.getWorldTransform().invXform(centre);
    return sphere_touches(other, local, sphere.radius + touch_tolerance);
}

struct PairEvent {
    Phase phase;
    bool from_current;
    std::size_t index;
};

// Pairs of trigger spheres and colliders skip the narrow phase: the near callback tests them
// itself and lists those that touch.
struct SensingDispatcher : btCollisionDispatcher {
    std::vector<std::pair<ColliderProxy*, ColliderProxy*>> sensed;

    explicit SensingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&SensingDispatcher::near_pair);
    }

    static void near_pair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
        const Entry* e0 = entry_of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Entry* e1 = entry_of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (e0 && e1 && e0->collider && e1->collider) {
            ColliderProxy* a = e0->collider;
            ColliderProxy* b = e1->collider;
            const bool a_senses = sensed_by_sphere(*a, *b);
            if (a_senses || sensed_by_sphere(*b, *a)) {
                const bool touching =
                    a_senses ? sphere_touches_collider(*a, *b) : sphere_touches_collider(*b, *a);
                if (touching) {
                    static_cast<SensingDispatcher&>(dispatcher).sensed.emplace_back(a, b);
                }
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    SensingDispatcher dispatcher{&config};
    TrackingPairCache pair_cache;
    btDbvtBroadphase broadphase{&pair_cache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<ColliderProxy*> registered;
    std::vector<std::unique_ptr<ColliderProxy>> graveyard;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;

    std::vector<TouchingPair> touching;
    std::vector<TouchingPair> found;
    std::vector<ContactSet> contact_sets;
    std::vector<PairEvent> events;
    bool delivering = false;
    // Character moves made so far (marks the crowd of each) and the directions out of the
    // crowd of the move under way.
    std::uint64_t moves = 0;
    std::vector<btVector3> crowd_away;

    Impl();

    // ---- colliders ------------------------------------------------------------------------

    static void build_shape(ColliderProxy& p);
    static void build_capsule(ColliderProxy& p, Vec3 scale);
    static void build_mesh(ColliderProxy& p);

    // The collider's own pose: the object's position and rotation, moved by the scaled centre.
    // A character controller stays upright whatever its object's rotation.
    static btTransform pose_of(const ColliderProxy& p);

    void sync(ColliderProxy& p);
    void sync_colliders();
    void insert(ColliderProxy& p);
    void extract(ColliderProxy& p);

    // Pairs depend on the trigger flag and body membership: leave and re-enter the broad phase
    // so that they are worked out anew.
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

    // Touching pairs whose collider was destroyed end without an event.
    void drop_dead_pairs();

    void list_events();
    static Vec3 velocity_of(const ColliderProxy& p);

    // The collision as the receiver (a when for_a) sees it.
    static Collision collision_for(const TouchingPair& pair, bool for_a, const ContactSet* points);

    static void call(Component& c, Phase phase, const TouchingPair& pair, bool for_a,
                     const Collision* collision);
    static const char* hook_name(Phase phase, bool trigger);

    // Hands the event to every running component of one side's object, checking again before
    // each call that the object is still there and active and the other collider still exists.
    // points: the pair's contact points, for an enter or stay of solids.
    static void deliver_side(Phase phase, const TouchingPair& pair, bool for_a,
                             const ContactSet* points);

    void deliver_events();
    void bury_dead();

    // ---- queries --------------------------------------------------------------------------

    static bool queryable(const Entry* e, LayerMask mask, bool triggers);

    // How far a ray from origin can go and still meet something.
    float reach_from(Vec3 origin);
};

}  // namespace engine
