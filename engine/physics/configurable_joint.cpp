/*
 * Keeps a joint's limits and axis motions in range and its registration with the PhysicsWorld
 * current. Each setter stores its value and calls changed(), which takes a registered joint out
 * and adds it again, so that it is rebuilt from the new settings.
 */
#include "engine/physics/configurable_joint.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

// The world and proxy pointers stay null, so the copy registers for itself in on_enable.
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : Component(other),
      m_connected(other.m_connected),
      m_linear_limit(other.m_linear_limit),
      m_low_x(other.m_low_x),
      m_high_x(other.m_high_x),
      m_limit_y(other.m_limit_y),
      m_limit_z(other.m_limit_z) {
    std::copy(std::begin(other.m_linear), std::end(other.m_linear), std::begin(m_linear));
    std::copy(std::begin(other.m_angular), std::end(other.m_angular), std::begin(m_angular));
}

ConfigurableJoint::~ConfigurableJoint() {
    if (m_physics) {
        m_physics->remove_joint(*this);
    }
}

void ConfigurableJoint::set_connected_body(Rigidbody* body) {
    m_connected = body;
    changed();
}

void ConfigurableJoint::set_linear_limit(float limit) {
    m_linear_limit = std::max(limit, 0.0f);
    changed();
}

// The pair may come in either order: (30, -200) is sorted, then clamped, to low -180 and high 30.
void ConfigurableJoint::set_angular_x_limits(float low, float high) {
    m_low_x = std::clamp(std::min(low, high), -180.0f, 180.0f);
    m_high_x = std::clamp(std::max(low, high), -180.0f, 180.0f);
    changed();
}

void ConfigurableJoint::set_angular_y_limit(float limit) {
    m_limit_y = std::clamp(limit, 0.0f, 90.0f);
    changed();
}

void ConfigurableJoint::set_angular_z_limit(float limit) {
    m_limit_z = std::clamp(limit, 0.0f, 180.0f);
    changed();
}

// The axis indexes a three-element array unchecked, so it must be 0, 1 or 2.
void ConfigurableJoint::set_linear(int axis, JointMotion m) {
    m_linear[axis] = m;
    changed();
}

void ConfigurableJoint::set_angular(int axis, JointMotion m) {
    m_angular[axis] = m;
    changed();
}

// Without a proxy the joint only keeps the setting; on_enable hands it over later. Testing
// m_physics alone would add a disabled joint, since on_disable leaves that pointer set.
void ConfigurableJoint::changed() {
    if (m_physics && m_proxy) {
        m_physics->remove_joint(*this);
        m_physics->add_joint(*this);
    }
}

// A body already on the object is kept as it is.
void ConfigurableJoint::on_create() {
    if (!object().get_component<Rigidbody>()) {
        object().add_component<Rigidbody>();
    }
}

void ConfigurableJoint::on_enable() {
    if (!m_physics) {
        m_physics = world().find_service<PhysicsWorld>();
    }
    if (m_physics) {
        m_physics->add_joint(*this);
    }
}

void ConfigurableJoint::on_disable() {
    if (m_physics) {
        m_physics->remove_joint(*this);
    }
}

void ConfigurableJoint::on_destroy() {
    if (m_physics) {
        m_physics->remove_joint(*this);
    }
    // Cleared so that the destructor does not remove the joint a second time.
    m_physics = nullptr;
}

}  // namespace engine
