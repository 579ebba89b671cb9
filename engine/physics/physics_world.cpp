#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/guard.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// Pairs count as touching while their closest points are nearer than this; it keeps bodies
// resting on the ground (which hover about zero) from flickering between enter and exit.
constexpr float touch_tolerance = 0.01f;
// A character controller stops this far short of what it runs into.
constexpr float skin_width = 0.01f;
constexpr int max_slides = 4;
// Contact normals steeper than this count as ground (below) or ceiling (above).
constexpr float floor_normal_y = 0.7f;

btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion to_bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vec3 abs_vec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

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

namespace {

Entry* entry_of(const btCollisionObject* o) {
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

bool dynamic_part(const ColliderProxy& c) {
    return c.body && !c.body->kinematic;
}

// Which pairs of Bullet objects are worth a narrow-phase test; see the header for the rules of
// collider pairs. Bodies collide with each other and with the non-trigger colliders that are
// not parts of a body (parts report events; their body does the colliding).
bool wants_pair(const Entry& a, const Entry& b) {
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
bool sensed_by_sphere(const ColliderProxy& x, const ColliderProxy& y) {
    return x.trigger && x.kind == ColliderShape::sphere && !x.shape_dirty && !y.shape_dirty;
}

bool sphere_touches_collider(const ColliderProxy& sphere, const ColliderProxy& other) {
    const btVector3 centre = sphere.bt.getWorldTransform().getOrigin();
    const btVector3 local = other.bt.getWorldTransform().invXform(centre);
    return sphere_touches(other, local, sphere.radius + touch_tolerance);
}

struct PairEvent {
    Phase phase;
    bool from_current;
    std::size_t index;
};

}  // namespace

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

    Impl() {
        // Room for a battle's touching pairs, so that the lists rarely grow while it runs.
        constexpr std::size_t room = 512;
        touching.reserve(room);
        found.reserve(room);
        contact_sets.reserve(room);
        events.reserve(room * 2);
        dispatcher.sensed.reserve(room);
        crowd_away.reserve(room);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setForceUpdateAllAabbs(false);
    }

    // ---- colliders ------------------------------------------------------------------------

    static void build_shape(ColliderProxy& p) {
        const Collider& c = *p.collider;
        Vec3 scale = abs_vec(p.transform->lossy_scale());
        p.synced_scale = scale;
        p.kind = c.shape();
        p.offset = Vec3::scale(c.centre(), p.transform->lossy_scale());
        p.mesh.reset();
        switch (p.kind) {
            case ColliderShape::box: {
                Vec3 h = Vec3::scale(static_cast<const BoxCollider&>(c).size(), scale) * 0.5f;
                p.half_extents = to_bt(h);
                p.shape = std::make_unique<btBoxShape>(p.half_extents);
                break;
            }
            case ColliderShape::sphere:
                p.radius = static_cast<const SphereCollider&>(c).radius() *
                           std::max({scale.x, scale.y, scale.z});
                p.shape = std::make_unique<btSphereShape>(p.radius);
                break;
            case ColliderShape::capsule:
                build_capsule(p, scale);
                break;
            case ColliderShape::mesh:
                build_mesh(p);
                break;
        }
        p.shape_dirty = false;
    }

    static void build_capsule(ColliderProxy& p, Vec3 scale) {
        float radius, height;
        if (auto* cc = dynamic_cast<const CharacterController*>(p.collider)) {
            p.axis = 1;
            p.upright = true;
            radius = cc->radius() * std::max(scale.x, scale.z);
            height = cc->height() * scale.y;
        } else {
            auto& cap = static_cast<const CapsuleCollider&>(*p.collider);
            p.axis = static_cast<int>(cap.axis());
            float across = std::max(scale[(p.axis + 1) % 3], scale[(p.axis + 2) % 3]);
            radius = cap.radius() * across;
            height = cap.height() * scale[p.axis];
        }
        p.radius = radius;
        p.half_segment = std::max(height * 0.5f - radius, 0.0f);
        float core = p.half_segment * 2.0f;
        if (p.axis == 0) {
            p.shape = std::make_unique<btCapsuleShapeX>(radius, core);
        } else if (p.axis == 2) {
            p.shape = std::make_unique<btCapsuleShapeZ>(radius, core);
        } else {
            p.shape = std::make_unique<btCapsuleShape>(radius, core);
        }
    }

    static void build_mesh(ColliderProxy& p) {
        auto& m = static_cast<const MeshCollider&>(*p.collider);
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        if (idx.empty()) {
            p.shape = std::make_unique<btCompoundShape>();
            return;
        }
        Vec3 signed_scale = p.transform->lossy_scale();
        p.mesh = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            p.mesh->addTriangle(to_bt(Vec3::scale(v[idx[i]], signed_scale)),
                                to_bt(Vec3::scale(v[idx[i + 1]], signed_scale)),
                                to_bt(Vec3::scale(v[idx[i + 2]], signed_scale)));
        }
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
    }

