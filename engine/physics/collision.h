#pragma once

#include <array>
#include <span>

#include "engine/math/vec.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vec3 point;
    // Points from the other collider towards the receiving one.
    Vec3 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

// What a contact event tells one of the two objects; every field describes the other side.
// Exit events carry no contact points.
struct Collision {
    static constexpr int max_contacts = 4;

    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    // The rigid body the other collider belongs to; null for a collider without one.
    Rigidbody* rigidbody = nullptr;
    // The other side's velocity minus the receiver's: how fast the other closes in.
    Vec3 relative_velocity;
    std::array<ContactPoint, max_contacts> contacts{};
    int contact_count = 0;

    std::span<const ContactPoint> contact_points() const {
        return {contacts.data(), static_cast<std::size_t>(contact_count)};
    }
};

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

}  // namespace engine
