#include "content/battle/menu_backdrop.h"

#include <memory>

#include "battle/dressing/presentation.h"
#include "content/battle/model_parts.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// Far from the battlefield and on a layer of its own, which only its camera draws.
constexpr int kBackdropLayer = 12;
constexpr Vec3 kBackdropAt{0.0f, 0.0f, -400.0f};
// The eye hangs over the dead gathered at the fence's gap: a device lying flat looks straight
// down on them, one tilted up looks out past them to the trees and the moon.
constexpr Vec3 kEye{0.0f, 9.0f, 4.0f};

constexpr Color kNightSky{0.05f, 0.07f, 0.12f, 1.0f};
constexpr Color kMoonLight{0.55f, 0.62f, 0.85f, 1.0f};
constexpr Color kWood{0.4f, 0.27f, 0.15f, 1.0f};
constexpr Color kLeaves{0.12f, 0.25f, 0.14f, 1.0f};

void put_on_layer(engine::SceneObject& object) {
    object.set_layer(kBackdropLayer);
    for (engine::Transform* child : object.transform().children()) {
        put_on_layer(child->object());
    }
}

engine::SceneObject& add_camera(engine::SceneObject& backdrop) {
    engine::SceneObject& mount = backdrop.create_child("mount");
    mount.transform().set_local_position(kEye);
    engine::SceneObject& eye = mount.create_child("view");
    auto& camera = eye.add_component<engine::Camera>();
    // Drawn after the battle's camera: a level left for the menu stays in the world, and the
    // menu shows the backdrop, not the field it was left on.
    camera.depth = 10.0f;
    camera.field_of_view = 50.0f;
    camera.clear_color = kNightSky;
    camera.culling_mask = 1u << kBackdropLayer;
    eye.add_component<Androjyro>();
    return eye;
}

void add_field(engine::SceneObject& backdrop) {
    engine::SceneObject& ground =
        add_model(backdrop, "ground", engine::MeshFactory::plane(), Color(0.55f, 0.55f, 0.6f, 1.0f),
                  Vec3::zero(), Vec3(6.0f, 1.0f, 6.0f));
    engine::Material& earth = ground.get_component<engine::MeshRenderer>()->material();
    auto image = std::make_shared<engine::Texture>();
    image->name = "texture/ground";
    earth.set_main_texture(std::move(image));
    earth.set_main_texture_scale(engine::Vec2(15.0f, 15.0f));
    // A fence across the view, a broken gap in its middle.
    for (int i = -6; i <= 6; ++i) {
        if (i == 0 || i == 1) {
            continue;
        }
        const float x = static_cast<float>(i) * 1.2f;
        add_model(backdrop, "post", engine::MeshFactory::cube(), kWood, Vec3(x, 0.6f, 0.0f),
                  Vec3(0.18f, 1.2f, 0.18f));
    }
    for (const float y : {0.4f, 0.95f}) {
        add_model(backdrop, "rail", engine::MeshFactory::cube(), kWood, Vec3(-4.2f, y, 0.0f),
                  Vec3(5.0f, 0.12f, 0.08f));
        add_model(backdrop, "rail", engine::MeshFactory::cube(), kWood, Vec3(4.8f, y, 0.0f),
                  Vec3(6.2f, 0.12f, 0.08f));
    }
    for (const Vec3& at : {Vec3(-9.0f, 0.0f, 8.0f), Vec3(8.0f, 0.0f, 12.0f),
                           Vec3(-4.0f, 0.0f, 18.0f), Vec3(12.0f, 0.0f, 4.0f)}) {
        add_model(backdrop, "trunk", engine::MeshFactory::cylinder(), kWood,
                  at + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.4f, 1.0f, 0.4f));
        add_model(backdrop, "crown", engine::MeshFactory::sphere(), kLeaves,
                  at + Vec3(0.0f, 2.8f, 0.0f), Vec3(2.4f, 2.8f, 2.4f));
    }
}

// The dead in the dark beyond the fence, facing the view.
void add_walkers(engine::SceneObject& backdrop) {
    const FigureLook look{{0.45f, 0.7f, 0.35f, 1.0f},
                          {0.4f, 0.5f, 0.65f, 1.0f},
                          {0.35f, 0.28f, 0.2f, 1.0f},
                          {0.2f, 0.15f, 0.1f, 1.0f},
                          FigureLook::Headwear::hair,
                          1.0f,
                          true};
    const struct {
        Vec3 at;
        float turn;
    } walkers[] = {{{-2.5f, 0.0f, 3.5f}, 170.0f},
                   {{1.2f, 0.0f, 2.5f}, 195.0f},
                   {{3.5f, 0.0f, 5.5f}, 180.0f},
                   {{-5.0f, 0.0f, 6.0f}, 160.0f},
                   {{0.3f, 0.0f, 6.5f}, 185.0f}};
    for (const auto& w : walkers) {
        engine::SceneObject& figure = add_figure(backdrop, "walker", look, 0.0f);
        figure.transform().set_local_position(w.at);
        figure.transform().set_local_euler_angles(Vec3(0.0f, w.turn, 0.0f));
    }
}

void add_moon(engine::SceneObject& backdrop) {
    engine::SceneObject& moon = backdrop.create_child("moon");
    moon.transform().set_local_euler_angles(Vec3(35.0f, 160.0f, 0.0f));
    auto& light = moon.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = kMoonLight;
    light.intensity = 0.8f;
    engine::SceneObject& disc = add_model(backdrop, "moon_disc", engine::MeshFactory::sphere(),
                                          Color(0.95f, 0.95f, 0.85f, 1.0f),
                                          Vec3(-14.0f, 16.0f, 40.0f), Vec3(4.0f, 4.0f, 4.0f));
    disc.get_component<engine::MeshRenderer>()->material().set_shader("unlit");
}

}  // namespace

engine::SceneObject& build_menu_backdrop(engine::SceneObject& menu) {
    engine::SceneObject& backdrop = menu.create_child("backdrop");
    backdrop.transform().set_position(kBackdropAt);
    add_field(backdrop);
    add_walkers(backdrop);
    add_moon(backdrop);
    engine::SceneObject& view = add_camera(backdrop);
    put_on_layer(backdrop);
    return view;
}

}  // namespace bulwark::content
