#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bulwark::app::ParseResult parsed = bulwark::app::parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "bulwark: %s\n%s", parsed.error.c_str(),
                     bulwark::app::usage().c_str());
        return 2;
    }
    if (!parsed.options->headless) {
        std::fprintf(stderr,
                     "bulwark: this build has no windowed player yet; run it with --headless\n");
        return 2;
    }
    return bulwark::app::run_headless(*parsed.options);
}
