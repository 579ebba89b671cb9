/*
 * Holds the settings of the box, sphere, capsule and mesh shapes and keeps the PhysicsWorld told
 * about them. Setters store a cleaned-up value and then pass through shape_changed, which does
 * nothing until on_enable has found the world. The world pointer outlives on_disable, so a change
 * made while disabled is still reported. One counter shared by all colliders hands out the
 * serials.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Raised before use, so the first collider gets serial 1.
std::uint64_t g_next_serial = 0;

Vec3 abs_vec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// A NaN fails the comparison and becomes 0 too.
float non_negative(float v) {
    return v > 0.0f ? v : 0.0f;
}
}  // namespace

Collider::Collider() : m_serial(++g_next_serial) {}

// The world pointer and the proxy are left null on purpose: they belong to the source's
// registration, and the copy gets its own when it is enabled.
Collider::Collider(const Collider& other)
    : Component(other),
      m_centre(other.m_centre),
      m_trigger(other.m_trigger),
      m_pair_group(other.m_pair_group),
      m_pair_mask(other.m_pair_mask),
      m_serial(++g_next_serial) {}

void Collider::on_renew() {
    m_serial = ++g_next_serial;
}

Collider::~Collider() {
    if (m_physics) {
        m_physics->forget_collider(*this);
    }
}

// An unchanged value returns without a notice to the world.
void Collider::set_trigger(bool trigger) {
    if (trigger != m_trigger) {
        m_trigger = trigger;
        shape_changed();
    }
}

void Collider::set_pair_filter(std::uint32_t group, std::uint32_t mask) {
    if (group != m_pair_group || mask != m_pair_mask) {
        m_pair_group = group;
        m_pair_mask = mask;
        shape_changed();
    }
}

void Collider::set_centre(Vec3 centre) {
    m_centre = centre;
    shape_changed();
}

Rigidbody* Collider::attached_rigidbody() const {
    return object().get_component<Rigidbody>();
}

void Collider::on_enable() {
    if (!m_physics) {
        m_physics = world().find_service<PhysicsWorld>();
    }
    if (m_physics) {
        m_physics->add_collider(*this);
    }
}

void Collider::on_disable() {
    if (m_physics) {
        m_physics->remove_collider(*this);
    }
}

void Collider::on_destroy() {
    if (m_physics) {
        m_physics->forget_collider(*this);
    }
}

void Collider::shape_changed() {
    if (m_physics) {
        m_physics->collider_changed(*this);
    }
}

// The base starts with no world, so the set_centre call here only stores the value.
BoxCollider::BoxCollider(Vec3 size, Vec3 centre) : m_size(abs_vec(size)) {
    set_centre(centre);
}

void BoxCollider::set_size(Vec3 size) {
    m_size = abs_vec(size);
    shape_changed();
}

SphereCollider::SphereCollider(float radius, Vec3 centre) : m_radius(non_negative(radius)) {
    set_centre(centre);
}

void SphereCollider::set_radius(float radius) {
    m_radius = non_negative(radius);
    shape_changed();
}

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, Vec3 centre)
    : m_radius(non_negative(radius)), m_height(non_negative(height)), m_axis(axis) {
    set_centre(centre);
}

void CapsuleCollider::set_radius(float radius) {
    m_radius = non_negative(radius);
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    m_height = non_negative(height);
    shape_changed();
}

void CapsuleCollider::set_axis(Axis axis) {
    m_axis = axis;
    shape_changed();
}

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices) {
    set_triangles(std::move(vertices), std::move(indices));
}

// Both lists arrive by value, so clearing m_indices leaves the list being read intact even if a
// caller passes this mesh's own indices().
void MeshCollider::set_triangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    m_vertices = std::move(vertices);
    m_indices.clear();
    const int count = static_cast<int>(m_vertices.size());
    bool dropped = indices.size() % 3 != 0;
    // With 4 vertices and indices 0 1 2, 2 3 4, 0, the first triangle is kept, the second goes
    // because 4 is past the last vertex, and the lone 0 is never reached. Writing i + 2 on the
    // left avoids an unsigned wrap when the list is empty.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            dropped = true;
            continue;
        }
        m_indices.insert(m_indices.end(), {a, b, c});
    }
    // One message covers the whole call, however many triangles were dropped.
    if (dropped) {
        DebugLog::write("mesh collider: triangles with missing vertices left out");
    }
    shape_changed();
}

}  // namespace engine
