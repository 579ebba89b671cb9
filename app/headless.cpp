#include "app/headless.h"

#include <cmath>
#include <cstdio>

#include "app/game_host.h"
#include "app/run_setup.h"
#include "app/scenario_player.h"
#include "content/scenes/scene_list.h"

namespace bulwark::app {
namespace {

// Headless runs start the local clock here unless told otherwise, so that they repeat.
constexpr const char* default_headless_time = "2026-01-01T12:00:00";

}  // namespace

int run_headless(const Options& options) {
    RunSetup setup(options, default_headless_time);
    if (setup.error()) {
        std::fprintf(stderr, "bulwark: %s\n", setup.error()->c_str());
        return 1;
    }
    GameHost host(setup.config());
    if (!host.start()) {
        std::fprintf(stderr, "bulwark: the start scene could not be loaded\n");
        return 1;
    }
    if (options.scene) {
        if (!content::open_scene(host.world(), *options.scene)) {
            std::fprintf(stderr, "bulwark: the scene %s could not be built\n",
                         options.scene->c_str());
            return 1;
        }
    }
    ScenarioPlayer player(setup.take_actions(), host);
    // Without a limit the run lasts until a second after the scenario's last action.
    double seconds = options.seconds.value_or(player.last_time() + 1.0);
    long frames = options.frames
                      ? *options.frames
                      : std::lround(std::ceil(seconds / static_cast<double>(options.dt) - 1e-9));
    // A trace that stops taking lines stops the run, whenever that happens.
    auto trace_broken = [&setup] {
        const std::optional<std::string> failure = setup.trace_failure();
        if (failure) {
            std::fprintf(stderr, "bulwark: %s\n", failure->c_str());
        }
        return failure.has_value();
    };
    for (long frame = 1; frame <= frames && !host.device().quit_requested(); ++frame) {
        if (trace_broken()) {
            return 1;
        }
        host.input().begin_frame();
        player.before_frame(static_cast<double>(frame) * static_cast<double>(options.dt));
        host.world().step(options.dt);
    }
    return trace_broken() ? 1 : 0;
}

}  // namespace bulwark::app