    // The collider's own pose: the object's position and rotation, moved by the scaled centre.
    // A character controller stays upright whatever its object's rotation.
    static btTransform pose_of(const ColliderProxy& p) {
        Quat rotation = p.transform->rotation();
        Vec3 position = p.transform->position() + rotation * p.offset;
        return btTransform(p.upright ? btQuaternion::getIdentity() : to_bt(rotation),
                           to_bt(position));
    }

    void sync(ColliderProxy& p) {
        p.synced_count = p.transform->change_count();
        if (p.shape_dirty || !(abs_vec(p.transform->lossy_scale()) == p.synced_scale)) {
            build_shape(p);
            p.bt.setCollisionShape(p.shape.get());
            if (p.in_world) {
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                    p.bt.getBroadphaseHandle(), &dispatcher);
            }
            if (p.part) {
                rebuild_body(*p.body);
            }
        }
        p.offset = Vec3::scale(p.collider->centre(), p.transform->lossy_scale());
        p.bt.setWorldTransform(pose_of(p));
        if (p.in_world) {
            dynamics.updateSingleAabb(&p.bt);
        }
    }

    void sync_colliders() {
        for (ColliderProxy* p : registered) {
            if (p->shape_dirty || p->transform->change_count() != p->synced_count) {
                sync(*p);
            }
        }
    }

    void insert(ColliderProxy& p) {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (p.trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        p.bt.setCollisionFlags(flags);
        dynamics.addCollisionObject(&p.bt, btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
        p.in_world = true;
    }

    void extract(ColliderProxy& p) {
        dynamics.removeCollisionObject(&p.bt);
        p.in_world = false;
    }

    // Pairs depend on the trigger flag and body membership: leave and re-enter the broad phase
    // so that they are worked out anew.
    void refresh(ColliderProxy& p) {
        if (p.in_world) {
            extract(p);
            insert(p);
            dynamics.updateSingleAabb(&p.bt);
        }
    }

    static bool body_part_kind(const ColliderProxy& p) {
        return !p.trigger && p.kind != ColliderShape::mesh && !p.upright;
    }

    // Attaches the collider to its object's body (and makes it a part of the body's shape when
    // it can be one), or detaches it, as its state now says.
    void update_membership(ColliderProxy& p) {
        BodyProxy* want = nullptr;
        if (p.in_world && !p.dead) {
            want = find_body(p.object->get_component<Rigidbody>());
        }
        bool want_part = want && body_part_kind(p);
        if (want == p.body && want_part == p.part) {
            return;
        }
        BodyProxy* old = p.body;
        bool was_part = p.part;
        p.body = want;
        p.part = want_part;
        if (old && was_part) {
            std::erase(old->parts, &p);
            rebuild_body(*old);
        }
        if (want_part) {
            want->parts.push_back(&p);
            rebuild_body(*want);
        }
        refresh(p);
    }

    // ---- bodies ---------------------------------------------------------------------------

    void rebuild_body(BodyProxy& b) {
        while (b.compound.getNumChildShapes() > 0) {
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        }
        for (ColliderProxy* part : b.parts) {
            if (part->shape_dirty) {
                build_shape(*part);
                part->bt.setCollisionShape(part->shape.get());
            }
            b.compound.addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(part->offset)),
                                     part->shape.get());
        }
        bool was_in = b.rigid->isInWorld();
        if (was_in) {
            dynamics.removeRigidBody(b.rigid.get());
        }
        const Rigidbody& rb = *b.body;
        b.kinematic = rb.is_kinematic();
        float mass = b.kinematic ? 0.0f : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            if (b.compound.getNumChildShapes() > 0) {
                b.compound.calculateLocalInertia(mass, inertia);
            } else {
                // A body without a shape turns like a small solid ball.
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            }
        }
        b.rigid->setMassProps(mass, inertia);
        int flags = b.rigid->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        b.rigid->setCollisionFlags(flags);
        b.rigid->setFlags(rb.use_gravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        if (b.kinematic) {
            b.rigid->setLinearVelocity(btVector3(0, 0, 0));
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.rigid->updateInertiaTensor();
        dynamics.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
        if (!rb.use_gravity()) {
            b.rigid->setGravity(btVector3(0, 0, 0));
        }
        b.rigid->forceActivationState(DISABLE_DEACTIVATION);
        for (ColliderProxy* part : b.parts) {
            refresh(*part);
        }
    }

    static btTransform body_pose(const BodyProxy& b) {
        return btTransform(to_bt(b.transform->rotation()), to_bt(b.transform->position()));
    }

    // Bodies whose transform was set since the last step go where it says.
    void sync_bodies() {
        for (auto& b : bodies) {
            if (b->transform->change_count() == b->synced_count) {
                continue;
            }
            b->synced_count = b->transform->change_count();
            if (b->kinematic) {
                // The step works out the velocity from the previous pose.
                b->rigid->setWorldTransform(body_pose(*b));
            } else {
                b->rigid->setCenterOfMassTransform(body_pose(*b));
            }
        }
    }

    void note_approach_velocities() {
        for (auto& b : bodies) {
            b->approach_velocity = b->rigid->getLinearVelocity();
        }
    }

    void write_back_bodies() {
        for (auto& b : bodies) {
            if (b->kinematic) {
                continue;
            }
            const btTransform& t = b->rigid->getWorldTransform();
            Transform& tr = b->object->transform();
            tr.set_position_and_rotation(from_bt(t.getOrigin()), from_bt(t.getRotation()));
            b->synced_count = tr.change_count();
        }
    }

    BodyProxy* find_body(const Rigidbody* rb) const {
        for (const auto& b : bodies) {
            if (b->body == rb) {
                return b.get();
            }
        }
        return nullptr;
    }

    // ---- joints ---------------------------------------------------------------------------

    static void set_limits(btGeneric6DofConstraint& c, const ConfigurableJoint& j) {
        btVector3 lin_lo, lin_hi, ang_lo, ang_hi;
        float lin_limit = j.linear_limit();
        const JointMotion linear[3] = {j.x_motion(), j.y_motion(), j.z_motion()};
        const JointMotion angular[3] = {j.angular_x_motion(), j.angular_y_motion(),
                                        j.angular_z_motion()};
        for (int i = 0; i < 3; ++i) {
            switch (linear[i]) {
                case JointMotion::locked:
                    lin_lo[i] = 0.0f, lin_hi[i] = 0.0f;
                    break;
                case JointMotion::limited:
                    lin_lo[i] = -lin_limit, lin_hi[i] = lin_limit;
                    break;
                case JointMotion::free:
                    lin_lo[i] = 1.0f, lin_hi[i] = -1.0f;
                    break;
            }
        }
        const float lo[3] = {j.low_angular_x_limit(), -j.angular_y_limit(), -j.angular_z_limit()};
        const float hi[3] = {j.high_angular_x_limit(), j.angular_y_limit(), j.angular_z_limit()};
        for (int i = 0; i < 3; ++i) {
            switch (angular[i]) {
                case JointMotion::locked:
                    ang_lo[i] = 0.0f, ang_hi[i] = 0.0f;
                    break;
                case JointMotion::limited:
                    ang_lo[i] = btRadians(lo[i]), ang_hi[i] = btRadians(hi[i]);
                    break;
                case JointMotion::free:
                    ang_lo[i] = 1.0f, ang_hi[i] = -1.0f;
                    break;
            }
        }
        c.setLinearLowerLimit(lin_lo);
        c.setLinearUpperLimit(lin_hi);
        c.setAngularLowerLimit(ang_lo);
        c.setAngularUpperLimit(ang_hi);
    }

    void connect_pending_joints() {
        for (auto& jp : joints) {
            if (jp->constraint) {
                continue;
            }
            const ConfigurableJoint& j = *jp->joint;
            jp->own = find_body(j.object().get_component<Rigidbody>());
            Rigidbody* connected = j.connected_body();
            jp->other = connected ? find_body(connected) : nullptr;
            if (!jp->own || (connected && !jp->other) || jp->own == jp->other) {
                continue;
            }
            btRigidBody& own = *jp->own->rigid;
            btTransform frame_own = btTransform::getIdentity();
            if (jp->other) {
                btRigidBody& other = *jp->other->rigid;
                btTransform frame_other =
                    other.getWorldTransform().inverse() * own.getWorldTransform();
                jp->constraint = std::make_unique<btGeneric6DofConstraint>(other, own, frame_other,
                                                                           frame_own, true);
            } else {
                jp->constraint = std::make_unique<btGeneric6DofConstraint>(own, frame_own, true);
            }
            set_limits(*jp->constraint, j);
            dynamics.addConstraint(jp->constraint.get(), true);
        }
    }

    void disconnect(JointProxy& jp) {
        if (jp.constraint) {
            dynamics.removeConstraint(jp.constraint.get());
            jp.constraint.reset();
        }
    }

    void disconnect_joints_of(const BodyProxy& b) {
        for (auto& jp : joints) {
            if (jp->constraint && (jp->own == &b || jp->other == &b)) {
                disconnect(*jp);
            }
        }
    }

    // ---- events ---------------------------------------------------------------------------

    void collect_touching() {
        found.clear();
        contact_sets.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Entry* e0 = entry_of(m->getBody0());
            const Entry* e1 = entry_of(m->getBody1());
            if (!e0 || !e1 || !e0->collider || !e1->collider) {
                continue;
            }
            TouchingPair pair;
            pair.set(e0->collider, e1->collider);
            const bool swap = pair.a != e0->collider;
            pair.trigger = pair.a->trigger || pair.b->trigger;
            pair.contacts = static_cast<std::uint32_t>(contact_sets.size());
            ContactSet& set = contact_sets.emplace_back();
            for (int k = 0; k < m->getNumContacts() && pair.count < Collision::max_contacts; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() >= touch_tolerance) {
                    continue;
                }
                int n = pair.count++;
                // Bullet's normal points from body 1 towards body 0.
                set.on_a[n] = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
                set.on_b[n] = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
                set.normal[n] = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                set.separation[n] = pt.getDistance();
            }
            if (pair.count > 0) {
                found.push_back(pair);
            } else {
                contact_sets.pop_back();
            }
        }
        for (auto [x, y] : dispatcher.sensed) {
            TouchingPair pair;
            pair.set(x, y);
            pair.trigger = true;
            pair.count = 1;
            found.push_back(pair);
        }
        dispatcher.sensed.clear();
        std::sort(found.begin(), found.end());
        found.erase(
            std::unique(found.begin(), found.end(),
                        [](const TouchingPair& x, const TouchingPair& y) { return x.same(y); }),
            found.end());
    }

    // Touching pairs whose collider was destroyed end without an event.
    void drop_dead_pairs() {
        std::erase_if(touching, [](const TouchingPair& p) { return p.a->dead || p.b->dead; });
    }

    void list_events() {
        events.clear();
        std::size_t i = 0, k = 0;
        while (i < touching.size() || k < found.size()) {
            if (k == found.size() || (i < touching.size() && touching[i] < found[k])) {
                events.push_back({Phase::exit, false, i++});
            } else if (i == touching.size() || found[k] < touching[i]) {
                events.push_back({Phase::enter, true, k++});
            } else {
                events.push_back({Phase::stay, true, k++});
                ++i;
            }
        }
    }

    static Vec3 velocity_of(const ColliderProxy& p) {
        return p.body ? from_bt(p.body->approach_velocity) : Vec3::zero();
    }

    // The collision as the receiver (a when for_a) sees it.
    static Collision collision_for(const TouchingPair& pair, bool for_a, const ContactSet* points) {
        const ColliderProxy& self = for_a ? *pair.a : *pair.b;
        const ColliderProxy& other = for_a ? *pair.b : *pair.a;
        Collision c;
        c.collider = other.collider;
        c.object = other.object;
        c.rigidbody = other.body ? other.body->body : nullptr;
        c.relative_velocity = velocity_of(other) - velocity_of(self);
        if (points) {
            c.contact_count = pair.count;
            for (int n = 0; n < pair.count; ++n) {
                c.contacts[n].point = from_bt(for_a ? points->on_b[n] : points->on_a[n]);
                c.contacts[n].normal = from_bt(for_a ? points->normal[n] : -points->normal[n]);
                c.contacts[n].separation = points->separation[n];
            }
        }
        return c;
    }

    static void call(Component& c, Phase phase, const TouchingPair& pair, bool for_a,
                     const Collision* collision) {
        Collider& other = for_a ? *pair.b->collider : *pair.a->collider;
        switch (phase) {
            case Phase::enter:
                collision ? c.on_collision_enter(*collision) : c.on_trigger_enter(other);
                break;
            case Phase::stay:
                collision ? c.on_collision_stay(*collision) : c.on_trigger_stay(other);
                break;
            case Phase::exit:
                collision ? c.on_collision_exit(*collision) : c.on_trigger_exit(other);
                break;
        }
    }

    static const char* hook_name(Phase phase, bool trigger) {
        switch (phase) {
            case Phase::enter:
                return trigger ? "on_trigger_enter" : "on_collision_enter";
            case Phase::stay:
                return trigger ? "on_trigger_stay" : "on_collision_stay";
            default:
                return trigger ? "on_trigger_exit" : "on_collision_exit";
        }
    }

    // Hands the event to every running component of one side's object, checking again before
    // each call that the object is still there and active and the other collider still exists.
    // points: the pair's contact points, for an enter or stay of solids.
    static void deliver_side(Phase phase, const TouchingPair& pair, bool for_a,
                             const ContactSet* points) {
        const ColliderProxy& self = for_a ? *pair.a : *pair.b;
        const ColliderProxy& other = for_a ? *pair.b : *pair.a;
        Ref<SceneObject> target(self.object);
        Collision collision;
        if (!pair.trigger) {
            collision = collision_for(pair, for_a, points);
        }
        for (std::size_t i = 0; target && i < target->components().size(); ++i) {
            if (self.dead || other.dead || !target->active_in_hierarchy() ||
                target->is_destroying()) {
                return;
            }
            Component& c = *target->components()[i];
            if (!c.is_active_and_enabled()) {
                continue;
            }
            guarded(
                [&] {
                    return std::string(c.type_name()) + "." + hook_name(phase, pair.trigger) +
                           " on " + c.object().name();
                },
                [&] { call(c, phase, pair, for_a, pair.trigger ? nullptr : &collision); });
        }
    }

    void deliver_events() {
        delivering = true;
        for (const PairEvent& e : events) {
            TouchingPair& pair = e.from_current ? found[e.index] : touching[e.index];
            if (pair.a->dead || pair.b->dead) {
                pair.dropped = true;
                continue;
            }
            if (e.phase != Phase::exit && (!pair.a->in_world || !pair.b->in_world)) {
                // The enter never reached anyone, so no exit will follow it either.
                pair.dropped = e.phase == Phase::enter;
                continue;
            }
            const ContactSet* points =
                pair.trigger || e.phase == Phase::exit ? nullptr : &contact_sets[pair.contacts];
            deliver_side(e.phase, pair, true, points);
            deliver_side(e.phase, pair, false, points);
        }
        delivering = false;
        std::erase_if(found,
                      [](const TouchingPair& p) { return p.dropped || p.a->dead || p.b->dead; });
        touching.swap(found);
    }

    void bury_dead() {
        if (!delivering) {
            graveyard.clear();
        }
    }

    // ---- queries --------------------------------------------------------------------------

    static bool queryable(const Entry* e, LayerMask mask, bool triggers) {
        if (!e || !e->collider) {
            return false;
        }
        const ColliderProxy& p = *e->collider;
        return p.in_world && (layer_bit(p.object->layer()) & mask) != 0 && (triggers || !p.trigger);
    }

    // How far a ray from origin can go and still meet something.
    float reach_from(Vec3 origin) {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        btVector3 o = to_bt(origin);
        btVector3 far(std::max(std::fabs(lo.x() - o.x()), std::fabs(hi.x() - o.x())),
                      std::max(std::fabs(lo.y() - o.y()), std::fabs(hi.y() - o.y())),
                      std::max(std::fabs(lo.z() - o.z()), std::fabs(hi.z() - o.z())));
        return far.length() + 1.0f;
    }
};

