/*
 * Ends short-lived effects after a set time, in one of two ways chosen by whether the parent has
 * an ObjectPool. A pooled copy schedules hand_back each time it is enabled and cancels it when
 * disabled; any other copy is destroyed once, by a delay set at its start. The explosion built
 * here uses FX_LifeTime instead.
 */
#include "content/battle/timed_expiry.h"

#include "battle/effects/fx_lifetime.h"
#include "content/battle/effect_content.h"
#include "core/object_pool.h"
#include "engine/render/particle_system.h"
#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::content {

const engine::MethodTable& timed_expiry::method_table() {
    // invoke finds the method by this name, so the string must match the one in on_enable.
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("hand_back", &timed_expiry::hand_back);
    return table;
}

bool timed_expiry::pooled() const {
    const engine::SceneObject* parent = object().parent();
    return parent && parent->get_component<ObjectPool>();
}

void timed_expiry::hand_back() {
    return_to_parent_pool(object());
}

void timed_expiry::on_enable() {
    if (pooled()) {
        invoke("hand_back", m_seconds);
    }
}

// Put away early, a copy keeps no call that would hand it back once it is shown again.
void timed_expiry::on_disable() {
    if (pooled()) {
        cancel_invoke();
    }
}

void timed_expiry::on_start() {
    if (!pooled()) {
        world().destroy(object(), m_seconds);
    }
}

void build_explosion(engine::SceneObject& item) {
    auto& fire = item.add_component<engine::ParticleSystem>();
    fire.loop = false;
    // 0.25 s at 160 a second gives about 40 particles, the last gone by 0.85 s, within the 1 s
    // lifetime below.
    fire.duration = 0.25f;
    fire.emission_rate = 160.0f;
    fire.start_lifetime = 0.6f;
    fire.start_speed = 6.0f;
    fire.start_size = 0.9f;
    fire.start_color = engine::Color(1.0f, 0.55f, 0.15f, 1.0f);
    fire.shape_angle = 80.0f;
    fire.gravity_modifier = 0.5f;
    item.transform().set_euler_angles(engine::Vec3(-90.0f, 0.0f, 0.0f));
    item.add_component<FX_LifeTime>().LifeTime = 1.0f;
    add_explosion_light(item, 1.0f);
    add_blast_sound(item, 0.1f);
}

}  // namespace bulwark::content
