#include "engine/physics/physics_world_impl.h"
#include "engine/physics/upright_capsules.h"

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

// Room kept beyond the shapes' surfaces before one counts as out of reach: twice the distance
// within which the convex cast reports a touch, so that what lies beyond it could never be
// met. A pile stands a skin width (1 cm) apart; with more room than that, a sweep past one's
// neighbours would ask the cast of each of them, only to miss.
constexpr float reach_slack = 2.0f * cast_touch;

ColliderProxy& proxy_of(const CrowdMember& member) {
    return *static_cast<ColliderProxy*>(member.owner);
}

// blocks() for a controller of the crowd grid whose record says it is solid: the grid holds only
// controllers in the world, whose entry is their own.
bool blocks_member(const CrowdMember& member, const SceneObject* self) {
    return proxy_of(member).object != self;
}

// Takes out of the motion its part that goes deeper into each other controller the moving one's
// capsule already overlaps (a crowd, or two spawned on one spot), in the order they were made,
// and marks them. A sweep that starts inside a shape can only be answered by the penetration
// solver, and slowly; instead these are left out of the sweep. Those on the mover's very spot
// take nothing from the motion: in a pile, hundreds may stand there before the first one in the
// way, so the grid passes over those on exactly its spot, each run of them in one step, the
// others are told from the grid's own record, and all of them are marked after, only if a
// sweep follows (mark_on_the_spot).
//
// It also tells whether any other controller lies within the reach of the whole move (extra,
// the motion's length: no slide takes the mover further from where it began), so that a move
// with none near, and no solid or body near either, goes without a sweep.
struct CrowdCheck {
    const ColliderProxy* self = nullptr;
    btVector3 centre;
    std::uint64_t mark = 0;
    btVector3 remaining;
    float extra = 0.0f;
    bool pressed = false;
    bool near = false;

    // Less motion than this is none (the sweeps' loop stops there too).
    static constexpr float still = 1e-12f;
    // Closer than this on the level, another controller has no direction away from it.
    static constexpr float on_the_spot = 1e-8f;

    // The level offset from the member's centre to the moving one's.
    btVector3 level_from(const CrowdMember& member) const {
        return btVector3(centre.x() - member.x, 0.0f, centre.z() - member.z);
    }

    // Whether the other controller blocks the moving one and their capsules overlap, the level
    // offset between them given: told from the grid's record, the other's proxy read only for
    // its object (and the mark beside it) when the shapes overlap.
    bool overlaps(const CrowdMember& other, const btVector3& level) const {
        const float gap = std::max(
            std::fabs(centre.y() - other.y) - self->half_segment - other.half_height, 0.0f);
        const float reach = self->radius + other.radius;
        return other.solid && level.length2() + gap * gap < reach * reach &&
               blocks_member(other, self->object);
    }

    // Whether the other could meet the mover anywhere within extra of its centre: their cores
    // stay further apart than the two radii, the slack and extra.
    bool within_reach(const CrowdMember& other, const btVector3& level) const {
        const float gap = std::max(
            std::fabs(centre.y() - other.y) - self->half_segment - other.half_height, 0.0f);
        const float reach = self->radius + other.radius + reach_slack + extra;
        return other.solid && level.length2() + gap * gap < reach * reach;
    }

    // Whether the motion is left to look further with: once it is all taken away no neighbour
    // can give it back, and no sweep follows.
    bool operator()(const CrowdMember& member) {
        const btVector3 level = level_from(member);
        near = near || within_reach(member, level);
        const float reach = self->radius + member.radius;
        if (level.length2() >= reach * reach || level.length2() <= on_the_spot) {
            return true;
        }
        if (!overlaps(member, level)) {
            return true;
        }
        proxy_of(member).crowd_mark = mark;
        const btVector3 away = level.normalized();
        const float into = remaining.dot(away);
        if (into < 0.0f) {
            remaining -= away * into;
            pressed = true;
        }
        return remaining.length2() > still;
    }

