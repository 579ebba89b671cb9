/*
 * Mirrors the engine's colliders into Bullet. A collider gets a proxy that owns its Bullet object
 * and shape; later changes to its shape or transform are only noted, and the next sync rebuilds
 * the shape where needed, then moves the object, its bounds and its place in the crowd grid or
 * solids tree. A collider that is part of a rigid body has no object of its own in Bullet's world,
 * so joining or leaving a body means a body rebuild and a fresh look at the broad phase. The
 * registered and watched lists share slots and have to change together.
 */
#include "engine/physics/physics_world_impl.h"

namespace engine {

// Sizes take the absolute scale, the offset the signed one: under scale (-2, 1, 1) a unit box
// centred at (1, 0, 0) gets half extents (1, 0.5, 0.5) and offset (-2, 0, 0). The old shape is
// freed here, so the caller has to hand Bullet's object the new one, as sync does.
void PhysicsWorld::Impl::build_shape(ColliderProxy& p) {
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

void PhysicsWorld::Impl::build_capsule(ColliderProxy& p, Vec3 scale) {
    float radius, height;
    // A controller also comes here as a capsule, so it has to be told apart before the cast to
    // CapsuleCollider below.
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
    // Height includes the round caps, while Bullet wants only the straight part between them:
    // radius 0.5 and height 2 give a half segment of 0.5 and a core of 1. A height under twice the
    // radius is held at zero, which leaves a sphere.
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

void PhysicsWorld::Impl::build_mesh(ColliderProxy& p) {
    auto& m = static_cast<const MeshCollider&>(*p.collider);
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    if (idx.empty()) {
        p.shape = std::make_unique<btCompoundShape>();
        return;
    }
    Vec3 signed_scale = p.transform->lossy_scale();
    p.mesh = std::make_unique<btTriangleMesh>();
    // An incomplete triangle at the end is left out: 7 indices make 2 triangles.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        p.mesh->addTriangle(to_bt(Vec3::scale(v[idx[i]], signed_scale)),
                            to_bt(Vec3::scale(v[idx[i + 1]], signed_scale)),
                            to_bt(Vec3::scale(v[idx[i + 2]], signed_scale)));
    }
    p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
}

// The offset turns with the object even for an upright capsule, and only the capsule's own
// orientation is dropped: tip a controller on its side and its centre swings out beside the object
// while the capsule still stands.
btTransform PhysicsWorld::Impl::pose_of(const ColliderProxy& p) {
    Quat rotation = p.transform->rotation();
    Vec3 position = p.transform->position() + rotation * p.offset;
    return btTransform(p.upright ? btQuaternion::getIdentity() : to_bt(rotation), to_bt(position));
}

void PhysicsWorld::Impl::sync(ColliderProxy& p) {
    // Stamped with the passes run so far, so the next near callback takes the collider as changed;
    // the pass after that is the first that may skip it.
    note_changed(p);
    watched[p.slot].synced = p.transform->change_count();
    if (p.shape_dirty || !(abs_vec(p.transform->lossy_scale()) == p.synced_scale)) {
        build_shape(p);
        p.bt.setCollisionShape(p.shape.get());
        // The pairs stay, but the algorithms cached on them were chosen for the old shape, so they
        // are dropped and made anew.
        if (p.in_broadphase) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p.bt.getBroadphaseHandle(),
                                                                      &dispatcher);
        }
        if (p.part) {
            rebuild_body(*p.body);
        }
    }
    p.offset = Vec3::scale(p.collider->centre(), p.transform->lossy_scale());
    // A part goes where its body goes (see sync_bodies).
    if (!p.part) {
        p.bt.setWorldTransform(pose_of(p));
    }
    // Bounds follow the pose they are worked out from and come before place_in_solids, which
    // copies them. A step would not catch up on them, since StepWorld refreshes only bodies.
    if (p.in_broadphase) {
        dynamics.updateSingleAabb(&p.bt);
    }
    if (p.crowd_slot != CrowdGrid::no_slot) {
        place_in_crowd(p);
    }
    if (p.solid_leaf) {
        place_in_solids(p);
    }
}