// ---- ray casts and overlaps -----------------------------------------------------------------

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers;
    bool all;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::queryable(
            entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world_normal) override {
        const ColliderProxy& p = *entry_of(r.m_collisionObject)->collider;
        btVector3 n =
            world_normal ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0.0f) {
            n.normalize();
        }
        RaycastHit hit{p.collider, p.object, from_bt(from.lerp(to, r.m_hitFraction)), from_bt(n),
                       r.m_hitFraction * length};
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            if (hits->empty()) {
                hits->push_back(hit);
            } else {
                hits->front() = hit;
            }
            return r.m_hitFraction;
        }
        // A mesh reports each triangle it crosses: keep the collider's nearest.
        for (RaycastHit& h : *hits) {
            if (h.collider == hit.collider) {
                if (hit.distance < h.distance) {
                    h = hit;
                }
                return m_closestHitFraction;
            }
        }
        hits->push_back(hit);
        return m_closestHitFraction;
    }
};

// The point of triangle (a, b, c) nearest to p.
btVector3 closest_on_triangle(const btVector3& p, const btVector3& a, const btVector3& b,
                              const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct TriangleProbe : btTriangleCallback {
    btVector3 centre;
    float radius2;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (!hit && (closest_on_triangle(centre, t[0], t[1], t[2]) - centre).length2() <= radius2) {
            hit = true;
        }
    }
};