    // Returns whether every one on the spot was marked (none stands clear above or below it),
    // so that the sweeps may pass over them all.
    bool mark_on_the_spot(const CrowdGrid& grid) const {
        bool all = true;
        grid.visit_neighbours(self->crowd_slot, [this, &all](const CrowdMember& member) {
            const btVector3 level = level_from(member);
            if (level.length2() <= on_the_spot) {
                if (overlaps(member, level)) {
                    proxy_of(member).crowd_mark = mark;
                } else {
                    all = false;
                }
            }
            return true;
        });
        return all;
    }
};

// The level distance from point q to the segment from a to b (heights ignored).
float level_distance(const btVector3& q, const btVector3& a, const btVector3& b) {
    const float dx = b.x() - a.x();
    const float dz = b.z() - a.z();
    const float length2 = dx * dx + dz * dz;
    float t = 0.0f;
    if (length2 > 1e-12f) {
        t = std::clamp(((q.x() - a.x()) * dx + (q.z() - a.z()) * dz) / length2, 0.0f, 1.0f);
    }
    const float ex = q.x() - (a.x() + dx * t);
    const float ez = q.z() - (a.z() + dz * t);
    return std::sqrt(ex * ex + ez * ez);
}

// The box, sphere or capsule's own bounds in the world (without Bullet's margins); false for a
// mesh, whose bounds are not kept.
bool exact_bounds(const ColliderProxy& p, btVector3& lo, btVector3& hi) {
    const btTransform pose = pose_in_world(p);
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 half;
    switch (p.kind) {
        case ColliderShape::box:
            half = basis.absolute() * p.half_extents;
            break;
        case ColliderShape::sphere:
            half = btVector3(p.radius, p.radius, p.radius);
            break;
        case ColliderShape::capsule: {
            const btVector3 axis = basis.getColumn(p.axis) * p.half_segment;
            half = btVector3(std::fabs(axis.x()), std::fabs(axis.y()), std::fabs(axis.z())) +
                   btVector3(p.radius, p.radius, p.radius);
            break;
        }
        case ColliderShape::mesh:
            return false;
    }
    lo = pose.getOrigin() - half;
    hi = pose.getOrigin() + half;
    return true;
}

struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    const ColliderProxy* mover;
    std::uint64_t crowd;
    SweepCollector(const btVector3& from, const btVector3& to, const ColliderProxy* m,
                   std::uint64_t c)
        : ClosestConvexResultCallback(from, to), mover(m), crowd(c) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = entry_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!blocks(e, mover->object)) {
            return false;
        }
        return !e->collider || (e->collider->crowd_mark != crowd && !out_of_reach(*e->collider));
    }

    // Whether an upright capsule (another controller) lies beyond the moving one's reach all
    // along the sweep: the cores' distance is at least their level distance across the path
    // and their gap in height, so beyond the two radii the convex cast could only miss, and
    // is not asked. In a crowd most neighbours are like this.
    bool out_of_reach(const ColliderProxy& other) const {
        if (other.shape_dirty) {
            return false;
        }
        if (!other.upright) {
            return apart_from_path(other);
        }
        return capsule_out_of_reach(other.bt.getWorldTransform().getOrigin(), other.radius,
                                    other.half_segment);
    }

    // needsCollision's answer for a controller of the crowd grid, told from its record: the
    // grid holds only controllers in the world, each synced before a sweep begins and recorded
    // as synced. Its proxy is read only for one within reach (its object and mark), so that
    // the pile a sweep walks past stays unread. Of those left, one the cast would surely miss
    // (an upright mover passing it clear, or leaving it) is not asked of the cast either.
    bool meets(const CrowdMember& other) const {
        const btVector3 at(other.x, other.y, other.z);
        if (!other.solid || capsule_out_of_reach(at, other.radius, other.half_height)) {
            return false;
        }
        if (!blocks_member(other, mover->object) || proxy_of(other).crowd_mark == crowd) {
            return false;
        }
        return !mover->upright ||
               !surely_misses({m_convexFromWorld, mover->radius, mover->half_segment},
                              m_convexToWorld - m_convexFromWorld,
                              {at, other.radius, other.half_height});
    }

    // out_of_reach for an upright capsule of the radius and half segment centred at `at`.
    bool capsule_out_of_reach(const btVector3& at, float radius, float half_segment) const {
        const float low =
            std::min(m_convexFromWorld.y(), m_convexToWorld.y()) - mover->half_segment;
        const float high =
            std::max(m_convexFromWorld.y(), m_convexToWorld.y()) + mover->half_segment;
        const float gap =
            std::max({at.y() - half_segment - high, low - (at.y() + half_segment), 0.0f});
        const float level = level_distance(at, m_convexFromWorld, m_convexToWorld);
        const float reach = mover->radius + radius + reach_slack;
        return level * level + gap * gap > reach * reach;
    }

    // Whether the other shape's bounds stay clear of the bounds of the whole sweep (the ground
    // under a crowd's feet, a defence beside its path).
    bool apart_from_path(const ColliderProxy& other) const {
        btVector3 lo, hi;
        if (!exact_bounds(other, lo, hi)) {
            return false;
        }
        const btVector3 reach(mover->radius, mover->radius + mover->half_segment, mover->radius);
        btVector3 path_lo = m_convexFromWorld;
        path_lo.setMin(m_convexToWorld);
        btVector3 path_hi = m_convexFromWorld;
        path_hi.setMax(m_convexToWorld);
        path_lo -= reach;
        path_hi += reach;
        for (int axis = 0; axis < 3; ++axis) {
            if (lo[axis] - path_hi[axis] > reach_slack || path_lo[axis] - hi[axis] > reach_slack) {
                return true;
            }
        }
        return false;
    }
};

