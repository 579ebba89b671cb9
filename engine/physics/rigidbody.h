#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
    // Continuous, in newtons: acts over the next fixed step (applied once = one step of it).
    force,
    // Continuous, mass ignored: like force times the mass.
    acceleration,
    // At once, in newton-seconds: the velocity changes by impulse / mass.
    impulse,
    // At once, mass ignored: the velocity changes by the value.
    velocity_change,
};

// Puts its object under simulation. The non-trigger box, sphere and capsule colliders of the
// same object make up the body's shape (with none, the body only moves); the body's origin is
// the object's position. After each fixed step the pose is written back to the transform.
// A kinematic body is not simulated: it follows its transform and pushes dynamic bodies.
// Setting the transform of a dynamic body teleports it.
class Rigidbody : public Component {
    BULWARK_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Values at or below zero are reported and ignored.
    void set_mass(float mass);
    bool use_gravity() const { return m_use_gravity; }
    void set_use_gravity(bool use);
    bool is_kinematic() const { return m_kinematic; }
    void set_kinematic(bool kinematic);

    Vec3 velocity() const;
    void set_velocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 velocity);

    // Through the centre of mass; ignored by kinematic bodies.
    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    // About the centre of mass, in world axes; modes as for add_force.
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;

    float m_mass = 1.0f;
    bool m_use_gravity = true;
    bool m_kinematic = false;
    // Kept while the body is out of the world, and handed to it when it joins.
    Vec3 m_velocity;
    Vec3 m_angular_velocity;
    PhysicsWorld* m_physics = nullptr;
    BodyProxy* m_proxy = nullptr;
};

}  // namespace engine
