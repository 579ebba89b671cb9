#include <optional>

#include "engine/physics/physics_world_impl.h"

namespace engine {

bool PhysicsWorld::Impl::queryable(const Entry* e, LayerMask mask, bool triggers) {
    if (!e) {
        return false;
    }
    if (e->body) {
        // Its parts: solids of its own object, all in the world.
        return !e->body->parts.empty() && (layer_bit(e->body->object->layer()) & mask) != 0;
    }
    const ColliderProxy& p = *e->collider;
    return p.in_world && (triggers || !p.trigger) && (layer_bit(p.object->layer()) & mask) != 0;
}

float PhysicsWorld::Impl::reach_from(Vec3 origin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    btVector3 o = to_bt(origin);
    btVector3 far(std::max(std::fabs(lo.x() - o.x()), std::fabs(hi.x() - o.x())),
                  std::max(std::fabs(lo.y() - o.y()), std::fabs(hi.y() - o.y())),
                  std::max(std::fabs(lo.z() - o.z()), std::fabs(hi.z() - o.z())));
    return far.length() + 1.0f;
}

// ---- ray casts and overlaps -----------------------------------------------------------------

namespace {

float square(float x) {
    return x * x;
}

// A capsule's core: the segment from base along the unit axis over length.
struct Core {
    btVector3 base, axis;
    float length;
    float along(const btVector3& q) const { return (q - base).dot(axis); }
    btVector3 nearest(const btVector3& q) const {
        return base + axis * std::clamp(along(q), 0.0f, length);
    }
};

// Where, as a fraction of the ray from start along d, it enters the sphere at centre, if it
// does within [0, 1]. A ray that starts inside meets nothing here, where Bullet's cast would
// meet it at once if it headed for the centre.
std::optional<float> enters_sphere(const btVector3& start, const btVector3& d,
                                   const btVector3& centre, float radius) {
    const btVector3 f = start - centre;
    const float a = d.length2();
    const float b = f.dot(d);
    const float c = f.length2() - radius * radius;
    const float disc = b * b - a * c;
    if (c < 0.0f || a <= 0.0f || disc < 0.0f) {
        return std::nullopt;
    }
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) {
        return std::nullopt;
    }
    return t;
}

// Where, as a fraction of the ray from start along d, it enters the capsule around core, for
// a ray that starts outside it: first either through the side of the cylinder around the core,
// where the point lies along the core, or through one of the spheres at the core's ends.
std::optional<float> enters_capsule(const btVector3& start, const btVector3& d, const Core& core,
                                    float radius) {
    std::optional<float> first = enters_sphere(start, d, core.base, radius);
    const btVector3 top = core.base + core.axis * core.length;
    if (const auto t = enters_sphere(start, d, top, radius); t && (!first || *t < *first)) {
        first = t;
    }
    // Across the axis: the ray and its start as seen down the core.
    const btVector3 m = start - core.base;
    const btVector3 d_across = d - core.axis * d.dot(core.axis);
    const btVector3 m_across = m - core.axis * m.dot(core.axis);
    const float a = d_across.length2();
    const float b = m_across.dot(d_across);
    const float disc = b * b - a * (m_across.length2() - radius * radius);
    if (a > 0.0f && disc >= 0.0f) {
        const float t = (-b - std::sqrt(disc)) / a;
        const float s = core.along(start + d * t);
        if (t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= core.length && (!first || t < *first)) {
            first = t;
        }
    }
    return first;
}

// The point of the box of half extents inner around the origin nearest to q.
btVector3 nearest_in_box(const btVector3& inner, const btVector3& q) {
    return {std::clamp(q.x(), -inner.x(), inner.x()), std::clamp(q.y(), -inner.y(), inner.y()),
            std::clamp(q.z(), -inner.z(), inner.z())};
}

// Where, as a fraction of the ray from start along d (both in the box's axes), it enters the
// box of half extents inner around the origin grown by radius: the box Bullet's cast meets,
// whose edges and corners are rounded by its margin. For a ray that starts outside it.
std::optional<float> enters_rounded_box(const btVector3& start, const btVector3& d,
                                        const btVector3& inner, float radius) {
    // Into the box grown square first: where that lies over a face, the rounded box is met
    // there too.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float half = inner[i] + radius;
        if (d[i] == 0.0f) {
            if (std::fabs(start[i]) > half) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-half - start[i]) / d[i];
        float far = (half - start[i]) / d[i];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    const btVector3 p = start + d * enter;
    int beyond = 0;
    for (int i = 0; i < 3; ++i) {
        beyond += std::fabs(p[i]) > inner[i] ? 1 : 0;
    }
    if (beyond <= 1) {
        return enter;
    }
    // Over an edge or a corner: the ray may come in later, through the rounding, which is the
    // capsules around the twelve edges (their end spheres are the corners).
    std::optional<float> first;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        btVector3 dir(0, 0, 0);
        dir[axis] = 1.0f;
        for (const float su : {-1.0f, 1.0f}) {
            for (const float sv : {-1.0f, 1.0f}) {
                btVector3 base(0, 0, 0);
                base[axis] = -inner[axis];
                base[u] = su * inner[u];
                base[v] = sv * inner[v];
                const auto t =
                    enters_capsule(start, d, Core{base, dir, 2.0f * inner[axis]}, radius);
                if (t && (!first || *t < *first)) {
                    first = t;
                }
            }
        }
    }
    return first;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers;
    bool all;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!PhysicsWorld::Impl::queryable(e, mask, triggers)) {
            return false;
        }
        // A sphere, a capsule or a box is met here, exactly, rather than by Bullet's convex
        // cast: a crowd's reach spheres lie along most bullets' paths, its capsules take the
        // bullets, and the bullets pass through the defences' boxes. Its one hit is listed as
        // Bullet's would be.
        if (all && e->collider && !e->collider->shape_dirty) {
            switch (e->collider->kind) {
                case ColliderShape::sphere:
                    meet_sphere(*e->collider);
                    return false;
                case ColliderShape::capsule:
                    meet_capsule(*e->collider);
                    return false;
                case ColliderShape::box:
                    meet_box(*e->collider);
                    return false;
                case ColliderShape::mesh:
                    break;
            }
        }
        return true;
    }

    void meet_sphere(const ColliderProxy& p) const {
        const btVector3 centre = p.bt.getWorldTransform().getOrigin();
        if (const auto t = enters_sphere(from, to - from, centre, p.radius)) {
            list_hit(p, *t, centre);
        }
    }

    // Met as Bullet's convex cast meets it: a ray that passes within the cast's tolerance of
    // the surface hits it (where it comes that near), and one that starts inside hits it at
    // once if it heads for the core.
    void meet_capsule(const ColliderProxy& p) const {
        const btTransform pose = pose_in_world(p);
        const btVector3 axis = pose.getBasis().getColumn(p.axis);
        const Core core{pose.getOrigin() - axis * p.half_segment, axis, 2.0f * p.half_segment};
        const btVector3 nearest = core.nearest(from);
        const btVector3 out = from - nearest;
        if (out.length2() < square(p.radius + cast_touch)) {
            if (out.length2() > 0.0f && out.dot(to - from) < 0.0f) {
                list_hit(p, 0.0f, nearest);
            }
            return;
        }
        auto t = enters_capsule(from, to - from, core, p.radius);
        if (!t) {
            t = enters_capsule(from, to - from, core, p.radius + cast_touch);
        }
        if (t) {
            list_hit(p, *t, core.nearest(from + (to - from) * *t));
        }
    }

    // Bullet's box is the box within its margin grown by the margin, and is met as a capsule
    // is, the box within the margin standing for the core; the ray is followed in the box's
    // axes.
    void meet_box(const ColliderProxy& p) const {
        const auto& box = static_cast<const btBoxShape&>(*p.shape);
        const btVector3 inner = box.getHalfExtentsWithoutMargin();
        const float margin = box.getMargin();
        const btTransform pose = pose_in_world(p);
        const btVector3 start = pose.invXform(from);
        const btVector3 d = pose.getBasis().transpose() * (to - from);
        const btVector3 nearest = nearest_in_box(inner, start);
        const btVector3 out = start - nearest;
        if (out.length2() < square(margin + cast_touch)) {
            if (out.length2() > 0.0f && out.dot(d) < 0.0f) {
                list_hit(p, 0.0f, pose * nearest);
            }
            return;
        }
        auto t = enters_rounded_box(start, d, inner, margin);
        if (!t) {
            t = enters_rounded_box(start, d, inner, margin + cast_touch);
        }
        if (t) {
            list_hit(p, *t, pose * nearest_in_box(inner, start + d * *t));
        }
    }

    // The hit at fraction t of the ray, its normal pointing out of the shape's core at core.
    void list_hit(const ColliderProxy& p, float t, const btVector3& core) const {
        const btVector3 point = from + (to - from) * t;
        btVector3 n = point - core;
        if (n.length2() > 0.0f) {
            n.normalize();
        }
        hits->push_back({p.collider, p.object, from_bt(point), from_bt(n), t * length});
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world_normal) override {
        // A body's hit names its child (a part) as the shape's triangle.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* hit_part = collider_at(*entry_of(r.m_collisionObject), child);
        if (!hit_part) {
            return m_closestHitFraction;
        }
        const ColliderProxy& p = *hit_part;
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

}  // namespace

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

