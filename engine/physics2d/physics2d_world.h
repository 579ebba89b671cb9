#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/math/vec.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/world.h"

namespace engine {

using LayerMask2D = std::uint32_t;
inline constexpr LayerMask2D all_layers_2d = 0xFFFFFFFFu;

// Whether a ray query hits trigger colliders too.
enum class HitTriggers2D : bool { no, yes };
// A disabled collider ends its pairs with exit events at the next step; a destroyed one ends
// them silently.
enum class ColliderRemoval : bool { disabled, destroyed };

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    SceneObject* object = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
};

// The 2D physics of one World, in the x-y plane: the app provides it as a service and adds it
// as a system,
//     world.provide<Physics2DWorld>(&physics); world.add_system(physics);
// and 2D colliders and bodies join it while they are enabled on active objects. It steps on
// the world's fixed step, like the 3D physics.
//
// Poses: before each step and each query, bodies and colliders whose transform changed since it
// was last mirrored are moved there (a changed lossy scale rebuilds the shape); after each step
// dynamic bodies write their x, y and rotation about z to their transform (z is kept).
//
// Events. After each fixed step the touching pairs are compared with those of the step before;
// each pair gets enter, stay or exit, delivered to every Contact2DHandler component of both
// objects (collision events for two solid colliders, trigger events when either is a trigger),
// pair by pair in the colliders' creation order. A pair touches only when one side belongs to a
// dynamic body; colliders of one object never pair. An object deactivated or being destroyed
// receives nothing. A collider that is disabled or whose object is deactivated ends its pairs
// with exit at the next step, delivered to the sides still active; a destroyed collider's
// pairs end silently. An exception in a handler is logged and the other deliveries go on.
//
// Internally one world unit is a tenth of a metre, so that a map hundreds of units wide moves
// at the speeds the solver handles well; nothing outside sees that.
class Physics2DWorld : public WorldSystem {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    Physics2DWorld();
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    Vec2 gravity() const { return m_gravity; }
    void set_gravity(Vec2 gravity);

    // The nearest hit along the ray within max_distance, on colliders whose object's layer is
    // in mask, triggers included unless asked otherwise. A zero or non-finite direction hits
    // nothing; a collider the ray starts inside is not hit.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float max_distance = infinity,
                                        LayerMask2D mask = all_layers_2d,
                                        HitTriggers2D triggers = HitTriggers2D::yes);

    void fixed_step(float dt) override;

    // The components' side of the service.
    void add_collider(Collider2D& collider);
    void remove_collider(Collider2D& collider, ColliderRemoval removal);
    void collider_changed(Collider2D& collider);
    void add_body(Rigidbody2D& body);
    void remove_body(Rigidbody2D& body);
    void body_changed(Rigidbody2D& body);
    Vec2 body_velocity(const Rigidbody2D& body) const;
    void set_body_velocity(Rigidbody2D& body, Vec2 velocity);
    void apply_force(Rigidbody2D& body, Vec2 force, Force2DMode mode);

    struct Impl;

private:
    Vec2 m_gravity{0.0f, -9.81f};
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
