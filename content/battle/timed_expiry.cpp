#include "content/battle/timed_expiry.h"

#include "core/object_pool.h"
#include "engine/render/particle_system.h"
#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::content {

void timed_expiry::on_start() {
    world().destroy(object(), m_seconds);
}

const engine::MethodTable& pooled_expiry::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("expire", &pooled_expiry::expire);
    return table;
}

void pooled_expiry::on_enable() {
    invoke("expire", m_seconds);
}

void pooled_expiry::expire() {
    return_to_parent_pool(object());
}

void build_explosion(engine::SceneObject& item) {
    auto& fire = item.add_component<engine::ParticleSystem>();
    fire.loop = false;
    fire.duration = 0.25f;
    fire.emission_rate = 160.0f;
    fire.start_lifetime = 0.6f;
    fire.start_speed = 6.0f;
    fire.start_size = 0.9f;
    fire.start_color = engine::Color(1.0f, 0.55f, 0.15f, 1.0f);
    fire.shape_angle = 80.0f;
    fire.gravity_modifier = 0.5f;
    item.transform().set_euler_angles(engine::Vec3(-90.0f, 0.0f, 0.0f));
    item.add_component<pooled_expiry>(1.0f);
}

}  // namespace bulwark::content
