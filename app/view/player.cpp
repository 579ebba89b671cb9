/*
 * Runs the game in an SDL window or renders it offscreen to a PNG. run_windowed sets up the
 * options, SDL, the window and OpenGL in that order, then hands them to a Session, whose start()
 * must succeed before play() or screenshot(). Both loops take the same path each frame: begin the
 * input frame, let the scripted player act, update the canvas pointer, and step the world, with
 * drawing done in a callback from that step. They differ in their clock, real time against a fixed
 * step, and in whether window events reach the game.
 */
#include "app/view/player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/game_host.h"
#include "app/run_setup.h"
#include "app/scenario_player.h"
#include "app/view/canvas_ui.h"
#include "app/view/input_feeder.h"
#include "app/view/renderer.h"
#include "app/view/window.h"
#include "content/scenes/scene_list.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"

namespace bulwark::view {
namespace {

// Screenshots start the local clock where headless runs do, so that they repeat.
constexpr const char* screenshot_local_time = "2026-01-01T12:00:00";
// Used when the game's own target rate is zero or negative.
constexpr int default_frame_rate = 60;
// A minimised window has nothing to show: the loop idles along at this rate.
constexpr int minimised_frame_rate = 10;

// SDL's subsystems for the length of the run.
class SdlSession {
public:
    SdlSession() {
        m_ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (m_ok) {
            IMG_Init(IMG_INIT_PNG);
        }
    }
    // This runs even when SDL_Init failed. Copying is deleted so that one session shuts SDL down
    // once.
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

// The size from the options, or else the device's default; it serves the window and the offscreen
// picture alike.
std::pair<int, int> window_size(const app::Options& options) {
    return options.size.value_or(
        std::pair{engine::Device::kDefaultScreenWidth, engine::Device::kDefaultScreenHeight});
}

// Every language except `other` gets the CJK font.
std::string font_for(const engine::Device& device) {
    return device.system_language() == engine::SystemLanguage::other ? Fonts::latin : Fonts::cjk;
}

// The game's view of the screen follows the window's drawable size.
void set_screen(app::GameHost& host, int width, int height) {
    // The device and the renderer's screen each hold the size, so they have to be changed
    // together.
    host.device().set_screen_size(width, height);
    host.render().screen().width = width;
    host.render().screen().height = height;
}

// Owns the running game and its renderer. Member order matters: the feeder and the scripted player
// are built from m_host, so it is declared before them, and the renderer, declared later, is
// destroyed before the host.
class Session {
public:
    Session(const app::Options& options, app::RunSetup& setup, Window& window, Gl& gl)
        : m_options(options),
          m_setup(setup),
          m_window(window),
          m_gl(gl),
          m_host(setup.config()),
          m_feeder(m_host.input()),
          m_player(setup.take_actions(), m_host) {}

    // The start scene and the one asked for, loaded; an error message when that fails.
    std::optional<std::string> start() {
        if (!m_host.start()) {
            return "the start scene could not be loaded";
        }
        // The scene asked for is opened after the start scene has loaded, never in place of it.
        if (m_options.scene) {
            if (!content::open_scene(m_host.world(), *m_options.scene)) {
                return "the scene " + *m_options.scene + " could not be built";
            }
        }
        // Created here and not in the constructor, because building it can fail and the font
        // depends on the device's language. Both loops use the pointer without checking it.
        m_renderer = std::make_unique<Renderer>(m_gl, m_window.es(), font_for(m_host.device()));
        if (!m_renderer->ok()) {
            return "the shaders did not build (see the log above)";
        }
        return std::nullopt;
    }

