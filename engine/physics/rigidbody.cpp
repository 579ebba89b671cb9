/*
 * Keeps a body's settings and velocities in the component and passes them to the physics world
 * while m_proxy is set. Setters store the value before notifying, so one set outside the
 * simulation is kept; forces and torques are not stored and are dropped there. Enabling finds the
 * world and joins it, while disabling leaves it but keeps the pointer for the next enable.
 */
#include "engine/physics/rigidbody.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Velocities come through the getters, so a copy of a simulated body starts with its current
// motion. m_physics and m_proxy stay null until the copy itself is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      m_mass(other.m_mass),
      m_use_gravity(other.m_use_gravity),
      m_kinematic(other.m_kinematic),
      m_velocity(other.velocity()),
      m_angular_velocity(other.angular_velocity()) {}

Rigidbody::~Rigidbody() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
}

void Rigidbody::set_mass(float mass) {
    // The negated test also rejects NaN, which mass <= 0 would let through.
    if (!(mass > 0.0f)) {
        DebugLog::write("rigid body mass must be above 0");
        return;
    }
    m_mass = mass;
    if (m_proxy) {
        m_physics->body_changed(*this);
    }
}

void Rigidbody::set_use_gravity(bool use) {
    m_use_gravity = use;
    if (m_proxy) {
        m_physics->body_changed(*this);
    }
}

void Rigidbody::set_kinematic(bool kinematic) {
    m_kinematic = kinematic;
    if (m_proxy) {
        m_physics->body_changed(*this);
    }
}

Vec3 Rigidbody::velocity() const {
    return m_proxy ? m_physics->body_velocity(*this) : m_velocity;
}

void Rigidbody::set_velocity(Vec3 velocity) {
    m_velocity = velocity;
    if (m_proxy) {
        m_physics->set_body_velocity(*this, velocity);
    }
}

Vec3 Rigidbody::angular_velocity() const {
    return m_proxy ? m_physics->body_angular_velocity(*this) : m_angular_velocity;
}

void Rigidbody::set_angular_velocity(Vec3 velocity) {
    m_angular_velocity = velocity;
    if (m_proxy) {
        m_physics->set_body_angular_velocity(*this, velocity);
    }
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (m_proxy) {
        m_physics->apply_force(*this, force, mode);
    }
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (m_proxy) {
        m_physics->apply_torque(*this, torque, mode);
    }
}

void Rigidbody::on_enable() {
    if (!m_physics) {
        m_physics = world().find_service<PhysicsWorld>();
    }
    if (m_physics) {
        m_physics->add_body(*this);
    }
}

void Rigidbody::on_disable() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
}

void Rigidbody::on_destroy() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
    // With the pointer cleared, the destructor does not ask for removal again.
    m_physics = nullptr;
}

}  // namespace engine