// Sweeps the moving controller's capsule from one pose to another against what may block it:
// the solids (a tree of their own), the bodies and the other controllers (the crowd grid, within
// extra of where the mover's move began), each asked as Bullet's own sweep asks it. Bullet's
// sweep walks its whole broad phase, where in a crowd nearly every leaf met is a zombie's reach
// sphere or one on the mover's spot; it still answers a sweep longer than the grid reaches.
class ControllerSweep {
public:
    // start: where the mover's move began.
    ControllerSweep(PhysicsWorld::Impl& im, const ColliderProxy& mover, const btConvexShape& shape,
                    const btVector3& start)
        : m_im(im), m_mover(mover), m_shape(shape), m_start(start) {}

    // Whether a sweep between the poses would ask any solid or body (the crowd set aside): a
    // move that meets none of them and no controller goes straight where it heads.
    bool meets_solid(const btTransform& from, const btTransform& to, SweepCollector& sweep) {
        btVector3 lo, hi;
        bounds(from, to, lo, hi);
        bool met = false;
        m_im.visit_solids(lo, hi, [&](ColliderProxy& solid) {
            met = met || sweep.needsCollision(solid.bt.getBroadphaseHandle());
        });
        for (const auto& body : m_im.bodies) {
            const btBroadphaseProxy* handle = body->rigid->getBroadphaseHandle();
            met = met ||
                  (handle && TestAabbAgainstAabb2(lo, hi, handle->m_aabbMin, handle->m_aabbMax) &&
                   sweep.needsCollision(body->rigid->getBroadphaseHandle()));
        }
        return met;
    }

    // apart: the mover's spot holds only controllers it is marked to leave out.
    void run(const btTransform& from, const btTransform& to, float extra, bool apart,
             SweepCollector& sweep) {
        if (!m_im.crowd_grid.reaches(extra)) {
            m_im.dynamics.convexSweepTest(&m_shape, from, to, sweep);
            return;
        }
        m_from = &from;
        m_to = &to;
        m_sweep = &sweep;
        btVector3 lo, hi;
        bounds(from, to, lo, hi);
        m_im.visit_solids(lo, hi, [this](ColliderProxy& solid) {
            if (open()) {
                test(solid.bt);
            }
        });
        for (const auto& body : m_im.bodies) {
            const btBroadphaseProxy* handle = body->rigid->getBroadphaseHandle();
            if (open() && handle &&
                TestAabbAgainstAabb2(lo, hi, handle->m_aabbMin, handle->m_aabbMax)) {
                test(*body->rigid);
            }
        }
        if (open()) {
            m_im.crowd_grid.visit_along(m_mover.crowd_slot, extra, apart,
                                        [this](const CrowdMember& member) {
                                            if (m_sweep->meets(member)) {
                                                cast_member(proxy_of(member));
                                            }
                                            return open();
                                        });
        }
    }

private:
    void bounds(const btTransform& from, const btTransform& to, btVector3& lo,
                btVector3& hi) const {
        btVector3 to_lo, to_hi;
        m_shape.getAabb(from, lo, hi);
        m_shape.getAabb(to, to_lo, to_hi);
        lo.setMin(to_lo);
        hi.setMax(to_hi);
    }

