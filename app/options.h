#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ads.h"

namespace bulwark::app {

// The command line of `bulwark`.
struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    float dt = 1.0f / 60.0f;
    bool dt_given = false;
    std::uint32_t seed = 0;
    std::optional<std::string> scenario;
    std::optional<std::string> trace;
    std::optional<std::string> save_dir;
    std::optional<std::string> assets;
    // The local clock's start: "now" for the system clock, else "YYYY-MM-DDTHH:MM:SS".
    // Headless runs start from a fixed date unless told otherwise, so that they repeat.
    std::optional<std::string> local_time;
    // The windowed player renders `frames` frames on the fixed frame time, writes the last
    // one to this PNG file and exits.
    std::optional<std::string> screenshot;
    // A registered scene loaded right after the start scene (the start scene's objects that
    // survive loads stay).
    std::optional<std::string> scene;
    // How the stand-in ad network ends every ad.
    engine::AdOutcome ads = engine::AdOutcome::finish;
    // The window's size in points ("WxH"); screenshots take this size too.
    std::optional<std::pair<int, int>> size;
    // Service chatter (ad network, audio back-end) also goes to standard error.
    bool verbose = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // why parsing failed, when it did
};

ParseResult parse_options(const std::vector<std::string>& args);
std::string usage();
// Why the options cannot go together in the mode they ask for (an option of the other mode);
// none when they can.
std::optional<std::string> mode_error(const Options& options);
std::string version_text();

// Milliseconds since 1970-01-01 00:00 of a local "YYYY-MM-DDTHH:MM:SS"; none when malformed.
std::optional<std::int64_t> parse_local_time(const std::string& text);

}  // namespace bulwark::app
