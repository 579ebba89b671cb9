/*
 * Ties a 2D collider's lifetime and shape to the physics world. Enabling hands the collider over;
 * the later calls go through m_physics and do nothing while it is null. Changes to shape, offset
 * or trigger flag are stored first and then announced through shape_changed, so the world reads
 * the new values.
 */
#include "engine/physics2d/collider2d.h"

#include <atomic>
#include <cmath>

#include "engine/physics2d/physics2d_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> serial{0};
    // Pre-increment makes the first serial 1; the atomic keeps serials distinct across threads.
    return ++serial;
}
}  // namespace

Collider2D::Collider2D() : m_serial(next_serial()) {}

// A copy takes a serial of its own, and m_physics is not carried over.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      m_offset(other.m_offset),
      m_trigger(other.m_trigger),
      m_serial(next_serial()) {}

Collider2D::~Collider2D() {
    if (m_physics) {
        m_physics->remove_collider(*this, ColliderRemoval::destroyed);
    }
}

void Collider2D::set_trigger(bool trigger) {
    if (m_trigger != trigger) {
        m_trigger = trigger;
        shape_changed();
    }
}

void Collider2D::set_offset(Vec2 offset) {
    m_offset = offset;
    shape_changed();
}

Rigidbody2D* Collider2D::attached_rigidbody() const {
    return get_component<Rigidbody2D>();
}

void Collider2D::on_enable() {
    if (auto* physics = world().find_service<Physics2DWorld>()) {
        physics->add_collider(*this);
    }
}

void Collider2D::on_disable() {
    if (m_physics) {
        // A disable that is part of the object's destruction is reported as destroyed, not
        // disabled.
        m_physics->remove_collider(*this, object().is_destroying() ? ColliderRemoval::destroyed
                                                                   : ColliderRemoval::disabled);
    }
}

void Collider2D::on_destroy() {
    if (m_physics) {
        m_physics->remove_collider(*this, ColliderRemoval::destroyed);
    }
}

void Collider2D::shape_changed() {
    if (m_physics) {
        m_physics->collider_changed(*this);
    }
}

void CircleCollider2D::set_radius(float radius) {
    m_radius = std::fabs(radius);
    shape_changed();
}

// Stores {-2, 3} as {2, 3} without telling the world; set_size adds that call.
void BoxCollider2D::set_size_only(Vec2 size) {
    m_size = {std::fabs(size.x), std::fabs(size.y)};
}

void BoxCollider2D::set_size(Vec2 size) {
    set_size_only(size);
    shape_changed();
}

}  // namespace engine