// Only the transforms that moved are read: each one's colliders in the world whose transform
// changed since they were mirrored, synced in the order of the registered list as a scan of it
// would (Bullet's broad phase answers ties by the order its proxies moved in).
void PhysicsWorld::Impl::sync_colliders() {
    to_sync.clear();
    for (Transform* t : moved) {
        t->unlist();
        for (const auto& component : t->object().components()) {
            Collider* collider = component->as_collider();
            ColliderProxy* p = collider ? collider->m_proxy : nullptr;
            // in_world is tested before the slot is used, because a slot goes stale once the
            // collider leaves the lists.
            if (p && p->in_world && p->transform == t &&
                t->change_count() != watched[p->slot].synced) {
                to_sync.push_back(p);
            }
        }
    }
    moved.clear();
    std::sort(to_sync.begin(), to_sync.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->slot < b->slot; });
    for (ColliderProxy* p : to_sync) {
        sync(*p);
    }
}

void PhysicsWorld::Impl::sync_for_query() {
    sync_colliders();
    sync_bodies();
}

void PhysicsWorld::Impl::place_in_crowd(ColliderProxy& p) {
    const btVector3& centre = p.bt.getWorldTransform().getOrigin();
    p.crowd_slot = crowd_grid.place(p.crowd_slot, {&p, p.serial, centre.x(), centre.z(), p.radius,
                                                   centre.y(), p.half_segment, !p.trigger});
}

void PhysicsWorld::Impl::place_in_solids(ColliderProxy& p) {
    const btBroadphaseProxy& handle = *p.bt.getBroadphaseHandle();
    btDbvtVolume bounds = btDbvtVolume::FromMM(handle.m_aabbMin, handle.m_aabbMax);
    if (!p.solid_leaf) {
        p.solid_leaf = solids.insert(bounds, &p);
    } else if (!(p.solid_leaf->volume.Mins() == bounds.Mins() &&
                 p.solid_leaf->volume.Maxs() == bounds.Maxs())) {
        solids.update(p.solid_leaf, bounds);
    }
}

void PhysicsWorld::Impl::leave_solids(ColliderProxy& p) {
    if (p.solid_leaf) {
        solids.remove(p.solid_leaf);
        p.solid_leaf = nullptr;
    }
}

void PhysicsWorld::Impl::leave_broadphase(ColliderProxy& p) {
    note_changed(p);
    if (p.crowd_slot != CrowdGrid::no_slot) {
        crowd_grid.remove(p.crowd_slot);
        p.crowd_slot = CrowdGrid::no_slot;
    }
    leave_solids(p);
    if (p.in_broadphase) {
        dynamics.removeCollisionObject(&p.bt);
        p.in_broadphase = false;
    }
}

