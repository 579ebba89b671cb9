#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace engine {

// Whether a ray query hits trigger colliders too.
enum class HitTriggers : bool { no, yes };

// The 3D physics of one World: the app provides it as a service and adds it as a system,
//     world.provide<PhysicsWorld>(&physics); world.add_system(physics);
// and colliders, bodies and joints join it while they are enabled on active objects.
//
// Queries see the transforms as they stand at the call: colliders whose transform changed
// since it was last mirrored are brought up to date first. Disabled colliders and colliders of
// inactive objects are never found.
//
// Events. After each fixed step the pairs of colliders that touch are compared with those of
// the step before; each pair gets enter (new), stay (still touching) or exit (no longer
// touching), delivered to every component of both objects through the on_collision_* and
// on_trigger_* hooks, pair by pair in the colliders' creation order. Which pairs report:
//   - a trigger and a non-trigger collider on different objects (a trigger moved by setting its
//     transform, a static trigger, a character controller: all count);
//   - two triggers when one of them belongs to a rigid body;
//   - two non-trigger colliders when one of them belongs to a dynamic (non-kinematic) body.
// Colliders of the same object never pair. Before each delivery the receiving object is
// checked again: an object deactivated or being destroyed receives nothing, and an enter or
// stay whose collider left the world during the same delivery round is dropped.
// Leaving: when a collider is disabled or its object deactivated, each pair it was touching
// gets exit once at the next fixed step, delivered to whichever sides are still active (the
// disabled collider's own object included, when it is active). A destroyed collider's pairs end
// silently, as there is no collider left to name. An exception in a handler is written to the
// debug log; the other deliveries go on.
class PhysicsWorld : public WorldSystem {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return m_gravity; }
    void set_gravity(Vec3 gravity);
    // Makes room in the step's lists for at least this many touching pairs (a world starts
    // with room for 512), so that a battle whose crowd is known when it starts (each zombie's
    // reach touches the ground, a defence or the character) grows none of them while it runs.
    void make_room_for_pairs(std::size_t pairs);
    Layers& layers() { return m_layers; }
    const Layers& layers() const { return m_layers; }

    // The nearest hit along the ray within max_distance, on colliders whose object's layer is
    // in mask, triggers included unless asked otherwise. A zero direction hits nothing.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = infinity,
                                      LayerMask mask = all_layers,
                                      HitTriggers triggers = HitTriggers::yes);
    // Every collider the ray meets (one hit each, its nearest point), nearest first.
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = infinity,
                                        LayerMask mask = all_layers,
                                        HitTriggers triggers = HitTriggers::yes);
    // The same into a buffer the caller keeps (cleared first), so that a query made every frame
    // allocates nothing once the buffer has grown.
    void raycast_all(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                     HitTriggers triggers, std::vector<RaycastHit>& hits);
    // The colliders that touch or lie inside the sphere, triggers included, in creation order.
    std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, LayerMask mask = all_layers);
    // The same into a buffer the caller keeps (cleared first); triggers left out when asked, as
    // a caller that looks for bodies to aim at does (a crowd's reach spheres double the list).
    void overlap_sphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& found,
                        HitTriggers triggers = HitTriggers::yes);

    // Simulates dt seconds, writes the bodies' poses to their transforms, then delivers the
    // contact and trigger events.
    void fixed_step(float dt) override;

    // The components' side of the service; game code uses the components.
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    void forget_collider(Collider& collider);
    void collider_changed(Collider& collider);
    void add_body(Rigidbody& body);
    void remove_body(Rigidbody& body);
    void body_changed(Rigidbody& body);
    Vec3 body_velocity(const Rigidbody& body) const;
    Vec3 body_angular_velocity(const Rigidbody& body) const;
    void set_body_velocity(Rigidbody& body, Vec3 velocity);
    void set_body_angular_velocity(Rigidbody& body, Vec3 velocity);
    void apply_force(Rigidbody& body, Vec3 force, ForceMode mode);
    void apply_torque(Rigidbody& body, Vec3 torque, ForceMode mode);
    void add_joint(ConfigurableJoint& joint);
    void remove_joint(ConfigurableJoint& joint);
    CollisionFlags move_character(CharacterController& controller, Vec3 motion);

    struct Impl;

private:
    enum class RayHits : bool { nearest, every_collider };
    // The hits of a ray: only the nearest, or every collider's nearest point.
    void cast_ray(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                  HitTriggers triggers, RayHits wanted, std::vector<RaycastHit>& hits);
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    Layers m_layers;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
