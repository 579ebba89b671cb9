// The windowed player's frame on a level-sized scene, and on the real game's battle
// (BM_battle_frame_drawn): 100 zombies, 30 defences and 200
// bullets under a HUD (a top bar with counters and a hit-point bar over each defence) at
// 1280x720, drawn off screen. Run it under Xvfb with Mesa's software renderer
// (xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 ./view_bench).
// Counters of the drawn frame: fps; cpu_ms, the player's thread's processor time per frame;
// sim_ms, the simulation's share of it (the world's step without the drawing); draw_ms, the
// renderer's submission; wait_ms, the rest of the frame spent waiting for the rasteriser;
// all_cpu_ms, the processor time of every thread (the rasteriser's included). The frame
// without drawing is the simulation on its own. The frame with effects adds what a fight shows
// besides: a blinking muzzle flash with its light on every defence, a blob shadow under every
// zombie, four explosion lights, the sky's colour ramp and a camera drawing into a texture
// that the post render copies on; its difference to the plain frame is what they cost.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/view/gl.h"
#include "app/view/renderer.h"
#include "app/view/window.h"
#include "battle/dressing/presentation.h"
#include "battle/dressing/sky.h"
#include "bench/battle_scene.h"
#include "bench/game_runner.h"
#include "content/battle/effect_content.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "screens/widgets/ui_post_render.h"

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

engine::UiSprite& bar(engine::World& world, engine::SceneObject& parent, engine::Vec2 at,
                      engine::Vec2 size, engine::Color color, int depth) {
    engine::SceneObject& o = world.create_object("bar", &parent);
    o.transform().set_local_position({at.x, at.y, 0.0f});
    auto& s = o.add_component<engine::UiSprite>();
    s.set_size(size.x, size.y);
    s.set_color(color);
    s.set_depth(depth);
    return s;
}

engine::UiLabel& label(engine::World& world, engine::SceneObject& parent, engine::Vec2 at,
                       const std::string& text) {
    engine::SceneObject& o = world.create_object("label", &parent);
    o.transform().set_local_position({at.x, at.y, 0.0f});
    auto& l = o.add_component<engine::UiLabel>();
    l.set_text(text);
    l.set_font_size(26);
    l.set_size(220.0f, 36.0f);
    l.set_depth(3);
    return l;
}

// Counts the game's time in whole seconds, so that its label changes as a timer's does.
class Timer : public engine::Component {
    BULWARK_COMPONENT(Timer)
public:
    engine::UiLabel* text = nullptr;

protected:
    void update() override {
        text->set_text("Time " + std::to_string(static_cast<int>(world().clock().time())));
    }
};

void build_hud(engine::World& world) {
    engine::SceneObject& root = world.create_object("HUD");
    root.add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
    bar(world, root, {0.0f, 320.0f}, {1280.0f, 80.0f}, {0.1f, 0.12f, 0.2f, 0.85f}, 0);
    label(world, root, {-500.0f, 320.0f}, "Coins 1250");
    label(world, root, {-250.0f, 320.0f}, "Wave 3 / 10");
    label(world, root, {0.0f, 320.0f}, "Zombies 100");
    engine::UiLabel& time = label(world, root, {500.0f, 320.0f}, "Time 0");
    time.object().add_component<Timer>().text = &time;
    // A hit-point bar over each defence, in screen rows along the bottom.
    for (int i = 0; i < 30; ++i) {
        const engine::Vec2 at{static_cast<float>(i % 15) * 80.0f - 560.0f,
                              i < 15 ? -260.0f : -300.0f};
        bar(world, root, at, {64.0f, 10.0f}, {0.1f, 0.1f, 0.1f, 0.8f}, 1);
        bar(world, root, at, {64.0f, 10.0f}, {0.2f, 0.85f, 0.3f, 1.0f}, 2)
            .set_fill_amount(0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f);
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

void add_effects(engine::World& world) {
    const auto dark = std::make_shared<engine::Material>();
    dark->set_color({0.0f, 0.0f, 0.0f, 0.45f});
    const auto disc = engine::MeshFactory::cylinder();
    int defences = 0;
    int zombies = 0;
    const std::vector<engine::SceneObject*> roots = world.roots();
    for (engine::SceneObject* root : roots) {
        if (root->name() != "shape" || root->transform().child_count() == 0) {
            continue;
        }
        if (root->transform().position().y < 0.5f && defences < 30) {
            ++defences;
            bulwark::content::add_muzzle_flash(*root, false).set_active(true);
        } else if (zombies < 100) {
            ++zombies;
            engine::SceneObject& blob =
                shape(world, disc, dark, {0.0f, -0.95f, 0.0f}, {1.6f, 0.02f, 1.6f}, root);
            blob.add_component<bulwark::shadow>().m_root = root;
        }
    }
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& blast = world.create_object("blast");
        blast.transform().set_position({static_cast<float>(i) * 5.0f - 7.5f, 1.0f, 8.0f});
        bulwark::content::add_explosion_light(blast, 0.1f);
    }
    engine::SceneObject* sun = world.find("Sun");
    auto& sky = world.create_object("sky").add_component<bulwark::sky>();
    sky.m_light = sun->get_component<engine::Light>();
    sky.m_light_colors = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.4f, 0.4f, 0.7f, 1.0f}, {0.2f, 0.2f, 0.4f, 1.0f}};
    sky.m_amb_colors = sky.m_light_colors;
    sky.m_times = 0.2f;
    engine::SceneObject& eye = world.create_object("monitor_eye");
    eye.transform().set_position({0.0f, 20.0f, 6.0f});
    eye.transform().look_at(Vec3(0.0f, 0.0f, 6.0f), Vec3::forward());
    auto& overhead = eye.add_component<engine::Camera>();
    overhead.depth = -2.0f;
    overhead.target_texture = std::make_shared<engine::RenderTexture>(256, 144);
    engine::SceneObject& feed = world.create_object("monitor_feed");
    auto& screen = feed.add_component<engine::Camera>();
    screen.depth = -1.0f;
    screen.culling_mask = 0;
    screen.target_texture = std::make_shared<engine::RenderTexture>(256, 144);
    auto& post = feed.add_component<bulwark::ui_post_render>();
    post.m_textrue = overhead.target_texture;
    post.m_mat = colour(0.6f, 1.0f, 0.6f);
    auto& monitor = shape(world, engine::MeshFactory::quad(), colour(1.0f, 1.0f, 1.0f),
                          {-6.0f, 3.0f, 2.0f}, {2.56f, 1.44f, 1.0f});
    monitor.get_component<engine::MeshRenderer>()->material().set_main_texture(
        screen.target_texture);
}