    int play() {
        // Only the windowed run opens the audio device here; screenshot() has no such step.
        if (auto* audio = m_host.world().find_service<engine::AudioSystem>();
            audio && !audio->device_open()) {
            audio->open_device();
        }
        // Sets the area, the screen size and the feeder's mapping before the first frame needs
        // them.
        follow_window();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 started = SDL_GetPerformanceCounter();
        Uint64 last = started;
        // Frames count from 1, so a limit of 3 runs frames 1, 2 and 3. The time limit is tested
        // against `last`, the stamp of the frame before, so a run can go past it by about a frame.
        for (long frame = 1;
             !m_host.device().quit_requested() && within_limits(frame, last, started, frequency);
             ++frame) {
            if (trace_broken()) {
                return 1;
            }
            const Uint64 frame_start = SDL_GetPerformanceCounter();
            // Comes before the events are read, so that what the feeder puts into the input counts
            // for this frame.
            m_host.input().begin_frame();
            if (!pump_events()) {
                break;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            // Scripted actions are timed in seconds since the loop began, not in frames.
            m_player.before_frame(static_cast<double>(now - started) / frequency);
            m_canvas.update(m_host.input(), m_host.world(), m_width, m_height);
            // Measured between the same point of successive frames, so it takes in the drawing,
            // the swap and the wait in pace().
            const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
            // Captures are read from the window's framebuffer, number 0, inside the callback:
            // after the swap, the back buffer's contents are no longer defined.
            m_host.world().step(dt, [&] {
                m_renderer->draw(m_host.world(), m_area);
                save_captures(0);
            });
            m_window.swap();
            follow_requested_resolution();
            pace(frame_start, frequency);
        }
        // Checked once more because the trace may have failed during the last frame.
        return trace_broken() ? 1 : 0;
    }

    // Renders on a fixed step without waiting, then saves the last frame. Returns 0 only when the
    // PNG was written and the trace held.
    int screenshot() {
        const auto [picture_width, picture_height] = window_size(m_options);
        // The picture keeps its full size, while the game sees only the letterboxed area as its
        // screen. For 2560 by 1080 the game gets 1920 by 1080, drawn 320 pixels in.
        m_area = letterbox(picture_width, picture_height);
        m_width = m_area.width;
        m_height = m_area.height;
        set_screen(m_host, m_width, m_height);
        OffscreenTarget target(m_gl, picture_width, picture_height);
        if (!target.ok()) {
            return 1;
        }
        // A frame count of 0 or less is raised to 1.
        const int frames = std::max(m_options.frames.value_or(1), 1);
        for (int frame = 1; frame <= frames && !m_host.device().quit_requested(); ++frame) {
            if (trace_broken()) {
                return 1;
            }
            m_host.input().begin_frame();
            // Events are gathered but not read, so the user's mouse and keys do not reach the game
            // and cannot alter the picture.
            SDL_PumpEvents();
            // Time is the frame number times the step: frame 3 at a step of 0.02 is 0.06 seconds,
            // however long the drawing took.
            m_player.before_frame(static_cast<double>(frame) * static_cast<double>(m_options.dt));
            m_canvas.update(m_host.input(), m_host.world(), m_width, m_height);
            m_host.world().step(m_options.dt, [&] {
                // Bound on each frame just before drawing, whatever the step may have bound
                // earlier.
                target.bind();
                m_renderer->draw(m_host.world(), m_area);
                save_captures(target.framebuffer());
            });
        }
        return target.save_png(*m_options.screenshot) && !trace_broken() ? 0 : 1;
    }

private:
    // A trace that stops taking lines stops the run, whenever that happens.
    bool trace_broken() const {
        const std::optional<std::string> failure = m_setup.trace_failure();
        if (failure) {
            std::fprintf(stderr, "bulwark: %s\n", failure->c_str());
        }
        return failure.has_value();
    }

    // The pictures game code asked for, of the frame just drawn: the game's area, without the
    // bars beside it, each a new file in the save folder.
    void save_captures(unsigned framebuffer) {
        // Taken by reference because the list is emptied at the end. That happens without a save
        // folder too, or the same requests would come up again on the next frame.
        std::vector<std::string>& requests = m_host.render().capture_requests();
        const std::optional<std::filesystem::path>& folder = m_setup.config().save_dir;
        for (const std::string& name : requests) {
            if (!folder) {
                engine::DebugLog::write("view: no save folder for the picture " + name);
            } else if (auto saved =
                           save_framebuffer_png_beside(m_gl, framebuffer, m_area, *folder, name)) {
                engine::DebugLog::info("view: the picture " + name + " saved as " +
                                       saved->string());
            }
        }
        requests.clear();
    }

    // The game's screen is its letterboxed area of the window's drawable pixels.
    void follow_window() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        // On a high-density display the two sizes differ, for example 1280 by 720 in window units
        // and 2560 by 1440 in pixels. SDL reports the mouse in window units while the area is in
        // pixels, so the feeder is given both.
        m_window.size(ww, wh);
        m_window.drawable_size(dw, dh);
        m_area = letterbox(dw, dh);
        m_width = m_area.width;
        m_height = m_area.height;
        m_feeder.set_window_size(ww, wh, dw, dh);
        m_feeder.set_area(m_area);
        set_screen(m_host, m_width, m_height);
    }

    // --frames and --seconds (real time) end a windowed run too.
    bool within_limits(long frame, Uint64 now, Uint64 started, double frequency) const {
        if (m_options.frames && frame > *m_options.frames) {
            return false;
        }
        return !m_options.seconds ||
               static_cast<double>(now - started) / frequency < *m_options.seconds;
    }

