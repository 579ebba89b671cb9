/*
 * Turns the command line into one run of the game. The options are parsed, then the mode, the
 * scene name and the assets folder are checked, all before a world exists, and control passes to
 * the headless or the windowed runner. Exit code 2 marks options that cannot be used, 1 an assets
 * folder that cannot.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/view/player.h"
#include "content/scenes/scene_list.h"
#include "engine/base/log.h"

int main(int argc, char** argv) {
    using namespace bulwark::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "bulwark: %s\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    Options& options = *parsed.options;
    // Help and version come before the mode check, so they answer even beside options that clash.
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(version_text().c_str(), stdout);
        return 0;
    }
    if (auto error = mode_error(options)) {
        std::fprintf(stderr, "bulwark: %s (bulwark --help lists the options)\n", error->c_str());
        return 2;
    }
    if (options.scene && !bulwark::content::is_game_scene(*options.scene)) {
        std::fprintf(stderr, "bulwark: no scene is named %s; the scenes are %s\n",
                     options.scene->c_str(), bulwark::content::game_scene_list().c_str());
        return 2;
    }
    const std::filesystem::path assets =
        options.assets ? std::filesystem::path(*options.assets) : GameHost::default_assets_root();
    if (auto problem = GameHost::assets_problem(assets)) {
        std::fprintf(stderr, "bulwark: %s (give the game's assets with --assets DIR)\n",
                     problem->c_str());
        return 1;
    }
    // The checked folder is stored back, so RunSetup takes it instead of working out the default
    // again.
    options.assets = assets.string();
    engine::DebugLog::set_verbose(options.verbose);
    return options.headless ? run_headless(options) : bulwark::view::run_windowed(options);
}