// Whether a sphere (centre in the collider's own frame) touches the collider's shape.
bool sphere_touches(const ColliderProxy& p, const btVector3& q, float r) {
    switch (p.kind) {
        case ColliderShape::box: {
            const btVector3& h = p.half_extents;
            btVector3 c(std::clamp(q.x(), -h.x(), h.x()), std::clamp(q.y(), -h.y(), h.y()),
                        std::clamp(q.z(), -h.z(), h.z()));
            return (q - c).length2() <= r * r;
        }
        case ColliderShape::sphere:
            return q.length2() <= (r + p.radius) * (r + p.radius);
        case ColliderShape::capsule: {
            btVector3 c(0, 0, 0);
            c[p.axis] = std::clamp(q[p.axis], -p.half_segment, p.half_segment);
            return (q - c).length2() <= (r + p.radius) * (r + p.radius);
        }
        case ColliderShape::mesh: {
            auto* mesh = dynamic_cast<const btBvhTriangleMeshShape*>(p.shape.get());
            if (!mesh) {
                return false;
            }
            TriangleProbe probe;
            probe.centre = q;
            probe.radius2 = r * r;
            btVector3 ext(r, r, r);
            mesh->processAllTriangles(&probe, q - ext, q + ext);
            return probe.hit;
        }
    }
    return false;
}

