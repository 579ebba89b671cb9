/*
 * Turns configurable joints into Bullet six-degree-of-freedom constraints. Adding a joint only
 * records a proxy, and connect_pending_joints later builds the constraint once the bodies it needs
 * can be found. Disconnecting drops the constraint but keeps the proxy, so the next connecting
 * pass builds it anew from the poses at that time.
 */
#include "engine/physics/physics_world_impl.h"

namespace engine {

void PhysicsWorld::Impl::set_limits(btGeneric6DofConstraint& c, const ConfigurableJoint& j) {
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
                // Bullet leaves an axis free when its lower limit exceeds its upper one; equal
                // limits lock it.
                lin_lo[i] = 1.0f, lin_hi[i] = -1.0f;
                break;
        }
    }
    // Only x has separate low and high limits. A y limit of 30 degrees becomes -30 to 30, or about
    // -0.52 to 0.52 radians.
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

void PhysicsWorld::Impl::connect_pending_joints() {
    for (auto& jp : joints) {
        if (jp->constraint) {
            continue;
        }
        const ConfigurableJoint& j = *jp->joint;
        jp->own = find_body(j.object().get_component<Rigidbody>());
        Rigidbody* connected = j.connected_body();
        jp->other = connected ? find_body(connected) : nullptr;
        // Such a joint stays pending and is tried again on the next call. A null other passes only
        // when no connected body was named.
        if (!jp->own || (connected && !jp->other) || jp->own == jp->other) {
            continue;
        }
        btRigidBody& own = *jp->own->rigid;
        btTransform frame_own = btTransform::getIdentity();
        if (jp->other) {
            btRigidBody& other = *jp->other->rigid;
            // Own's present pose seen from other, so both frames coincide now and the limits count
            // from this pose.
            btTransform frame_other = other.getWorldTransform().inverse() * own.getWorldTransform();
            jp->constraint =
                std::make_unique<btGeneric6DofConstraint>(other, own, frame_other, frame_own, true);
        } else {
            // With no second body, Bullet holds own to the world at its present pose.
            jp->constraint = std::make_unique<btGeneric6DofConstraint>(own, frame_own, true);
        }
        set_limits(*jp->constraint, j);
        // True stops the linked bodies from colliding with each other.
        dynamics.addConstraint(jp->constraint.get(), true);
    }
}

void PhysicsWorld::Impl::disconnect(JointProxy& jp) {
    if (jp.constraint) {
        // The world keeps a bare pointer, so it must let go before the constraint is destroyed.
        dynamics.removeConstraint(jp.constraint.get());
        jp.constraint.reset();
    }
}

void PhysicsWorld::Impl::disconnect_joints_of(const BodyProxy& b) {
    for (auto& jp : joints) {
        // A pending proxy may hold outdated body pointers, but connecting looks them up again.
        if (jp->constraint && (jp->own == &b || jp->other == &b)) {
            disconnect(*jp);
        }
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
    // Moving the unique_ptr leaves the proxy's address unchanged, so m_proxy stays valid.
    m_impl->joints.push_back(std::move(jp));
}

void PhysicsWorld::remove_joint(ConfigurableJoint& joint) {
    JointProxy* jp = joint.m_proxy;
    if (!jp) {
        return;
    }
    // This must precede the erase, which destroys the proxy.
    m_impl->disconnect(*jp);
    joint.m_proxy = nullptr;
    std::erase_if(m_impl->joints, [&](const auto& owned) { return owned.get() == jp; });
}

}  // namespace engine
