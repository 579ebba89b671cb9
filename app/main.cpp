#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/view/player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bulwark::app::ParseResult parsed = bulwark::app::parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "bulwark: %s\n%s", parsed.error.c_str(),
                     bulwark::app::usage().c_str());
        return 2;
    }
    if (parsed.options->headless) {
        if (parsed.options->screenshot) {
            std::fprintf(stderr,
                         "bulwark: --screenshot draws, so it needs the window: drop "
                         "--headless\n");
            return 2;
        }
        return bulwark::app::run_headless(*parsed.options);
    }
    return bulwark::view::run_windowed(*parsed.options);
}
