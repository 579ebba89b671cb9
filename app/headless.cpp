#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/game_host.h"
#include "app/scenario.h"
#include "engine/base/trace.h"

namespace bulwark::app {
namespace {

// Headless runs start the local clock here unless told otherwise, so that they repeat.
constexpr const char* default_headless_time = "2026-01-01T12:00:00";

// Feeds the scenario's actions into the game as their times come.
class ScenarioPlayer {
public:
    ScenarioPlayer(std::vector<ScenarioAction> actions, GameHost& host)
        : m_actions(std::move(actions)), m_host(host) {}

    // Before the frame that ends at real time frame_end.
    void before_frame(double frame_end) {
        release_keys();
        advance_touches(frame_end);
        while (m_next < m_actions.size() && m_actions[m_next].at <= frame_end + 1e-9) {
            start(m_actions[m_next++], frame_end);
        }
    }

    double last_time() const { return m_actions.empty() ? 0.0 : m_actions.back().at; }

private:
    struct Gesture {
        int id;
        ScenarioAction action;
        double started;
        bool pressed_this_frame;
    };

    void start(const ScenarioAction& a, double now) {
        switch (a.kind) {
            case ScenarioAction::Kind::post:
                m_host.post(a.text, a.payload);
                break;
            case ScenarioAction::Kind::click:
                m_host.click(a.text);
                break;
            case ScenarioAction::Kind::key:
                m_host.input().key_press(a.text);
                m_keys.push_back(a.text);
                break;
            case ScenarioAction::Kind::timescale:
                m_host.world().clock().set_time_scale(a.value);
                break;
            case ScenarioAction::Kind::touch: {
                int id = m_next_touch++;
                m_host.input().touch_press(id, a.from);
                m_touches.push_back(Gesture{id, a, now, true});
                break;
            }
        }
    }

    void release_keys() {
        for (const std::string& key : m_keys) {
            m_host.input().key_release(key);
        }
        m_keys.clear();
    }

    // A tap lifts on the next frame; a drag moves each frame and lifts at its end point.
    void advance_touches(double now) {
        for (auto it = m_touches.begin(); it != m_touches.end();) {
            const ScenarioAction& a = it->action;
            double t = a.over > 0.0f ? std::min(1.0, (now - it->started) / a.over) : 1.0;
            engine::Vec2 at = engine::Vec2::lerp(a.from, a.to, static_cast<float>(t));
            if (t >= 1.0) {
                m_host.input().touch_release(it->id, at);
                it = m_touches.erase(it);
            } else {
                m_host.input().touch_move(it->id, at);
                ++it;
            }
        }
    }

    std::vector<ScenarioAction> m_actions;
    GameHost& m_host;
    std::size_t m_next = 0;
    std::vector<std::string> m_keys;
    std::vector<Gesture> m_touches;
    int m_next_touch = 0;
};

}  // namespace

int run_headless(const Options& options) {
    std::vector<ScenarioAction> actions;
    if (options.scenario) {
        ScenarioParse parsed = load_scenario(*options.scenario);
        if (parsed.error) {
            std::fprintf(stderr, "bulwark: %s\n", parsed.error->str().c_str());
            return 1;
        }
        actions = std::move(parsed.actions);
    }
    std::unique_ptr<engine::Trace> trace;
    if (options.trace) {
        trace = std::make_unique<engine::Trace>(*options.trace);
        if (!trace->ok()) {
            std::fprintf(stderr, "bulwark: cannot write the trace %s\n", options.trace->c_str());
            return 1;
        }
        engine::Trace::set_active(trace.get());
    }

    GameHost::Config config;
    config.assets_root =
        options.assets ? std::filesystem::path(*options.assets) : GameHost::default_assets_root();
    config.save_dir = engine::resolve_save_dir(
        options.save_dir ? std::optional<std::filesystem::path>(*options.save_dir) : std::nullopt);
    config.seed = options.seed;
    std::string local = options.local_time.value_or(default_headless_time);
    if (local != "now") {
        config.local_time_ms = parse_local_time(local);
    }

    int status = 0;
    {
        GameHost host(config);
        if (!host.start()) {
            std::fprintf(stderr, "bulwark: the start scene could not be loaded\n");
            status = 1;
        } else {
            ScenarioPlayer player(std::move(actions), host);
            // Without a limit the run lasts until a second after the scenario's last action.
            double seconds = options.seconds.value_or(player.last_time() + 1.0);
            long frames = options.frames ? *options.frames
                                         : std::lround(std::ceil(seconds / options.dt - 1e-9));
            for (long frame = 1; frame <= frames && !host.device().quit_requested(); ++frame) {
                host.input().begin_frame();
                player.before_frame(static_cast<double>(frame) * options.dt);
                host.world().step(options.dt);
            }
        }
    }
    engine::Trace::set_active(nullptr);
    return status;
}

}  // namespace bulwark::app
