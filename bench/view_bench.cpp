// The windowed player's frame on a level-sized scene: 100 zombies, 30 defences and 200
// bullets at 1280x720, drawn off screen. Run it under Xvfb with Mesa's software renderer
// (xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 ./view_bench). The baseline is the same frame
// without drawing: the simulation's own share.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>

#include "app/view/gl.h"
#include "app/view/renderer.h"
#include "app/view/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace {

using engine::Vec3;

constexpr int width = 1280;
constexpr int height = 720;

// Walks its object along +z and back, so that every frame moves every transform.
class Walker : public engine::Component {
    BULWARK_COMPONENT(Walker)
public:
    float speed = 1.0f;
    float start_z = 0.0f;

protected:
    void update() override {
        Vec3 p = transform().position();
        p.z += speed * world().clock().delta_time();
        if (p.z > 20.0f) {
            p.z = start_z;
        }
        transform().set_position(p);
    }
};

engine::MaterialPtr colour(float r, float g, float b) {
    auto m = std::make_shared<engine::Material>();
    m->set_color({r, g, b, 1.0f});
    return m;
}

engine::SceneObject& shape(engine::World& world, const engine::MeshPtr& mesh,
                           const engine::MaterialPtr& material, Vec3 at, Vec3 scale,
                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.create_object("shape", parent);
    o.transform().set_local_position(at);
    o.transform().set_local_scale(scale);
    o.add_component<engine::MeshFilter>(mesh);
    o.add_component<engine::MeshRenderer>(material);
    return o;
}

void build_level(engine::World& world) {
    engine::SceneObject& camera = world.create_object("Main Camera");
    camera.set_tag(engine::Camera::main_tag);
    camera.transform().set_position({0.0f, 14.0f, -14.0f});
    camera.transform().look_at(Vec3(0.0f, 0.0f, 6.0f));
    camera.add_component<engine::Camera>();
    engine::SceneObject& sun = world.create_object("Sun");
    sun.transform().set_rotation(engine::Quat::euler(50.0f, -30.0f, 0.0f));
    sun.add_component<engine::Light>().type = engine::LightType::directional;

    const auto cube = engine::MeshFactory::cube();
    const auto sphere = engine::MeshFactory::sphere();
    const auto capsule = engine::MeshFactory::capsule();
    const auto cylinder = engine::MeshFactory::cylinder();
    shape(world, engine::MeshFactory::plane(), colour(0.4f, 0.45f, 0.3f), {0.0f, 0.0f, 6.0f},
          {4.0f, 1.0f, 4.0f});
    const auto skin = colour(0.45f, 0.6f, 0.4f);
    const auto head = colour(0.6f, 0.7f, 0.5f);
    for (int i = 0; i < 100; ++i) {
        const Vec3 at{static_cast<float>(i % 10) * 2.0f - 9.0f, 1.0f,
                      static_cast<float>(i / 10) * 1.5f + 5.0f};
        engine::SceneObject& zombie = shape(world, capsule, skin, at, {0.6f, 0.5f, 0.6f});
        shape(world, sphere, head, {0.0f, 1.2f, 0.0f}, {0.8f, 0.8f, 0.8f}, &zombie);
        auto& walk = zombie.add_component<Walker>();
        walk.speed = -0.5f;
        walk.start_z = at.z;
    }
    const auto base = colour(0.5f, 0.5f, 0.55f);
    const auto barrel = colour(0.3f, 0.3f, 0.35f);
    for (int i = 0; i < 30; ++i) {
        const Vec3 at{static_cast<float>(i % 15) * 1.3f - 9.0f, 0.4f, i < 15 ? 0.0f : -1.5f};
        engine::SceneObject& defence = shape(world, cube, base, at, {0.8f, 0.8f, 0.8f});
        shape(world, cylinder, barrel, {0.0f, 0.6f, 0.3f}, {0.3f, 0.4f, 0.3f}, &defence);
    }
    const auto brass = colour(1.0f, 0.85f, 0.3f);
    for (int i = 0; i < 200; ++i) {
        const Vec3 at{static_cast<float>(i % 20) - 9.5f, 0.8f, static_cast<float>(i / 20) * 2.0f};
        shape(world, sphere, brass, at, {0.15f, 0.15f, 0.15f}).add_component<Walker>().speed =
            12.0f;
    }
}

// One window, context and renderer for the whole program.
struct Display {
    bulwark::view::Window window;
    bulwark::view::Gl gl;
    std::unique_ptr<bulwark::view::Renderer> renderer;
    std::unique_ptr<bulwark::view::OffscreenTarget> target;
    bool ok = false;

    Display() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || !window.open("view_bench", width, height, true) ||
            !gl.load()) {
            return;
        }
        renderer =
            std::make_unique<bulwark::view::Renderer>(gl, window.es(), bulwark::view::Fonts::latin);
        target = std::make_unique<bulwark::view::OffscreenTarget>(gl, width, height);
        ok = renderer->ok() && target->ok();
    }
};

Display& display() {
    static Display d;
    return d;
}

struct Level {
    engine::World world{1};
    engine::RenderSystem render{world};
    Level() { build_level(world); }
};

void BM_level_frame_drawn(benchmark::State& state) {
    Display& d = display();
    if (!d.ok) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    Level level;
    d.target->bind();
    for (auto _ : state) {
        level.world.step(1.0f / 60.0f, [&] { d.renderer->draw(level.world, width, height); });
        d.gl.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_level_frame_drawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_level_frame_simulation_only(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.world.step(1.0f / 60.0f);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_level_frame_simulation_only)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
