/*
 * Ties Rigidbody components to Bullet bodies. Each body has a proxy whose compound shape is put
 * together from the colliders marked as its parts, and a change of settings goes through
 * rebuild_body, which takes the body out of the world and adds it again. Around a step,
 * sync_bodies carries transforms moved from outside into Bullet and write_back_bodies carries the
 * results back. Both record the transform's change count in synced_count, which is how a pose
 * written by the physics is told from one set by other code.
 */
#include "engine/physics/physics_world_impl.h"

namespace engine {

void PhysicsWorld::Impl::rebuild_body(BodyProxy& b) {
    // The compound holds raw pointers to the child shapes, so it is emptied before build_shape may
    // replace any of them. Taking the last child each time leaves the other indices as they are.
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
    // Bullet sorts a body by its flags and mass when it is added, so these are changed while it is
    // out. The body is added below even if it was not in before, which is how add_body first
    // brings it into the world.
    if (was_in) {
        dynamics.removeRigidBody(b.rigid.get());
    }
    const Rigidbody& rb = *b.body;
    b.kinematic = rb.is_kinematic();
    // Bullet takes mass 0 as immovable: contacts and forces cannot push a kinematic body.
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
    // Has to follow setMassProps, which marks a body of mass 0 as static; a kinematic body must
    // carry the kinematic flag instead.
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
        // The flag only stops the world from handing its gravity to the body. A value from a time
        // when the body did use gravity would still act, so it is cleared.
        b.rigid->setGravity(btVector3(0, 0, 0));
    }
    // Keeps Bullet from putting a resting body to sleep.
    b.rigid->forceActivationState(DISABLE_DEACTIVATION);
    // The pairs of its other colliders (triggers, meshes, controllers) depend on whether it is
    // kinematic.
    for (ColliderProxy* p : registered) {
        // Parts are left out, as they collide through the compound rebuilt above.
        if (p->body == &b && !p->part) {
            refresh(*p);
        }
    }
}

btTransform PhysicsWorld::Impl::body_pose(const BodyProxy& b) {
    return btTransform(to_bt(b.transform->rotation()), to_bt(b.transform->position()));
}

void PhysicsWorld::Impl::sync_bodies() {
    for (auto& b : bodies) {
        if (b->transform->change_count() == b->synced_count) {
            continue;
        }
        b->synced_count = b->transform->change_count();
        if (b->kinematic) {
            // The step works out the velocity from the previous pose.
            b->rigid->setWorldTransform(body_pose(*b));
        } else {
            // Sets Bullet's previous pose along with the current one, so a dynamic body is
            // teleported and keeps its velocity.
            b->rigid->setCenterOfMassTransform(body_pose(*b));
        }
        // Queries between steps see it there.
        dynamics.updateSingleAabb(b->rigid.get());
    }
}

// Runs before the simulation and keeps the velocities the bodies had before any contact of this
// step changed them.
void PhysicsWorld::Impl::note_approach_velocities() {
    for (auto& b : bodies) {
        b->approach_velocity = b->rigid->getLinearVelocity();
    }
}

void PhysicsWorld::Impl::write_back_bodies() {
    for (auto& b : bodies) {
        // A kinematic body follows its transform, so there is nothing to write back.
        if (b->kinematic) {
            continue;
        }
        const btTransform& t = b->rigid->getWorldTransform();
        Transform& tr = b->object->transform();
        tr.set_position_and_rotation(from_bt(t.getOrigin()), from_bt(t.getRotation()));
        // Read after the write, so that the physics' own change does not count as an outside move.
        // If the write takes the count from 7 to 8, 8 is stored and the next sync_bodies skips the
        // body.
        b->synced_count = tr.change_count();
        // Its parts are where it is (their scale is what it was).
        for (const ColliderProxy* part : b->parts) {
            watched[part->slot].synced = b->synced_count;
        }
    }
}

BodyProxy* PhysicsWorld::Impl::find_body(const Rigidbody* rb) const {
    for (const auto& b : bodies) {
        if (b->body == rb) {
            return b.get();
        }
    }
    return nullptr;
}

// ---- bodies ---------------------------------------------------------------------------------

void PhysicsWorld::add_body(Rigidbody& body) {
    Impl& im = *m_impl;
    if (body.m_proxy) {
        return;
    }
    // The proxy lives on the heap, so its address holds while the bodies list grows; the
    // component, the entry and the Bullet body all point into it.
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.body = &body;
    b.object = &body.object();
    b.transform = &body.transform();
    b.entry.body = &b;
    b.entry.partners.reserve(32);
    // There is no motion state, as poses are copied by hand, and the inertia stays zero until
    // rebuild_body works it out.
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, &b.compound);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b.entry);
    // The pose is set before rebuild_body adds the body, so that it enters the broad phase in the
    // right place.
    b.rigid->setCenterOfMassTransform(Impl::body_pose(b));
    b.synced_count = b.transform->change_count();
    im.bodies.push_back(std::move(owned));
    body.m_proxy = &b;
    im.rebuild_body(b);
    // Takes up the velocities the component holds, which remove_body stores there, so a body taken
    // out and added again moves on as before.
    b.rigid->setLinearVelocity(to_bt(body.m_velocity));
    b.rigid->setAngularVelocity(to_bt(body.m_angular_velocity));
    // Colliders that registered before the body existed can join it now.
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
    // Read while the Bullet body still exists.
    body.m_velocity = from_bt(b->rigid->getLinearVelocity());
    body.m_angular_velocity = from_bt(b->rigid->getAngularVelocity());
    im.disconnect_joints_of(*b);
    body.m_proxy = nullptr;
    // The colliders must let go of the proxy before it is destroyed at the end.
    for (ColliderProxy* p : im.registered) {
        if (p->body == b) {
            p->body = nullptr;
            p->part = false;
            im.refresh(*p);
        }
    }
    im.dynamics.removeRigidBody(b->rigid.get());
    // Destroys the proxy and its Bullet body, which must have left the world by then; b is
    // dangling from here on.
    std::erase_if(im.bodies, [&](const auto& owned) { return owned.get() == b; });
}

void PhysicsWorld::body_changed(Rigidbody& body) {
    if (body.m_proxy) {
        m_impl->rebuild_body(*body.m_proxy);
    }
}

// The body must have joined the world: this and the functions below follow its proxy without a
// check.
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
    // For a mass of 2, a vector of length 10 and a step of 0.02 s, the speed changes by 0.1 as a
    // force, 0.2 as an acceleration, 5 as an impulse and 10 as a velocity change.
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
            // Dividing by the inverse multiplies by the inertia: 3 with an inverse of 0.5 gives 6.
            // An inverse of 0 means the axis cannot turn, so it gets no torque and nothing is
            // divided by zero.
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

}  // namespace engine
