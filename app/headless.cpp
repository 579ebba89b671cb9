#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/game_host.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "content/start_scene.h"
#include "engine/base/trace.h"

namespace bulwark::app {
namespace {

// Headless runs start the local clock here unless told otherwise, so that they repeat.
constexpr const char* default_headless_time = "2026-01-01T12:00:00";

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
    config.ads = options.ads;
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
        } else if (options.scene && !host.world().load_scene(*options.scene)) {
            std::fprintf(stderr, "bulwark: no scene is named %s\n", options.scene->c_str());
            status = 1;
        } else {
            if (options.scene) {
                content::remove_main_menu(host.world());
            }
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
