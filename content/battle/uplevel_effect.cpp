/*
 * Sets up a one-shot burst of sparks on the given object and adds a timed_expiry to remove it.
 */
#include "content/battle/uplevel_effect.h"

#include "content/battle/timed_expiry.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"

namespace bulwark::content {

void build_uplevel_effect(engine::SceneObject& root) {
    auto& sparks = root.add_component<engine::ParticleSystem>();
    // Without looping, 0.3 s at 120 a second makes about 36 sparks; the last fade at 1.0 s, just
    // as the expiry falls due.
    sparks.loop = false;
    sparks.duration = 0.3f;
    sparks.emission_rate = 120.0f;
    sparks.start_lifetime = 0.7f;
    sparks.start_speed = 3.5f;
    sparks.start_size = 0.25f;
    sparks.start_color = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
    sparks.shape_angle = 20.0f;
    sparks.gravity_modifier = -0.2f;
    // Emitting along its own z: turned to face up.
    root.transform().set_local_euler_angles(engine::Vec3(-90.0f, 0.0f, 0.0f));
    root.add_component<timed_expiry>(1.0f);
}

}  // namespace bulwark::content