namespace {

struct OverlapCollector : btBroadphaseAabbCallback {
    LayerMask mask;
    bool triggers;
    btVector3 centre;
    float radius;
    std::vector<Collider*>* out;

    bool process(const btBroadphaseProxy* proxy) override {
        consider(entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }

    void consider(const Entry* e) {
        if (!PhysicsWorld::Impl::queryable(e, mask, triggers)) {
            return;
        }
        if (e->body) {
            for (const ColliderProxy* part : e->body->parts) {
                test(*part);
            }
        } else {
            test(*e->collider);
        }
    }

    void test(const ColliderProxy& p) {
        btVector3 local = pose_in_world(p).invXform(centre);
        if (sphere_touches(p, local, radius)) {
            out->push_back(p.collider);
        }
    }
};

// Whether Bullet's walk of its broad phase for the box meets the object: the leaf it keeps for
// it, which may be wider than the object's bounds, meets the box.
bool met_by_broadphase(const btCollisionObject& o, const btDbvtVolume& box) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
    return proxy && Intersect(proxy->leaf->volume, box);
}

// The grid knows a controller by its centre and radius alone, with none of the room Bullet's
// bounds keep around a shape; this much more keeps rounding from losing one that touches.
constexpr float crowd_slack = 0.01f;

// Calls visit(entry), in no particular order, for each object of Bullet's world but the
// triggers (the zombies' reach spheres, the mines laid, the pickups: most of the broad phase in
// a battle) that may touch what lies in the box (lo, hi) and that Bullet's walk of its broad
// phase for the box would meet. The solids' bounds there are Bullet's own, which hold their
// shapes; the bodies are asked for the leaves Bullet keeps of them, since a step can leave a
// body outside the bounds it was given for the step (one pushed out of a wall), and the walk
// meets it as far as its leaf, grown by the tree's margin, reaches, and no farther.
template <class Visit>
void visit_solids_met(PhysicsWorld::Impl& im, const btVector3& lo, const btVector3& hi,
                      Visit&& visit) {
    im.visit_solids(lo, hi, [&visit](const ColliderProxy& p) { visit(p.entry); });
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const auto& body : im.bodies) {
        if (met_by_broadphase(*body->rigid, box)) {
            visit(body->entry);
        }
    }
    im.crowd_grid.visit_within(lo.x() - crowd_slack, lo.z() - crowd_slack, hi.x() + crowd_slack,
                               hi.z() + crowd_slack, [&visit](const CrowdMember& member) {
                                   visit(static_cast<const ColliderProxy*>(member.owner)->entry);
                               });
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                LayerMask mask, HitTriggers triggers) {
    std::vector<RaycastHit> hits;
    cast_ray(origin, direction, max_distance, mask, triggers, RayHits::nearest, hits);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  LayerMask mask, HitTriggers triggers) {
    std::vector<RaycastHit> hits;
    raycast_all(origin, direction, max_distance, mask, triggers, hits);
    return hits;
}

void PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                               HitTriggers triggers, std::vector<RaycastHit>& hits) {
    cast_ray(origin, direction, max_distance, mask, triggers, RayHits::every_collider, hits);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->serial() < b.collider->serial();
    });
}

void PhysicsWorld::cast_ray(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                            HitTriggers triggers, RayHits wanted, std::vector<RaycastHit>& hits) {
    hits.clear();
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(max_distance > 0.0f)) {
        return;
    }
    m_impl->sync_for_query();
    float length = std::min(max_distance, m_impl->reach_from(origin));
    RayCollector rc;
    rc.mask = mask;
    rc.triggers = triggers == HitTriggers::yes;
    rc.all = wanted == RayHits::every_collider;
    rc.length = length;
    rc.from = to_bt(origin);
    rc.to = to_bt(origin + dir * length);
    rc.hits = &hits;
    rc.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_impl->walk_ray(rc.from, rc.to, rc);
}

void PhysicsWorld::Impl::walk_ray(const btVector3& from, const btVector3& to,
                                  btCollisionWorld::RayResultCallback& result) {
    struct Leaves : btDbvt::ICollide {
        btCollisionWorld::RayResultCallback& result;
        btTransform from_pose, to_pose;
        Leaves(btCollisionWorld::RayResultCallback& r, const btVector3& from, const btVector3& to)
            : result(r),
              from_pose(btQuaternion::getIdentity(), from),
              to_pose(btQuaternion::getIdentity(), to) {}
        void Process(const btDbvtNode* leaf) override {
            // A nearest hit at the ray's start ends the test, as in Bullet's.
            if (result.m_closestHitFraction == 0.0f) {
                return;
            }
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (result.needsCollision(proxy)) {
                btCollisionWorld::rayTestSingle(from_pose, to_pose, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), result);
            }
        }
    };
    Leaves leaves(result, from, to);
    // The walk's bounds test works on the unit direction's inverse, worked out as Bullet does.
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    const btScalar lambda_max = dir.dot(to - from);
    const btVector3 none(0, 0, 0);
    for (const btDbvt& set : broadphase.m_sets) {
        set.rayTestInternal(set.m_root, from, to, inverse, signs, lambda_max, none, none, ray_stack,
                            leaves);
    }
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 centre, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    overlap_sphere(centre, radius, mask, out);
    return out;
}

void PhysicsWorld::overlap_sphere(Vec3 centre, float radius, LayerMask mask,
                                  std::vector<Collider*>& found, HitTriggers triggers) {
    found.clear();
    if (!(radius >= 0.0f)) {
        return;
    }
    m_impl->sync_for_query();
    OverlapCollector oc;
    oc.mask = mask;
    oc.triggers = triggers == HitTriggers::yes;
    oc.centre = to_bt(centre);
    oc.radius = radius;
    oc.out = &found;
    const btVector3 ext(radius, radius, radius);
    const btVector3 lo = oc.centre - ext;
    const btVector3 hi = oc.centre + ext;
    if (oc.triggers) {
        m_impl->broadphase.aabbTest(lo, hi, oc);
    } else {
        visit_solids_met(*m_impl, lo, hi, [&oc](const Entry& e) { oc.consider(&e); });
    }
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
}

}  // namespace engine
