/*
 * Runs the game program as a child process through the shell and gathers its exit status, output
 * and trace into a GameRun. One function builds the command line and reads the pipe; the level
 * helper writes a scenario into a temporary folder and hands the run on to it. The trace is read
 * back after the child has ended, so tests can search it with the line helpers, which work on
 * plain strings and share no state.
 */
#include "tests/support/headless_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace bulwark::testing {
namespace {

// A variable that is set but empty counts as unset, so the configured folder still applies.
std::filesystem::path env_or(const char* name, const char* configured) {
    const char* value = std::getenv(name);
    return value && *value ? value : configured;
}

bool holds_all(const std::string& line, std::initializer_list<std::string> pieces) {
    for (const std::string& piece : pieces) {
        if (line.find(piece) == std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path source_dir() {
    return env_or("BULWARK_SOURCE_DIR", BULWARK_CONFIGURED_SOURCE_DIR);
}

std::filesystem::path binary_dir() {
    return env_or("BULWARK_BINARY_DIR", BULWARK_CONFIGURED_BINARY_DIR);
}

std::filesystem::path game_assets() {
    return source_dir() / "content" / "assets";
}

std::filesystem::path game_binary() {
    return binary_dir() / "app" / "bulwark";
}

std::string GameRun::trace_text() const {
    std::string text;
    for (const std::string& line : trace) {
        text += line;
        text += '\n';
    }
    return text;
}

GameRun run_game(const std::string& args, const std::filesystem::path& trace_file,
                 const RunPlace& place) {
    GameRun run;
    const std::filesystem::path program = game_binary();
    if (!std::filesystem::exists(program)) {
        run.output = "the game program is missing: " + program.string() +
                     " (build the bulwark target, or set BULWARK_BINARY_DIR)";
        return run;
    }
    // Probing first keeps a missing tool, reported as kNoVirtualDisplay, apart from a failure of
    // the game itself.
    if (place.window && std::system("command -v xvfb-run > /dev/null") != 0) {
        run.status = kNoVirtualDisplay;
        run.output = "no xvfb-run for a windowed run";
        return run;
    }
    // The command grows outwards from the program: the display wrapper goes in front, then the cd,
    // and --trace at the end, where it is still an argument of the game. A headless run in /w
    // traced to /t becomes: cd '/w' && '<program>' <args> --trace '/t' 2>&1.
    std::string command = "'" + program.string() + "' " + args;
    if (place.window) {
        // The system's GL and X libraries keep allocations for the life of the process: the
        // game's own memory is checked by the headless runs.
        command = std::string(R"(xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 )") +
                  R"(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" )" + command;
    }
    if (!place.folder.empty()) {
        command = "cd '" + place.folder.string() + "' && " + command;
    }
    if (!trace_file.empty()) {
        command += " --trace '" + trace_file.string() + "'";
    }
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        run.output = "the game program could not be started: " + command;
        return run;
    }
    char buffer[4096];
    std::size_t n;
    // Reading until the pipe closes, before waiting for the child, keeps a game with much output
    // from blocking on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    // pclose waits for the end and returns a wait status, not the exit code: on Linux an exit with
    // 3 arrives as 768, from which WEXITSTATUS takes 3.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!trace_file.empty()) {
        run.trace = lines_of(trace_file);
    }
    return run;
}

GameRun play_level_script(const TempDir& folder, const std::string& level, int seconds,
                          const std::filesystem::path& assets) {
    const std::string script = level + ",start";
    // For level "x" both scenario lines carry the script "x,start" and the same time, 0.1.
    const std::filesystem::path scenario =
        folder.write("level.txt", "at 0.1 post start_game s:\"" + script + "\" s:1\n" +
                                      "at 0.1 post play_director s:\"" + script + "\"\n");
    std::string args = "--headless --seconds " + std::to_string(seconds) + " --save-dir " +
                       (folder.path() / "save").string() + " --scenario " + scenario.string();
    if (!assets.empty()) {
        args += " --assets " + assets.string();
    }
    return run_game(args, folder.path() / "trace.jsonl");
}

// A file that cannot be opened gives no lines, just as an empty one does.
std::vector<std::string> lines_of(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// To check an order of events, pass the last index found plus one as from; a from past the end
// gives -1.
int find_line(const std::vector<std::string>& lines, std::size_t from,
              const std::vector<std::string>& pieces) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        bool all = true;
        for (const std::string& piece : pieces) {
            all = all && lines[i].find(piece) != std::string::npos;
        }
        if (all) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> lines_with(const std::vector<std::string>& lines,
                                    std::initializer_list<std::string> pieces) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (holds_all(line, pieces)) {
            out.push_back(line);
        }
    }
    return out;
}

// The key with its quotes and colon is 8 characters long, so in {"frame":42,"a":1} it is found at
// 1 and the number is read from 9; stoi stops at the comma. The line must hold the key.
int frame_of(const std::string& line) {
    return std::stoi(line.substr(line.find("\"frame\":") + 8));
}

}  // namespace bulwark::testing
