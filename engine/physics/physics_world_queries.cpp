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
        // A sphere or a capsule is met here, exactly, rather than by Bullet's convex cast: a
        // crowd's reach spheres lie along most bullets' paths, and its capsules take the bullets.
        // Its one hit is listed as Bullet's would be.
        if (all && e->collider && !e->collider->shape_dirty) {
            if (e->collider->kind == ColliderShape::sphere) {
                meet_sphere(*e->collider);
                return false;
            }
            if (e->collider->kind == ColliderShape::capsule) {
                meet_capsule(*e->collider);
                return false;
            }
        }
        return true;
    }

    // Where, as a fraction of the ray, it enters the sphere at centre, if it does within its
    // length. A ray that starts inside meets nothing here, where Bullet's cast would meet it at
    // once if it headed for the centre.
    std::optional<float> enters_sphere(const btVector3& centre, float radius) const {
        const btVector3 d = to - from;
        const btVector3 f = from - centre;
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

    void meet_sphere(const ColliderProxy& p) const {
        const btVector3 centre = p.bt.getWorldTransform().getOrigin();
        if (const auto t = enters_sphere(centre, p.radius)) {
            list_hit(p, *t, centre);
        }
    }

    // The capsule is its core segment grown by its radius, so the ray enters it first either
    // through the side of the cylinder around the core, where the point lies along the core,
    // or through one of the spheres at the core's ends. It is met as Bullet's convex cast
    // meets it: a ray that passes within the cast's tolerance of the surface hits it (where it
    // comes that near), and one that starts inside hits it at once if it heads for the core.
    void meet_capsule(const ColliderProxy& p) const {
        const btTransform pose = pose_in_world(p);
        const btVector3 axis = pose.getBasis().getColumn(p.axis);
        const Core core{pose.getOrigin() - axis * p.half_segment, axis, 2.0f * p.half_segment};
        const btVector3 nearest = core.nearest(from);
        const btVector3 out = from - nearest;
        if (out.length2() < square(p.radius + cast_tolerance)) {
            if (out.length2() > 0.0f && out.dot(to - from) < 0.0f) {
                list_hit(p, 0.0f, nearest);
            }
            return;
        }
        auto t = enters_capsule(core, p.radius);
        if (!t) {
            t = enters_capsule(core, p.radius + cast_tolerance);
        }
        if (t) {
            list_hit(p, *t, core.nearest(from + (to - from) * *t));
        }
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

    // The distance within which Bullet's convex cast counts a ray as touching a shape.
    static constexpr float cast_tolerance = 0.001f;
    static float square(float x) { return x * x; }

    // Where, as a fraction of the ray, it enters the capsule around core, for a ray that
    // starts outside it.
    std::optional<float> enters_capsule(const Core& core, float radius) const {
        std::optional<float> first = enters_sphere(core.base, radius);
        const btVector3 top = core.base + core.axis * core.length;
        if (const auto t = enters_sphere(top, radius); t && (!first || *t < *first)) {
            first = t;
        }
        // Across the axis: the ray and its start as seen down the core.
        const btVector3 d = to - from;
        const btVector3 m = from - core.base;
        const btVector3 d_across = d - core.axis * d.dot(core.axis);
        const btVector3 m_across = m - core.axis * m.dot(core.axis);
        const float a = d_across.length2();
        const float b = m_across.dot(d_across);
        const float disc = b * b - a * (m_across.length2() - radius * radius);
        if (a > 0.0f && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float s = core.along(from + d * t);
            if (t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= core.length && (!first || t < *first)) {
                first = t;
            }
        }
        return first;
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
    m_impl->dynamics.rayTest(rc.from, rc.to, rc);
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