void PhysicsWorld::Impl::refresh(ColliderProxy& p) {
    leave_broadphase(p);
    // A part is stood for by its body's object, so for a collider that has just become one,
    // leaving is all that should happen.
    if (!p.in_world || p.part) {
        return;
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    p.bt.setCollisionFlags(flags);
    // A collider that was a part has not followed its transform.
    p.bt.setWorldTransform(pose_of(p));
    // Bullet's own groups are left wide, as PairFilter weighs pair_group and pair_mask when a pair
    // forms. A later change to them therefore takes a new entry.
    dynamics.addCollisionObject(&p.bt, btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    p.in_broadphase = true;
    dynamics.updateSingleAabb(&p.bt);
    if (p.upright) {
        place_in_crowd(p);
    } else if (!p.trigger) {
        place_in_solids(p);
    }
}

bool PhysicsWorld::Impl::body_part_kind(const ColliderProxy& p) {
    return !p.trigger && p.kind != ColliderShape::mesh && !p.upright;
}

void PhysicsWorld::Impl::update_membership(ColliderProxy& p) {
    BodyProxy* want = nullptr;
    if (p.in_world && !p.dead) {
        want = find_body(p.object->get_component<Rigidbody>());
    }
    bool want_part = want && body_part_kind(p);
    // Nothing changed means no refresh either, so a collider that has no body does not enter the
    // broad phase from here.
    if (want == p.body && want_part == p.part) {
        return;
    }
    BodyProxy* old = p.body;
    bool was_part = p.part;
    p.body = want;
    p.part = want_part;
    if (old && was_part) {
        // Bullet's results name a part by its child index, so the list and the compound have to
        // change together.
        std::erase(old->parts, &p);
        rebuild_body(*old);
    }
    if (want_part) {
        want->parts.push_back(&p);
        rebuild_body(*want);
    }
    refresh(p);
}

// ---- colliders ------------------------------------------------------------------------------

void PhysicsWorld::add_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p) {
        auto owned = std::make_unique<ColliderProxy>();
        p = owned.get();
        p->collider = &collider;
        p->serial = collider.serial();
        p->object = &collider.object();
        p->transform = &collider.transform();
        p->entry.collider = p;
        // The ground and a character standing among the mines laid at its feet meet dozens.
        p->entry.partners.reserve(64);
        // PairFilter turns down an object that has no entry, so this is set before the object can
        // enter the broad phase.
        p->bt.setUserPointer(&p->entry);
        p->owner = im.colliders.size();
        im.colliders.push_back(std::move(owned));
        collider.m_proxy = p;
    }
    if (p->in_world) {
        return;
    }
    // A collider renewed while out of the world rejoins it under its new serial.
    p->serial = collider.serial();
    p->trigger = collider.is_trigger();
    p->pair_group = collider.pair_group();
    p->pair_mask = collider.pair_mask();
    p->kind = collider.shape();
    p->shape_dirty = true;
    // Bullet skips a pair when neither object is active, and two colliders without bodies have
    // nothing to wake them.
    p->bt.forceActivationState(DISABLE_DEACTIVATION);
    p->in_world = true;
    p->slot = im.registered.size();
    im.registered.push_back(p);
    im.watched.push_back({p->transform});
    p->object->transform().watch_moves(im.moved);
    // Sync builds the shape and sets the kind and upright mark, which update_membership reads to
    // decide whether the collider can be a part.
    im.sync(*p);
    im.update_membership(*p);
    // With no body to join, update_membership returned early, so the collider still has to enter
    // the broad phase.
    if (!p->part && !p->in_broadphase) {
        im.refresh(*p);
    }
}

void PhysicsWorld::remove_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p || !p->in_world) {
        return;
    }
    p->in_world = false;
    p->object->transform().unwatch_moves();
    im.leave_broadphase(*p);
    im.update_membership(*p);
    // The last entry fills the gap: taking B out of A, B, C, D leaves A, D, C, with D's slot now
    // 1. A collider that is itself last is written over itself and popped.
    ColliderProxy* last = im.registered.back();
    im.registered[p->slot] = last;
    im.watched[p->slot] = im.watched.back();
    last->slot = p->slot;
    im.registered.pop_back();
    im.watched.pop_back();
}

void PhysicsWorld::forget_collider(Collider& collider) {
    Impl& im = *m_impl;
    ColliderProxy* p = collider.m_proxy;
    if (!p) {
        return;
    }
    // Comes before m_proxy is cleared, since remove_collider finds the proxy through it.
    remove_collider(collider);
    p->dead = true;
    collider.m_proxy = nullptr;
    collider.m_physics = nullptr;
    // Swapped out in constant time, so that thousands of spawns and deaths stay linear.
    const std::size_t at = p->owner;
    // Touching pairs and events being delivered may still point to the proxy, so it is kept,
    // marked dead, until bury_dead.
    im.graveyard.push_back(std::move(im.colliders[at]));
    // When the collider was last, its place is already empty after the move above, and setting
    // owner through it would follow a null pointer.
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
    im.note_changed(*p);
    if (p->in_world) {
        // The unsynced mark makes sync_colliders pick the collider up even if its transform never
        // moved. Several changes before a sync cost one rebuild.
        im.watched[p->slot].synced = Watched::unsynced;
        p->object->transform().list_as_moved();
    }
    if (p->pair_group != collider.pair_group() || p->pair_mask != collider.pair_mask()) {
        p->pair_group = collider.pair_group();
        p->pair_mask = collider.pair_mask();
        im.refresh(*p);
    }
    // Both calls are needed. A collider of no body has no membership to change, so refresh gives
    // it its new flags and pairs; a part turned trigger is not entered by refresh, and
    // update_membership then detaches it and enters it on its own.
    if (p->trigger != collider.is_trigger()) {
        p->trigger = collider.is_trigger();
        im.refresh(*p);
        im.update_membership(*p);
    }
}

}  // namespace engine
