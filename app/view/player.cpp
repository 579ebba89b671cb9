#include "app/view/player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/game_host.h"
#include "app/scenario_player.h"
#include "app/view/canvas_ui.h"
#include "app/view/input_feeder.h"
#include "app/view/renderer.h"
#include "app/view/view_test_scene.h"
#include "app/view/window.h"
#include "content/joint_chains/joint_chain_samples.h"
#include "content/start_scene.h"
#include "engine/audio/audio_system.h"

namespace bulwark::view {
namespace {

// Screenshots start the local clock where headless runs do, so that they repeat.
constexpr const char* screenshot_local_time = "2026-01-01T12:00:00";
constexpr int default_frame_rate = 60;

// SDL's subsystems for the length of the run.
class SdlSession {
public:
    SdlSession() {
        m_ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (m_ok) {
            IMG_Init(IMG_INIT_PNG);
        }
    }
    ~SdlSession() {
        IMG_Quit();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

app::GameHost::Config host_config(const app::Options& options) {
    app::GameHost::Config config;
    config.assets_root = options.assets ? std::filesystem::path(*options.assets)
                                        : app::GameHost::default_assets_root();
    config.save_dir = engine::resolve_save_dir(
        options.save_dir ? std::optional<std::filesystem::path>(*options.save_dir) : std::nullopt);
    config.seed = options.seed;
    config.ads = options.ads;
    std::string local =
        options.local_time.value_or(options.screenshot ? screenshot_local_time : "now");
    if (local != "now") {
        config.local_time_ms = app::parse_local_time(local);
    }
    return config;
}

std::string font_for(const engine::Device& device) {
    return device.system_language() == engine::SystemLanguage::other ? Fonts::latin : Fonts::cjk;
}

// The game's view of the screen follows the window's drawable size.
void set_screen(app::GameHost& host, int width, int height) {
    host.device().set_screen_size(width, height);
    host.render().screen().width = width;
    host.render().screen().height = height;
}

class Session {
public:
    Session(const app::Options& options, Window& window, Gl& gl)
        : m_options(options),
          m_window(window),
          m_gl(gl),
          m_host(host_config(options)),
          m_feeder(m_host.input()) {}

    // The game's scenes (the view's test scene and the samples besides the start scene),
    // loaded; an error message when that fails.
    std::optional<std::string> start() {
        register_view_test_scene(m_host.world());
        content::register_joint_chain_samples(m_host.world());
        if (!m_host.start()) {
            return "the start scene could not be loaded";
        }
        if (m_options.scene) {
            if (!m_host.world().load_scene(*m_options.scene)) {
                return "no scene is named " + *m_options.scene;
            }
            content::remove_main_menu(m_host.world());
        }
        m_renderer = std::make_unique<Renderer>(m_gl, m_window.es(), font_for(m_host.device()));
        if (!m_renderer->ok()) {
            return "the shaders did not build (see the log above)";
        }
        return std::nullopt;
    }

    int play() {
        if (auto* audio = m_host.world().find_service<engine::AudioSystem>();
            audio && !audio->device_open()) {
            audio->open_device();
        }
        follow_window();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (!m_host.device().quit_requested()) {
            const Uint64 frame_start = SDL_GetPerformanceCounter();
            m_host.input().begin_frame();
            if (!pump_events()) {
                break;
            }
            m_canvas.update(m_host.input(), m_host.world(), m_width, m_height);
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
            m_host.world().step(dt, [&] {
                m_renderer->draw(m_host.world(), m_width, m_height);
                save_captures(0);
            });
            m_window.swap();
            follow_requested_resolution();
            pace(frame_start, frequency);
        }
        return 0;
    }

    int screenshot() {
        std::vector<app::ScenarioAction> actions;
        if (m_options.scenario) {
            app::ScenarioParse parsed = app::load_scenario(*m_options.scenario);
            if (parsed.error) {
                std::fprintf(stderr, "bulwark: %s\n", parsed.error->str().c_str());
                return 1;
            }
            actions = std::move(parsed.actions);
        }
        app::ScenarioPlayer player(std::move(actions), m_host);
        m_width = m_host.device().screen_width();
        m_height = m_host.device().screen_height();
        set_screen(m_host, m_width, m_height);
        OffscreenTarget target(m_gl, m_width, m_height);
        if (!target.ok()) {
            return 1;
        }
        const int frames = std::max(m_options.frames.value_or(1), 1);
        for (int frame = 1; frame <= frames && !m_host.device().quit_requested(); ++frame) {
            m_host.input().begin_frame();
            SDL_PumpEvents();
            player.before_frame(static_cast<double>(frame) * m_options.dt);
            m_canvas.update(m_host.input(), m_host.world(), m_width, m_height);
            m_host.world().step(m_options.dt, [&] {
                target.bind();
                m_renderer->draw(m_host.world(), m_width, m_height);
                save_captures(target.framebuffer());
            });
        }
        return target.save_png(*m_options.screenshot) ? 0 : 1;
    }

private:
    // The pictures game code asked for, of the frame just drawn.
    void save_captures(unsigned framebuffer) {
        std::vector<std::string>& requests = m_host.render().capture_requests();
        for (const std::string& file : requests) {
            save_framebuffer_png(m_gl, framebuffer, m_width, m_height, file);
        }
        requests.clear();
    }

    void follow_window() {
        int ww = 0, wh = 0;
        m_window.size(ww, wh);
        m_window.drawable_size(m_width, m_height);
        m_feeder.set_window_size(ww, wh, m_width, m_height);
        set_screen(m_host, m_width, m_height);
    }

    void follow_requested_resolution() {
        const auto requested = m_host.device().requested_resolution();
        if (requested && requested != m_followed_resolution) {
            m_followed_resolution = requested;
            m_window.resize(requested->first, requested->second);
            follow_window();
        }
    }

    // False when the window was closed.
    bool pump_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        follow_window();
                    } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        m_feeder.focus_lost();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    m_feeder.mouse_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                          static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    m_feeder.mouse_motion(static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y));
                    break;
                case SDL_MOUSEWHEEL:
                    m_feeder.mouse_wheel(event.wheel.preciseX, event.wheel.preciseY);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (!event.key.repeat) {
                        m_feeder.key(SDL_GetKeyName(event.key.keysym.sym),
                                     event.type == SDL_KEYDOWN);
                    }
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Holds the frame to the game's target rate (60 unless it asked for another).
    void pace(Uint64 frame_start, double frequency) {
        const int rate = m_host.device().target_frame_rate();
        const double period = 1.0 / static_cast<double>(rate > 0 ? rate : default_frame_rate);
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frame_start) / frequency;
        if (spent < period) {
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        }
    }

