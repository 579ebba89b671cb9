/*
 * Holds a body's settings and forwards them to the Physics2DWorld it has joined. m_physics is set
 * by add_body and cleared by remove_body, so on_disable, on_destroy and the destructor can each
 * ask for removal and only the first does it.
 */
#include "engine/physics2d/rigidbody2d.h"

#include "engine/physics2d/physics2d_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

// The world pointers are left null: with a copied m_proxy, setting the copy's velocity would move
// the original's body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      m_type(other.m_type),
      m_mass(other.m_mass),
      m_gravity_scale(other.m_gravity_scale),
      m_linear_damping(other.m_linear_damping),
      m_fixed_rotation(other.m_fixed_rotation) {}

Rigidbody2D::~Rigidbody2D() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
}

void Rigidbody2D::set_body_type(Body2DType type) {
    m_type = type;
    changed();
}

void Rigidbody2D::set_mass(float mass) {
    // Zero, negative and NaN masses fail this test and leave the old one.
    if (mass > 0.0f) {
        m_mass = mass;
        changed();
    }
}

void Rigidbody2D::set_gravity_scale(float scale) {
    m_gravity_scale = scale;
    changed();
}

void Rigidbody2D::set_linear_damping(float damping) {
    m_linear_damping = damping < 0.0f ? 0.0f : damping;
    changed();
}

void Rigidbody2D::set_fixed_rotation(bool fixed) {
    m_fixed_rotation = fixed;
    changed();
}

Vec2 Rigidbody2D::velocity() const {
    return m_physics ? m_physics->body_velocity(*this) : Vec2{};
}

void Rigidbody2D::set_velocity(Vec2 velocity) {
    if (m_physics) {
        m_physics->set_body_velocity(*this, velocity);
    } else {
        // Kept for add_body, which gives it to the new Box2D body; add_force keeps nothing.
        m_pending_velocity = velocity;
    }
}

void Rigidbody2D::add_force(Vec2 force, Force2DMode mode) {
    if (m_physics) {
        m_physics->apply_force(*this, force, mode);
    }
}

void Rigidbody2D::on_enable() {
    if (auto* physics = world().find_service<Physics2DWorld>()) {
        physics->add_body(*this);
    }
}

void Rigidbody2D::on_disable() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
}

void Rigidbody2D::on_destroy() {
    if (m_physics) {
        m_physics->remove_body(*this);
    }
}

void Rigidbody2D::changed() {
    if (m_physics) {
        m_physics->body_changed(*this);
    }
}

}  // namespace engine
