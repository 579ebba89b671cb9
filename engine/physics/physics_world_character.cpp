#include "engine/physics/physics_world_impl.h"

namespace engine {

// ---- character controller -------------------------------------------------------------------

namespace {

// What blocks a character controller's sweep: solid colliders of other objects (a body's
// parts through the body).
bool blocks(const Entry* e, const SceneObject* self) {
    if (e && e->body) {
        return !e->body->parts.empty() && e->body->object != self;
    }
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
        if (!blocks(e, self->object) || !e->collider || !e->collider->upright) {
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
        return blocks(e, self) && (!e->collider || e->collider->crowd_mark != crowd);
    }
};

}  // namespace

CollisionFlags PhysicsWorld::move_character(CharacterController& controller, Vec3 motion) {
    Impl& im = *m_impl;
    ColliderProxy* p = controller.m_proxy;
    if (!p || !p->in_world) {
        return collided_none;
    }
    im.sync_for_query();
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
