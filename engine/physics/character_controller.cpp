/*
 * Keeps the capsule's size and hands each move to the PhysicsWorld service, remembering the sides
 * it reports as touched.
 */
#include "engine/physics/character_controller.h"

#include "engine/physics/physics_world.h"

namespace engine {

CharacterController::CharacterController(float radius, float height, Vec3 centre)
    : m_radius(radius > 0.0f ? radius : 0.0f), m_height(height > 0.0f ? height : 0.0f) {
    set_centre(centre);
}

// A negative or NaN radius fails the comparison and becomes 0.
void CharacterController::set_radius(float radius) {
    m_radius = radius > 0.0f ? radius : 0.0f;
    shape_changed();
}

void CharacterController::set_height(float height) {
    m_height = height > 0.0f ? height : 0.0f;
    shape_changed();
}

CollisionFlags CharacterController::move(Vec3 motion) {
    // The early returns leave m_flags alone, so is_grounded() still tells of the last move that
    // reached the physics world.
    if (!is_active_and_enabled()) {
        return collided_none;
    }
    PhysicsWorld* physics = world().find_service<PhysicsWorld>();
    if (!physics) {
        return collided_none;
    }
    m_flags = physics->move_character(*this, motion);
    return m_flags;
}

}  // namespace engine
