#include "content/battle/effect_content.h"

#include "battle/effects/billboards.h"
#include "battle/effects/effect_lights.h"
#include "battle/effects/fx_lifetime.h"
#include "battle/effects/muzzle_flash.h"
#include "content/battle/model_parts.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/scene/scene_object.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kFlashColour{1.0f, 0.6f, 0.2f, 1.0f};
constexpr Color kFlashLight{1.0f, 0.75f, 0.35f, 1.0f};
// A copied flash lives for three blinks.
constexpr float kCopyLifetime = 0.15f;

engine::Light& add_point_light(engine::SceneObject& object, Color colour, float range,
                               float intensity) {
    auto& light = object.add_component<engine::Light>();
    light.type = engine::LightType::point;
    light.color = colour;
    light.range = range;
    light.intensity = intensity;
    return light;
}

}  // namespace

engine::SceneObject& add_muzzle_flash(engine::SceneObject& muzzle, bool copies) {
    engine::SceneObject& flash = muzzle.create_child("fire_effect");
    add_point_light(flash, kFlashLight, 0.0f, 3.0f);
    auto& blink = flash.add_component<MuzzleFlashAnimateEx>();
    engine::SceneObject& glow =
        add_model(flash, "glow", engine::MeshFactory::sphere(), Color(1.0f, 0.7f, 0.3f, 0.5f),
                  Vec3::zero(), Vec3(0.6f, 0.6f, 0.6f));
    blink.m_light = &glow;
    // Three star shapes of different sizes and turns.
    const Vec3 sizes[] = {{0.9f, 0.35f, 1.0f}, {0.55f, 0.8f, 1.0f}, {1.1f, 0.45f, 1.0f}};
    for (const Vec3& size : sizes) {
        engine::SceneObject& variant = add_model(flash, "flash", engine::MeshFactory::quad(),
                                                 kFlashColour, Vec3(0.0f, 0.0f, 0.15f), size);
        variant.add_component<LookAtMainCamera>();
        blink.m_bullet.emplace_back(&variant);
    }
    if (copies) {
        flash.add_component<FX_LifeTime>().LifeTime = kCopyLifetime;
    }
    flash.set_active(false);
    return flash;
}

void add_explosion_light(engine::SceneObject& blast, float speed) {
    engine::SceneObject& glow = blast.create_child("light");
    add_point_light(glow, kFlashLight, 14.0f, 3.0f);
    auto& flare = glow.add_component<explosion_light>();
    flare.m_speed = speed;
    flare.m_color.set_keys({{Color(1.0f, 0.9f, 0.6f, 1.0f), 0.0f},
                            {Color(1.0f, 0.45f, 0.1f, 1.0f), 0.35f},
                            {Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f}},
                           {});
}

void add_gun_light(engine::SceneObject& flash) {
    add_point_light(flash, kFlashLight, 8.0f, 1.0f);
    flash.add_component<gun_light>().m_max_time = 0.05f;
}

}  // namespace bulwark::content
