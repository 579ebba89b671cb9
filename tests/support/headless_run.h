#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace bulwark::testing {

class TempDir;

// The source and build trees: ctest's environment when it is set, otherwise the folders this
// test program was configured from, so that a test run by hand finds them too.
std::filesystem::path source_dir();
std::filesystem::path binary_dir();
// The game program of the build tree.
std::filesystem::path game_binary();
// The game's own assets, content/assets of the source tree.
std::filesystem::path game_assets();

// What a run of the game left behind.
struct GameRun {
    // The exit status; -1 when the game did not start or did not exit normally.
    int status = -1;
    // What it wrote to its standard output and error, or what was missing to start it.
    std::string output;
    // The lines of its trace, when the run was given one.
    std::vector<std::string> trace;

    // The whole trace, one line after another.
    std::string trace_text() const;
};

// Where a run is made: in the test's own working folder, or another; headless (by the
// arguments), or in a window under a virtual X server with Mesa's software renderer.
struct RunPlace {
    std::filesystem::path folder;
    bool window = false;
};
// The status of a windowed run on a machine without xvfb-run.
inline constexpr int kNoVirtualDisplay = 125;

// Runs the game with the arguments; with a trace file, passes --trace and reads it back.
GameRun run_game(const std::string& args, const std::filesystem::path& trace_file = {},
                 const RunPlace& place = {});

// Starts the level script "<level>,start" as level 1 and plays it headless for the seconds,
// saving below the folder and tracing into it; with an assets folder the game reads that one.
GameRun play_level_script(const TempDir& folder, const std::string& level, int seconds,
                          const std::filesystem::path& assets = {});

std::vector<std::string> lines_of(const std::filesystem::path& path);
std::string read_file(const std::filesystem::path& path);

// The index of the first line at or after from holding every piece; -1 when none does.
int find_line(const std::vector<std::string>& lines, std::size_t from,
              const std::vector<std::string>& pieces);
// Every line that holds all the pieces.
std::vector<std::string> lines_with(const std::vector<std::string>& lines,
                                    std::initializer_list<std::string> pieces);
// The frame stamp of a trace line.
int frame_of(const std::string& line);

}  // namespace bulwark::testing