    const app::Options& m_options;
    Window& m_window;
    Gl& m_gl;
    app::GameHost m_host;
    InputFeeder m_feeder;
    CanvasPointer m_canvas;
    std::unique_ptr<Renderer> m_renderer;
    int m_width = 0;
    int m_height = 0;
    std::optional<std::pair<int, int>> m_followed_resolution;
};

}  // namespace

int run_windowed(const app::Options& options) {
    SdlSession sdl;
    if (!sdl.ok()) {
        std::fprintf(stderr, "bulwark: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    Window window;
    const bool shot = options.screenshot.has_value();
    if (!window.open("Bulwark", engine::Device::kDefaultScreenWidth,
                     engine::Device::kDefaultScreenHeight, shot)) {
        std::fprintf(stderr, "bulwark: no OpenGL window: %s\n", window.error().c_str());
        return 1;
    }
    Gl gl;
    if (!gl.load()) {
        std::fprintf(stderr, "bulwark: the OpenGL context lacks what the player needs\n");
        return 1;
    }
    // The session (the game and the renderer's objects) ends before the context does.
    Session session(options, window, gl);
    if (auto error = session.start()) {
        std::fprintf(stderr, "bulwark: %s\n", error->c_str());
        return 1;
    }
    return shot ? session.screenshot() : session.play();
}

}  // namespace bulwark::view
