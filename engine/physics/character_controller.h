#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Which sides of the capsule touched something during a move.
enum CollisionFlags : unsigned {
    collided_none = 0,
    collided_sides = 1u << 0,
    collided_above = 1u << 1,
    collided_below = 1u << 2,
};

// An upright capsule moved by hand: move() sweeps it through the world, stopping at and
// sliding along non-trigger colliders (triggers see it and report it). It is itself a
// collider (never a trigger): queries find it, and rigid bodies bump into it. Setting the
// transform's position teleports it. The radius is scaled by the larger of the x and z scale
// components, the height by y.
class CharacterController : public Collider {
    BULWARK_COMPONENT(CharacterController)
public:
    CharacterController() = default;
    CharacterController(float radius, float height, Vec3 centre = Vec3::zero());

    float radius() const { return m_radius; }
    void set_radius(float radius);
    float height() const { return m_height; }
    void set_height(float height);

    // Moves by motion (world units), as far as the colliders let it, sliding along what it
    // meets. A disabled controller, one on an inactive object or one outside a physics world
    // does not move and reports nothing.
    CollisionFlags move(Vec3 motion);
    CollisionFlags collision_flags() const { return m_flags; }
    // Whether the last move touched something below.
    bool is_grounded() const { return (m_flags & collided_below) != 0; }

    ColliderShape shape() const override { return ColliderShape::capsule; }

private:
    friend class PhysicsWorld;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    CollisionFlags m_flags = collided_none;
};

}  // namespace engine