struct Level {
    engine::World world{1};
    engine::RenderSystem render{world};
    explicit Level(bool effects = false) {
        build_level(world);
        build_hud(world);
        if (effects) {
            add_effects(world);
            // Started, then set walking towards night as a wave's start does.
            world.step(0.0f);
            auto* sky = world.find_component<bulwark::sky>();
            sky->isNight = true;
            sky->isPause = false;
        }
    }
};

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each phase's time summed over the measured frames.
struct Phases {
    double thread = 0.0;
    double simulation = 0.0;
    double draw = 0.0;
    double wait = 0.0;
    double process = 0.0;
};

void level_frame(engine::World& world, Display& d, Phases& sum) {
    const double cpu0 = thread_seconds();
    const double all0 = process_seconds();
    double draw_start = 0.0;
    double draw_end = 0.0;
    world.step(1.0f / 60.0f, [&] {
        draw_start = thread_seconds();
        d.renderer->draw(world, width, height);
        draw_end = thread_seconds();
    });
    const double stepped = thread_seconds();
    const double wait0 = wall_seconds();
    d.gl.Finish();
    sum.wait += wall_seconds() - wait0;
    const double cpu1 = thread_seconds();
    sum.thread += cpu1 - cpu0;
    sum.simulation += (draw_start - cpu0) + (stepped - draw_end);
    sum.draw += draw_end - draw_start;
    sum.process += process_seconds() - all0;
}

void report(benchmark::State& state, const Phases& sum) {
    const double frames = static_cast<double>(state.iterations());
    auto ms = [&](double seconds) { return benchmark::Counter(seconds * 1000.0 / frames); };
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = ms(sum.thread);
    state.counters["sim_ms"] = ms(sum.simulation);
    state.counters["draw_ms"] = ms(sum.draw);
    state.counters["wait_ms"] = ms(sum.wait);
    state.counters["all_cpu_ms"] = ms(sum.process);
}

void BM_level_frame_drawn(benchmark::State& state, bool effects) {
    Display& d = display();
    if (!d.ok) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    Level level(effects);
    d.target->bind();
    // The first frames upload the meshes and build the rasteriser's shader variants.
    Phases warm_up;
    for (int i = 0; i < 10; ++i) {
        level_frame(level.world, d, warm_up);
    }
    Phases sum;
    for (auto _ : state) {
        level_frame(level.world, d, sum);
    }
    report(state, sum);
}
BENCHMARK_CAPTURE(BM_level_frame_drawn, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_level_frame_drawn, with_effects, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The real game's battle (bench/battle_scene.h: 100 zombies arriving together, 30 defences,
// 200 of the character's bullets) drawn as the windowed player draws it.
void BM_battle_frame_drawn(benchmark::State& state) {
    Display& d = display();
    if (!d.ok) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    bench::GameRunner runner("battle", bench::battle_script(100, 0.1f));
    runner.host().device().set_screen_size(width, height);
    runner.host().render().screen().width = width;
    runner.host().render().screen().height = height;
    runner.start_level("battle,start");
    d.target->bind();
    int fan = 0;
    Phases warm_up;
    // Drawn from when every zombie is on the field (the director spawns one a frame).
    for (int i = 0; i < 3600 && (i < 150 || !bench::field_full(100)); ++i) {
        bench::keep_bullets_flying(fan);
        runner.host().input().begin_frame();
        level_frame(runner.world(), d, warm_up);
    }
    Phases sum;
    for (auto _ : state) {
        bench::keep_bullets_flying(fan);
        runner.host().input().begin_frame();
        level_frame(runner.world(), d, sum);
    }
    report(state, sum);
    state.counters["target_fps"] = 60.0;
}
BENCHMARK(BM_battle_frame_drawn)->Unit(benchmark::kMillisecond)->UseRealTime();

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