    // Like a phone app sent behind another or to the home screen.
    void set_background(bool background) {
        // The feeder is told only on the way into the background; coming back needs nothing from
        // it.
        if (background) {
            m_feeder.focus_lost();
        }
        m_host.device().set_in_background(background);
    }

    void follow_requested_resolution() {
        const auto requested = m_host.device().requested_resolution();
        // Each request is followed once. Without the remembered value, the window would be forced
        // back to the requested size every frame, undoing any resize by the user.
        if (requested && requested != m_followed_resolution) {
            m_followed_resolution = requested;
            m_window.resize(requested->first, requested->second);
            follow_window();
        }
    }

    // False when the window was closed.
    bool pump_events() {
        SDL_Event event;
        // Drains the whole queue each frame. A quit event returns at once and leaves the rest
        // unread.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    window_event(event.window.event);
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
                    key_event(event.key, event.type == SDL_KEYDOWN);
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Minimising also puts the game in the background, and restoring only lifts the reduced frame
    // rate: the game returns to the foreground when focus does.
    void window_event(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                follow_window();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                set_background(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_minimised = true;
                set_background(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                m_minimised = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_minimised = false;
                set_background(false);
                break;
            default:
                break;
        }
    }

    // The full-screen keys belong to the window; every other key goes to the game.
    void key_event(const SDL_KeyboardEvent& key, bool pressed) {
        // Key repeats are dropped, so holding a key counts as one press and holding the
        // full-screen key does not keep toggling.
        if (key.repeat) {
            return;
        }
        const char* name = SDL_GetKeyName(key.keysym.sym);
        // A match is held back from the game on release as well as on press; only the press
        // toggles.
        if (is_fullscreen_toggle(name, (key.keysym.mod & KMOD_ALT) != 0)) {
            if (pressed) {
                m_window.toggle_fullscreen();
            }
            return;
        }
        m_feeder.key(name, pressed);
    }

    // Holds the frame to the game's target rate (60 unless it asked for another).
    void pace(Uint64 frame_start, double frequency) {
        // While minimised, the idle rate overrides the game's own.
        const int rate = m_minimised ? minimised_frame_rate : m_host.device().target_frame_rate();
        const double period = 1.0 / static_cast<double>(rate > 0 ? rate : default_frame_rate);
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frame_start) / frequency;
        if (spent < period) {
            // The wait is cut to whole milliseconds: at 60 frames a second, a frame that took 5 ms
            // leaves 11.67 and sleeps for 11. A frame already over its period does not wait.
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        }
    }

    // The reference members belong to run_windowed and must outlive the session.
    const app::Options& m_options;
    const app::RunSetup& m_setup;
    Window& m_window;
    Gl& m_gl;
    app::GameHost m_host;
    InputFeeder m_feeder;
    app::ScenarioPlayer m_player;
    CanvasPointer m_canvas;
    std::unique_ptr<Renderer> m_renderer;
    // In drawable pixels, with the offset of the bars; m_width and m_height repeat its size, which
    // is the game's screen. Set all three together.
    ScreenArea m_area;
    int m_width = 0;
    int m_height = 0;
    bool m_minimised = false;
    // The last resolution request acted on; empty until the first one.
    std::optional<std::pair<int, int>> m_followed_resolution;
};

}  // namespace

// Each local depends on those declared before it, and they are destroyed in reverse, so a failed
// step returns 1 with only the earlier ones to undo.
int run_windowed(const app::Options& options) {
    app::RunSetup setup(options, options.screenshot ? screenshot_local_time : "now");
    if (setup.error()) {
        std::fprintf(stderr, "bulwark: %s\n", setup.error()->c_str());
        return 1;
    }
    SdlSession sdl;
    if (!sdl.ok()) {
        std::fprintf(stderr, "bulwark: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    Window window;
    const bool shot = options.screenshot.has_value();
    const auto [width, height] = window_size(options);
    if (!window.open("Bulwark", width, height, shot)) {
        std::fprintf(stderr, "bulwark: no OpenGL window: %s\n", window.error().c_str());
        return 1;
    }
    Gl gl;
    if (!gl.load()) {
        std::fprintf(stderr, "bulwark: the OpenGL context lacks what the player needs\n");
        return 1;
    }
    // The session (the game and the renderer's objects) ends before the context does.
    Session session(options, setup, window, gl);
    if (auto error = session.start()) {
        std::fprintf(stderr, "bulwark: %s\n", error->c_str());
        return 1;
    }
    return shot ? session.screenshot() : session.play();
}

}  // namespace bulwark::view