struct OverlapCollector : btBroadphaseAabbCallback {
    LayerMask mask;
    btVector3 centre;
    float radius;
    std::vector<Collider*>* out;

    bool process(const btBroadphaseProxy* proxy) override {
        const Entry* e = entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!PhysicsWorld::Impl::queryable(e, mask, true)) {
            return true;
        }
        const ColliderProxy& p = *e->collider;
        btVector3 local = p.bt.getWorldTransform().invXform(centre);
        if (sphere_touches(p, local, radius)) {
            out->push_back(p.collider);
        }
        return true;
    }
};

// What blocks a character controller's sweep: solid colliders of other objects.
bool blocks(const Entry* e, const SceneObject* self) {
    return e && e->collider && e->collider->in_world && !e->collider->trigger &&
           e->collider->object != self;
}

// The other controllers that a controller's capsule already overlaps (a crowd, or two spawned
// on one spot), each with the level direction from it towards the moving one. A sweep that
// starts inside a shape can only be answered by the penetration solver, and slowly; instead
// these are left out of the sweep and the motion loses only its part that would go deeper.
struct CrowdCollector : btBroadphaseAabbCallback {
    const ColliderProxy* self = nullptr;
    btVector3 centre;
    std::uint64_t mark = 0;
    std::vector<btVector3>* away = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        const Entry* e = entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!blocks(e, self->object) || !e->collider->upright) {
            return true;
        }
        ColliderProxy& other = *e->collider;
        const btVector3 at = other.bt.getWorldTransform().getOrigin();
        btVector3 level = centre - at;
        level.setY(0.0f);
        const float gap = std::max(
            std::fabs(centre.y() - at.y()) - self->half_segment - other.half_segment, 0.0f);
        const float reach = self->radius + other.radius;
        if (level.length2() + gap * gap >= reach * reach) {
            return true;
        }
        other.crowd_mark = mark;
        if (level.length2() > 1e-8f) {
            away->push_back(level.normalized());
        }
        return true;
    }
};

struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    const SceneObject* self;
    std::uint64_t crowd;
    SweepCollector(const btVector3& from, const btVector3& to, const SceneObject* s,
                   std::uint64_t c)
        : ClosestConvexResultCallback(from, to), self(s), crowd(c) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return blocks(e, self) && e->collider->crowd_mark != crowd;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_impl->dynamics.setGravity(to_bt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    Impl& im = *m_impl;
    for (auto& jp : im.joints) {
        im.disconnect(*jp);
        jp->joint->m_physics = nullptr;
        jp->joint->m_proxy = nullptr;
    }
    for (auto& b : im.bodies) {
        im.dynamics.removeRigidBody(b->rigid.get());
        b->body->m_physics = nullptr;
        b->body->m_proxy = nullptr;
    }
    for (auto& p : im.colliders) {
        if (p->in_world) {
            im.extract(*p);
        }
        p->collider->m_physics = nullptr;
        p->collider->m_proxy = nullptr;
    }
}

void PhysicsWorld::set_gravity(Vec3 gravity) {
    m_gravity = gravity;
    m_impl->dynamics.setGravity(to_bt(gravity));
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                LayerMask mask, bool hit_triggers) {
    std::vector<RaycastHit> hits;
    cast_ray(origin, direction, max_distance, mask, hit_triggers, false, hits);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  LayerMask mask, bool hit_triggers) {
    std::vector<RaycastHit> hits;
    raycast_all(origin, direction, max_distance, mask, hit_triggers, hits);
    return hits;
}

void PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                               bool hit_triggers, std::vector<RaycastHit>& hits) {
    cast_ray(origin, direction, max_distance, mask, hit_triggers, true, hits);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->serial() < b.collider->serial();
    });
}

void PhysicsWorld::cast_ray(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                            bool hit_triggers, bool all, std::vector<RaycastHit>& hits) {
    hits.clear();
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(max_distance > 0.0f)) {
        return;
    }
    m_impl->sync_colliders();
    float length = std::min(max_distance, m_impl->reach_from(origin));
    RayCollector rc;
    rc.mask = mask;
    rc.triggers = hit_triggers;
    rc.all = all;
    rc.length = length;
    rc.from = to_bt(origin);
    rc.to = to_bt(origin + dir * length);
    rc.hits = &hits;
    rc.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_impl->dynamics.rayTest(rc.from, rc.to, rc);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 centre, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    overlap_sphere(centre, radius, mask, out);
    return out;
}

void PhysicsWorld::overlap_sphere(Vec3 centre, float radius, LayerMask mask,
                                  std::vector<Collider*>& found) {
    found.clear();
    if (!(radius >= 0.0f)) {
        return;
    }
    m_impl->sync_colliders();
    OverlapCollector oc;
    oc.mask = mask;
    oc.centre = to_bt(centre);
    oc.radius = radius;
    oc.out = &found;
    btVector3 ext(radius, radius, radius);
    m_impl->broadphase.aabbTest(oc.centre - ext, oc.centre + ext, oc);
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
}

