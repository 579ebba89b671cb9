/*
 * Builds the small sights and sounds that go with shooting: spent cases, a laser beam, a streak
 * behind a shot, a torch, and lists of clips and decal textures. Each add_ function hangs a new
 * child on the object it is given and returns it, so the caller can switch it on, stretch it or
 * start its emission later. The laser, the torch and the one-shot case begin inactive, and the
 * streak begins squashed to nothing. Cases share one emitter setup, while the beam and the streak
 * share one unlit cube builder.
 */
#include "content/battle/battle_feedback.h"

#include <memory>

#include "content/battle/model_parts.h"
#include "content/battle/timed_expiry.h"
#include "engine/audio/audio_system.h"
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

const Color kBrass(0.85f, 0.65f, 0.2f, 1.0f);
// Where the cases leave the gun: its right side, a little behind the middle.
const Vec3 kBreech(0.12f, 0.05f, -0.05f);
// A case flies this long and is gone before the next few shots.
constexpr float kCaseLife = 0.6f;
// The sight reaches past the longest gun's range.
constexpr float kLaserLength = 25.0f;
// Length of the streak when its parent "stretch" has an x scale of 1.
constexpr float kStreakLength = 1.2f;

// Fills in only the names and loads no pixels here. Every call makes new texture objects, in the
// order of the names.
std::vector<engine::TexturePtr> textures(std::initializer_list<const char*> names) {
    std::vector<engine::TexturePtr> list;
    for (const char* name : names) {
        auto texture = std::make_shared<engine::Texture>();
        texture->name = name;
        list.push_back(std::move(texture));
    }
    return list;
}

// A flat colour that ignores the lights, so that beams and streaks read at night too.
engine::SceneObject& glowing(engine::SceneObject& parent, const char* name, Color colour,
                             Vec3 position, Vec3 scale) {
    engine::SceneObject& part = parent.create_child(name);
    part.transform().set_local_position(position);
    part.transform().set_local_scale(scale);
    part.add_component<engine::MeshFilter>(engine::MeshFactory::cube());
    auto material = std::make_shared<engine::Material>("unlit");
    material->set_color(colour);
    // The laser (alpha 0.6) and the streak (alpha 0.5) both take this branch; an opaque colour
    // would keep the material's default queue.
    if (colour.a < 1.0f) {
        material->set_render_queue(3000);
    }
    part.add_component<engine::MeshRenderer>(material);
    return part;
}

// Cases fly out to the right and up, then fall.
engine::ParticleSystem& add_cases(engine::SceneObject& emitter) {
    emitter.transform().set_local_position(kBreech);
    emitter.transform().set_local_euler_angles(Vec3(-40.0f, 90.0f, 0.0f));
    auto& cases = emitter.add_component<engine::ParticleSystem>();
    cases.start_lifetime = kCaseLife;
    cases.start_speed = 2.5f;
    cases.start_size = 0.06f;
    cases.start_color = kBrass;
    cases.gravity_modifier = 1.0f;
    cases.shape_angle = 15.0f;
    // In world space a case already in the air keeps its own path when the gun moves or turns.
    cases.simulation_space = engine::SimulationSpace::world;
    return cases;
}

}  // namespace

// Gives null when the world has no audio service, so callers must allow for a missing clip.
engine::ClipPtr battle_sound(const engine::World& world, const std::string& name) {
    auto* audio = world.find_service<engine::AudioSystem>();
    return audio ? audio->load_clip("sound/" + name) : nullptr;
}

// Names without a clip are dropped, so the result can be shorter than the list, or empty, and its
// indices need not match those of the names.
std::vector<engine::ClipPtr> battle_sounds(const engine::World& world,
                                           const std::vector<std::string>& names) {
    std::vector<engine::ClipPtr> clips;
    for (const std::string& name : names) {
        if (engine::ClipPtr clip = battle_sound(world, name)) {
            clips.push_back(std::move(clip));
        }
    }
    return clips;
}

std::vector<engine::TexturePtr> blood_textures() {
    return textures({"texture/blood_0", "texture/blood_1", "texture/blood_2"});
}

std::vector<engine::TexturePtr> crater_textures() {
    return textures({"texture/crater_0", "texture/crater_1"});
}

engine::SceneObject& add_shell_copy(engine::SceneObject& gun) {
    engine::SceneObject& shell = gun.create_child("bullet_case");
    auto& cases = add_cases(shell);
    cases.loop = false;
    // One case in the first instant of the copy's life.
    cases.duration = 0.05f;
    // 20 cases a second over 0.05 seconds comes to one case, and the cap below holds it there.
    // Change rate and duration together.
    cases.emission_rate = 20.0f;
    cases.max_particles = 1;
    shell.add_component<timed_expiry>(kCaseLife);
    shell.set_active(false);
    return shell;
}

// With both the rate and the cap at zero no case appears, even when shown is true; the caller has
// to raise both to start the stream.
engine::SceneObject& add_shell_stream(engine::SceneObject& gun, bool shown) {
    engine::SceneObject& shell = gun.create_child("bullet_case");
    auto& cases = add_cases(shell);
    cases.emission_rate = 0.0f;
    cases.max_particles = 0;
    shell.set_active(shown);
    return shell;
}

// The cube is centred on its position, so moving it forward by half its length (12.5 of 25) makes
// the beam start at the muzzle instead of reaching back through the gun.
engine::SceneObject& add_laser(engine::SceneObject& muzzle) {
    engine::SceneObject& laser =
        glowing(muzzle, "laser", Color(1.0f, 0.1f, 0.1f, 0.6f),
                Vec3(0.0f, 0.0f, kLaserLength * 0.5f), Vec3(0.02f, 0.02f, kLaserLength));
    laser.set_active(false);
    return laser;
}

// The streak's near end sits on the pivot of "stretch", so scaling x there lengthens it backwards
// only: at 0.5 it covers 0 to 0.6 behind the shot, at 1 it covers 0 to 1.2.
engine::SceneObject& add_streak(engine::SceneObject& shot, Color colour) {
    engine::SceneObject& stretch = shot.create_child("stretch");
    // Turned so that its x axis points backwards along the flight.
    stretch.transform().set_local_euler_angles(Vec3(0.0f, 90.0f, 0.0f));
    // Zero x hides the streak until the caller sets a scale.
    stretch.transform().set_local_scale(Vec3(0.0f, 1.0f, 1.0f));
    // Replaces whatever alpha was passed in; colour is a copy, so the caller's own value stays as
    // it was.
    colour.a = 0.5f;
    glowing(stretch, "streak", colour, Vec3(kStreakLength * 0.5f, 0.0f, 0.0f),
            Vec3(kStreakLength, 0.03f, 0.03f));
    return stretch;
}

// The light sits 1.5 above the character's origin and tilts down 20 degrees, so the middle of the
// beam meets ground at that origin's height about 4.1 units ahead of the light, well within its
// range of 16.
engine::SceneObject& add_flash_light(engine::SceneObject& character) {
    engine::SceneObject& torch = character.create_child("spot_light");
    torch.transform().set_local_position(Vec3(0.0f, 1.5f, 0.3f));
    torch.transform().set_local_euler_angles(Vec3(20.0f, 0.0f, 0.0f));
    auto& light = torch.add_component<engine::Light>();
    light.type = engine::LightType::spot;
    light.color = Color(1.0f, 0.95f, 0.8f, 1.0f);
    light.intensity = 2.5f;
    light.range = 16.0f;
    light.spot_angle = 50.0f;
    torch.set_active(false);
    return torch;
}

}  // namespace bulwark::content
