#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

enum class ColliderShape { box, sphere, capsule, mesh };

// A shape on its object for queries, contacts and triggers. The object gives the tag and the
// layer; the transform gives the pose, and its lossy scale scales the shape. A collider joins
// the world's PhysicsWorld service while it is enabled and its object active.
//
// Triggers report overlaps (on_trigger_*) and never block anything; other colliders block
// rigid bodies and character controllers and report contacts (on_collision_*) with rigid
// bodies.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;
    Collider* as_collider() override { return this; }

    bool is_trigger() const { return m_trigger; }
    void set_trigger(bool trigger);
    // In the object's own space, before scaling.
    Vec3 centre() const { return m_centre; }
    void set_centre(Vec3 centre);

    // Which pairs it makes, as group and mask bits: two colliders pair (and report) only when
    // each one's group shares a bit with the other's mask, so that pairs nothing answers (the
    // reach of one zombie and the body of another) never enter the pair pipeline. Every
    // collider starts in group 1 and pairs with all; queries and sweeps ignore these.
    std::uint32_t pair_group() const { return m_pair_group; }
    std::uint32_t pair_mask() const { return m_pair_mask; }
    void set_pair_filter(std::uint32_t group, std::uint32_t mask);

    // The rigid body on the same object, when there is one.
    Rigidbody* attached_rigidbody() const;

    virtual ColliderShape shape() const = 0;
    // Creation order of colliders (copies are new colliders): sphere overlaps list their
    // results in this order.
    std::uint64_t serial() const { return m_serial; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    // A renewed collider sorts as a new copy would: it takes the next serial, which the
    // physics world reads when the collider joins it again.
    void on_renew() override;
    // Tells the physics world that the shape's dimensions changed.
    void shape_changed();

private:
    friend class PhysicsWorld;

    Vec3 m_centre;
    bool m_trigger = false;
    std::uint32_t m_pair_group = 1;
    std::uint32_t m_pair_mask = ~std::uint32_t{0};
    std::uint64_t m_serial;
    PhysicsWorld* m_physics = nullptr;
    ColliderProxy* m_proxy = nullptr;
};

class BoxCollider : public Collider {
    BULWARK_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 centre = Vec3::zero());

    Vec3 size() const { return m_size; }
    // Negative components are taken as positive.
    void set_size(Vec3 size);
    ColliderShape shape() const override { return ColliderShape::box; }

private:
    Vec3 m_size = Vec3::one();
};

class SphereCollider : public Collider {
    BULWARK_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 centre = Vec3::zero());

    // Scaled by the largest scale component.
    float radius() const { return m_radius; }
    void set_radius(float radius);
    ColliderShape shape() const override { return ColliderShape::sphere; }

private:
    float m_radius = 0.5f;
};

enum class Axis { x, y, z };

class CapsuleCollider : public Collider {
    BULWARK_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis axis = Axis::y, Vec3 centre = Vec3::zero());

    // The radius is scaled by the larger scale component across the axis, the height by the
    // one along it. The height is end to end, caps included; it is never less than two radii.
    float radius() const { return m_radius; }
    void set_radius(float radius);
    float height() const { return m_height; }
    void set_height(float height);
    Axis axis() const { return m_axis; }
    void set_axis(Axis axis);
    ColliderShape shape() const override { return ColliderShape::capsule; }

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_axis = Axis::y;
};

// Triangles in the object's own space (three indices per triangle), for the ground and other
// static scenery. A mesh collider on an object with a rigid body takes no part in the body.
class MeshCollider : public Collider {
    BULWARK_COMPONENT(MeshCollider)
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices);

    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    // Triangles with an index outside the vertex list are reported and left out.
    void set_triangles(std::vector<Vec3> vertices, std::vector<int> indices);
    ColliderShape shape() const override { return ColliderShape::mesh; }

private:
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