void PhysicsWorld::fixed_step(float dt) {
    Impl& im = *m_impl;
    im.sync_colliders();
    im.sync_bodies();
    im.connect_pending_joints();
    im.note_approach_velocities();
    im.dispatcher.sensed.clear();
    if (dt > 0.0f) {
        im.dynamics.stepSimulation(dt, 0, dt);
    } else {
        im.dynamics.performDiscreteCollisionDetection();
    }
    im.write_back_bodies();
    im.drop_dead_pairs();
    im.collect_touching();
    im.list_events();
    im.deliver_events();
    im.bury_dead();
}

// ---- colliders ------------------------------------------------------------------------------

void PhysicsWorld::add_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p) {
        auto owned = std::make_unique<ColliderProxy>();
        p = owned.get();
        p->collider = &collider;
        p->object = &collider.object();
        p->transform = &collider.transform();
        p->entry.collider = p;
        p->entry.partners.reserve(16);
        p->bt.setUserPointer(&p->entry);
        p->owner = im.colliders.size();
        im.colliders.push_back(std::move(owned));
        collider.m_proxy = p;
    }
    if (p->in_world) {
        return;
    }
    p->trigger = collider.is_trigger();
    p->kind = collider.shape();
    p->shape_dirty = true;
    im.sync(*p);
    p->bt.forceActivationState(DISABLE_DEACTIVATION);
    im.insert(*p);
    im.dynamics.updateSingleAabb(&p->bt);
    p->slot = im.registered.size();
    im.registered.push_back(p);
    im.update_membership(*p);
}

void PhysicsWorld::remove_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p || !p->in_world) {
        return;
    }
    im.extract(*p);
    im.update_membership(*p);
    ColliderProxy* last = im.registered.back();
    im.registered[p->slot] = last;
    last->slot = p->slot;
    im.registered.pop_back();
}

void PhysicsWorld::forget_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p) {
        return;
    }
    remove_collider(collider);
    p->dead = true;
    collider.m_proxy = nullptr;
    collider.m_physics = nullptr;
    // Swapped out in constant time, so that thousands of spawns and deaths stay linear.
    const std::size_t at = p->owner;
    im.graveyard.push_back(std::move(im.colliders[at]));
    if (at + 1 != im.colliders.size()) {
        im.colliders[at] = std::move(im.colliders.back());
        im.colliders[at]->owner = at;
    }
    im.colliders.pop_back();
}

void PhysicsWorld::collider_changed(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p) {
        return;
    }
    p->shape_dirty = true;
    if (p->trigger != collider.is_trigger()) {
        p->trigger = collider.is_trigger();
        im.refresh(*p);
        im.update_membership(*p);
    }
}

// ---- bodies ---------------------------------------------------------------------------------

void PhysicsWorld::add_body(Rigidbody& body) {
    Impl& im = *m_impl;
    if (body.m_proxy) {
        return;
    }
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.body = &body;
    b.object = &body.object();
    b.transform = &body.transform();
    b.entry.body = &b;
    b.entry.partners.reserve(16);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, &b.compound);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b.entry);
    b.rigid->setCenterOfMassTransform(Impl::body_pose(b));
    b.synced_count = b.transform->change_count();
    im.bodies.push_back(std::move(owned));
    body.m_proxy = &b;
    im.rebuild_body(b);
    b.rigid->setLinearVelocity(to_bt(body.m_velocity));
    b.rigid->setAngularVelocity(to_bt(body.m_angular_velocity));
    for (ColliderProxy* p : im.registered) {
        if (p->object == b.object) {
            im.update_membership(*p);
        }
    }
}

void PhysicsWorld::remove_body(Rigidbody& body) {
    Impl& im = *m_impl;
    BodyProxy* b = body.m_proxy;
    if (!b) {
        return;
    }
    body.m_velocity = from_bt(b->rigid->getLinearVelocity());
    body.m_angular_velocity = from_bt(b->rigid->getAngularVelocity());
    im.disconnect_joints_of(*b);
    body.m_proxy = nullptr;
    for (ColliderProxy* p : im.registered) {
        if (p->body == b) {
            p->body = nullptr;
            p->part = false;
            im.refresh(*p);
        }
    }
    im.dynamics.removeRigidBody(b->rigid.get());
    std::erase_if(im.bodies, [&](const auto& owned) { return owned.get() == b; });
}

void PhysicsWorld::body_changed(Rigidbody& body) {
    if (body.m_proxy) {
        m_impl->rebuild_body(*body.m_proxy);
    }
}

Vec3 PhysicsWorld::body_velocity(const Rigidbody& body) const {
    return from_bt(body.m_proxy->rigid->getLinearVelocity());
}

Vec3 PhysicsWorld::body_angular_velocity(const Rigidbody& body) const {
    return from_bt(body.m_proxy->rigid->getAngularVelocity());
}

void PhysicsWorld::set_body_velocity(Rigidbody& body, Vec3 velocity) {
    if (!body.m_proxy->kinematic) {
        body.m_proxy->rigid->setLinearVelocity(to_bt(velocity));
    }
}