    // Once a hit at the very start is found, none can come sooner.
    bool open() const { return m_sweep->m_closestHitFraction > 0.0f; }

    void test(btCollisionObject& other) {
        if (m_sweep->needsCollision(other.getBroadphaseHandle())) {
            cast(other);
        }
    }

    void cast(btCollisionObject& other) {
        btCollisionWorld::objectQuerySingle(&m_shape, *m_from, *m_to, &other,
                                            other.getCollisionShape(), other.getWorldTransform(),
                                            *m_sweep, 0.0f);
    }

    // Another controller: its answer is the memo's where the mover's last move asked the same.
    void cast_member(ColliderProxy& other) {
        if (!m_mover.upright || !other.upright) {
            cast(other.bt);
            return;
        }
        m_im.cast_memo(m_mover.crowd_slot)
            .cast(m_sweep->crowd, m_start,
                  {{m_sweep->m_convexFromWorld, m_mover.radius, m_mover.half_segment},
                   m_sweep->m_convexToWorld,
                   {other.bt.getWorldTransform().getOrigin(), other.radius, other.half_segment},
                   m_sweep->m_closestHitFraction},
                  m_shape, *m_from, *m_to, other.bt, *m_sweep);
    }

    PhysicsWorld::Impl& m_im;
    const ColliderProxy& m_mover;
    const btConvexShape& m_shape;
    const btVector3 m_start;
    const btTransform* m_from = nullptr;
    const btTransform* m_to = nullptr;
    SweepCollector* m_sweep = nullptr;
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
    CrowdCheck crowd;
    crowd.self = p;
    crowd.centre = start;
    crowd.mark = ++im.moves;
    crowd.remaining = to_bt(motion);
    crowd.extra = crowd.remaining.length();
    // The check's walk reaches as far as the move, and tells whether the crowd leaves the move
    // clear: none within its reach, none passed over on the mover's spot. Where the grid's
    // cells do not hold that far, it walks the mover's neighbours only and tells nothing.
    bool crowd_clear = false;
    if (im.crowd_grid.reaches(crowd.extra)) {
        const bool others_on_the_spot =
            im.crowd_grid.visit_along(p->crowd_slot, crowd.extra, true, crowd);
        crowd_clear = !others_on_the_spot && !crowd.near;
    } else {
        im.crowd_grid.visit_neighbours_apart(p->crowd_slot, crowd);
    }
    btVector3 remaining = crowd.remaining;
    ControllerSweep sweeper(im, *p, *shape, start);
    unsigned flags = crowd.pressed ? collided_sides : collided_none;
    if (crowd_clear && remaining.length2() > CrowdCheck::still) {
        // Nothing of the crowd within the move's reach: without a solid or body either, the
        // sweep could meet nothing.
        SweepCollector probe(pos, pos + remaining, p, crowd.mark);
        if (!sweeper.meets_solid(btTransform(pose.getBasis(), pos),
                                 btTransform(pose.getBasis(), pos + remaining), probe)) {
            pos += remaining;
            remaining.setZero();
        }
    }
    bool apart = false;
    if (remaining.length2() > CrowdCheck::still) {
        apart = crowd.mark_on_the_spot(im.crowd_grid);
    }
    for (int i = 0; i < max_slides && remaining.length2() > CrowdCheck::still; ++i) {
        btVector3 target = pos + remaining;
        SweepCollector sweep(pos, target, p, crowd.mark);
        const float extra = (pos - start).length() + remaining.length();
        sweeper.run(btTransform(pose.getBasis(), pos), btTransform(pose.getBasis(), target), extra,
                    apart, sweep);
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
    // A move that ends where it began (a blocked one in a crowd) leaves the collider as the
    // query's sync left it.
    Transform& t = controller.transform();
    const std::uint64_t changes = t.change_count();
    t.set_position(t.position() + from_bt(pos - start));
    if (t.change_count() != changes) {
        im.sync(*p);
    }
    return static_cast<CollisionFlags>(flags);
}

}  // namespace engine
