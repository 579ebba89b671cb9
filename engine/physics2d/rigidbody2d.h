#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

class Physics2DWorld;
struct Body2DProxy;

enum class Body2DType { dynamic, kinematic, fixed };
enum class Force2DMode { force, impulse };

// A body of the 2D world that carries the colliders of its object. Dynamic bodies move by
// forces and velocity and write their pose back to the transform after each fixed step;
// setting the transform moves them there. Kinematic and fixed bodies follow their transform.
class Rigidbody2D : public Component {
    BULWARK_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    Body2DType body_type() const { return m_type; }
    void set_body_type(Body2DType type);
    float mass() const { return m_mass; }
    void set_mass(float mass);
    float gravity_scale() const { return m_gravity_scale; }
    void set_gravity_scale(float scale);
    float linear_damping() const { return m_linear_damping; }
    void set_linear_damping(float damping);
    bool fixed_rotation() const { return m_fixed_rotation; }
    void set_fixed_rotation(bool fixed);

    // Zero while the body is not in a world.
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    // Non-finite forces are ignored.
    void add_force(Vec2 force, Force2DMode mode = Force2DMode::force);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Physics2DWorld;
    void changed();

    Body2DType m_type = Body2DType::dynamic;
    float m_mass = 1.0f;
    float m_gravity_scale = 1.0f;
    float m_linear_damping = 0.0f;
    bool m_fixed_rotation = false;
    Vec2 m_pending_velocity;
    Physics2DWorld* m_physics = nullptr;
    Body2DProxy* m_proxy = nullptr;
};

}  // namespace engine