void PhysicsWorld::set_body_angular_velocity(Rigidbody& body, Vec3 velocity) {
    if (!body.m_proxy->kinematic) {
        body.m_proxy->rigid->setAngularVelocity(to_bt(velocity));
    }
}

void PhysicsWorld::apply_force(Rigidbody& body, Vec3 force, ForceMode mode) {
    BodyProxy& b = *body.m_proxy;
    if (b.kinematic) {
        return;
    }
    btRigidBody& r = *b.rigid;
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::force:
            r.applyCentralForce(f);
            break;
        case ForceMode::acceleration:
            r.applyCentralForce(f * body.mass());
            break;
        case ForceMode::impulse:
            r.applyCentralImpulse(f);
            break;
        case ForceMode::velocity_change:
            r.setLinearVelocity(r.getLinearVelocity() + f);
            break;
    }
}

void PhysicsWorld::apply_torque(Rigidbody& body, Vec3 torque, ForceMode mode) {
    BodyProxy& b = *body.m_proxy;
    if (b.kinematic) {
        return;
    }
    btRigidBody& r = *b.rigid;
    btVector3 t = to_bt(torque);
    // Mass-free modes scale by the inertia, taken in the body's own axes.
    auto times_inertia = [&](const btVector3& v) {
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * v;
        btVector3 inv = r.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i) {
            local[i] = inv[i] > 0.0f ? local[i] / inv[i] : 0.0f;
        }
        return basis * local;
    };
    switch (mode) {
        case ForceMode::force:
            r.applyTorque(t);
            break;
        case ForceMode::acceleration:
            r.applyTorque(times_inertia(t));
            break;
        case ForceMode::impulse:
            r.applyTorqueImpulse(t);
            break;
        case ForceMode::velocity_change:
            r.setAngularVelocity(r.getAngularVelocity() + t);
            break;
    }
}

// ---- joints ---------------------------------------------------------------------------------

void PhysicsWorld::add_joint(ConfigurableJoint& joint) {
    if (joint.m_proxy) {
        return;
    }
    auto jp = std::make_unique<JointProxy>();
    jp->joint = &joint;
    joint.m_proxy = jp.get();
    m_impl->joints.push_back(std::move(jp));
}

void PhysicsWorld::remove_joint(ConfigurableJoint& joint) {
    JointProxy* jp = joint.m_proxy;
    if (!jp) {
        return;
    }
    m_impl->disconnect(*jp);
    joint.m_proxy = nullptr;
    std::erase_if(m_impl->joints, [&](const auto& owned) { return owned.get() == jp; });
}

// ---- character controller -------------------------------------------------------------------

CollisionFlags PhysicsWorld::move_character(CharacterController& controller, Vec3 motion) {
    Impl& im = *m_impl;
    ColliderProxy* p = controller.m_proxy;
    if (!p || !p->in_world) {
        return collided_none;
    }
    im.sync_colliders();
    auto* shape = static_cast<btConvexShape*>(p->shape.get());
    btTransform pose = p->bt.getWorldTransform();
    btVector3 start = pose.getOrigin();
    btVector3 pos = start;
    btVector3 remaining = to_bt(motion);
    unsigned flags = collided_none;
    CrowdCollector crowd;
    crowd.self = p;
    crowd.centre = start;
    crowd.mark = ++im.moves;
    crowd.away = &im.crowd_away;
    im.crowd_away.clear();
    btVector3 lo, hi;
    p->bt.getCollisionShape()->getAabb(pose, lo, hi);
    im.broadphase.aabbTest(lo, hi, crowd);
    for (const btVector3& away : im.crowd_away) {
        const float into = remaining.dot(away);
        if (into < 0.0f) {
            remaining -= away * into;
            flags |= collided_sides;
        }
    }
    for (int i = 0; i < max_slides && remaining.length2() > 1e-12f; ++i) {
        btVector3 target = pos + remaining;
        SweepCollector sweep(pos, target, p->object, crowd.mark);
        im.dynamics.convexSweepTest(shape, btTransform(pose.getBasis(), pos),
                                    btTransform(pose.getBasis(), target), sweep);
        if (!sweep.hasHit()) {
            pos = target;
            break;
        }
        float length = remaining.length();
        btVector3 dir = remaining / length;
        float travel = length * sweep.m_closestHitFraction;
        pos += dir * std::max(travel - skin_width, 0.0f);
        btVector3 n = sweep.m_hitNormalWorld.normalized();
        if (n.y() >= floor_normal_y) {
            flags |= collided_below;
        } else if (n.y() <= -floor_normal_y) {
            flags |= collided_above;
        } else {
            flags |= collided_sides;
        }
        btVector3 rest = dir * (length - travel);
        remaining = rest - n * rest.dot(n);
    }
    Transform& t = controller.transform();
    t.set_position(t.position() + from_bt(pos - start));
    im.sync(*p);
    return static_cast<CollisionFlags>(flags);
}

}  // namespace engine
