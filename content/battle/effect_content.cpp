#include "content/battle/effect_content.h"

#include <cmath>

#include "battle/effects/billboards.h"
#include "battle/effects/effect_lights.h"
#include "battle/effects/effect_motion.h"
#include "battle/effects/muzzle_flash.h"
#include "battle/effects/timed_effects.h"
#include "content/battle/model_parts.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kFlashColour{1.0f, 0.6f, 0.2f, 1.0f};
constexpr Color kFlashLight{1.0f, 0.75f, 0.35f, 1.0f};
// A copied flash lives for three blinks.
constexpr float kCopyLifetime = 0.15f;

constexpr Color kHealGreen{0.35f, 1.0f, 0.45f, 1.0f};
// The heal lasts 0.6 s on its unit: the motes reach the chest from 1.5 units away in 0.3 s,
// and the ring under the feet is gone after 0.35 s.
constexpr int kHealMotes = 6;
constexpr float kMoteReach = 1.2f;
constexpr float kMoteSpeed = 5.0f;
constexpr float kHealRingSeconds = 0.35f;
// The sparks rise at a slow drift, well under their burst speed.
constexpr float kHealSparkPace = 0.6f;
constexpr float kChestHeight = 1.1f;

// Drawn after the solid geometry, lit by nothing: the bright parts of an effect.
engine::SceneObject& add_glow(engine::SceneObject& parent, const char* name, engine::MeshPtr mesh,
                              Color colour, Vec3 position, Vec3 size) {
    engine::SceneObject& glow = add_model(parent, name, std::move(mesh), colour, position, size);
    engine::Material& material = glow.get_component<engine::MeshRenderer>()->material();
    material.set_shader("unlit");
    material.set_render_queue(3000);
    return glow;
}

void build_heal(engine::SceneObject& root) {
    engine::SceneObject& heart = root.create_child("heart");
    heart.transform().set_local_position(Vec3(0.0f, kChestHeight, 0.0f));
    add_glow(root, "ring", engine::MeshFactory::cylinder(),
             Color(kHealGreen.r, kHealGreen.g, kHealGreen.b, 0.45f), Vec3(0.0f, 0.05f, 0.0f),
             Vec3(1.8f, 0.02f, 1.8f))
        .add_component<hide_time>()
        .m_time = kHealRingSeconds;
    for (int i = 0; i < kHealMotes; ++i) {
        const float turn = static_cast<float>(i) * 6.2831853f / static_cast<float>(kHealMotes);
        const float height = 0.2f + 0.35f * static_cast<float>(i % 3);
        engine::SceneObject& mote =
            add_glow(root, "mote", engine::MeshFactory::sphere(), kHealGreen,
                     Vec3(kMoteReach * std::cos(turn), height, kMoteReach * std::sin(turn)),
                     Vec3(0.14f, 0.14f, 0.14f));
        auto& flight = mote.add_component<effect_cast>();
        flight.m_target_pos = &heart;
        flight.m_speed = kMoteSpeed;
    }
    engine::SceneObject& sparks = root.create_child("sparks");
    sparks.transform().set_local_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
    auto& rising = sparks.add_component<engine::ParticleSystem>();
    rising.loop = false;
    rising.duration = 0.3f;
    rising.emission_rate = 60.0f;
    rising.start_lifetime = 0.8f;
    rising.start_speed = 3.0f;
    rising.start_size = 0.18f;
    rising.start_color = kHealGreen;
    rising.shape_angle = 35.0f;
    sparks.add_component<effect_particle_set>().m_speed = kHealSparkPace;
}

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
        blink.m_copy_seconds = kCopyLifetime;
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

void register_effect_content(engine::World& world) {
    world.templates().add("effect/WarpGreen", build_heal);
}

// The billboard turns its +z to the camera; the disc stands out in front of the blast's body
// on that side, so that the fire behind does not cover it.
void add_blast_flash(engine::SceneObject& blast, float size, float seconds) {
    engine::SceneObject& flash = blast.create_child("flash");
    flash.add_component<effect_billboard>();
    flash.add_component<hide_time>().m_time = seconds;
    add_glow(flash, "disc", engine::MeshFactory::sphere(), Color(1.0f, 0.97f, 0.85f, 0.95f),
             Vec3(0.0f, 0.0f, 0.6f), Vec3(size, size, 0.05f));
}

void add_blast_sound(engine::SceneObject& blast, float delay) {
    auto& bang = blast.add_component<effect_sound>();
    bang.m_sound_name = "sound/explosion";
    bang.m_delay = delay;
}

// The beam's holder sits at one end facing the other and is stretched along its z; the beam
// inside runs from the holder's origin one unit along z.
engine::SceneObject& add_beam(engine::SceneObject& parent, engine::SceneObject& from,
                              engine::SceneObject& to, Color colour, float width) {
    engine::SceneObject& holder = parent.create_child("beam");
    auto& link = holder.add_component<effect_link>();
    link.m_src = &from;
    link.m_target = &to;
    link.m_length = 1.0f;
    add_glow(holder, "ray", engine::MeshFactory::cube(), colour, Vec3(0.0f, 0.0f, 0.5f),
             Vec3(width, width, 1.0f));
    return holder;
}

}  // namespace bulwark::content
