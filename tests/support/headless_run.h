#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bulwark::testing {

// The game binary of the build tree.
inline std::string game_binary() {
    const char* dir = std::getenv("BULWARK_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/app/bulwark";
}

// Runs the game with the arguments; its exit status, -1 when it did not exit normally.
inline int run_game(const std::string& args, std::string& output) {
    FILE* pipe = popen((game_binary() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<std::string> lines_of(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The index of the first line at or after from holding every piece; -1 when none does.
inline int find_line(const std::vector<std::string>& lines, std::size_t from,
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

}  // namespace bulwark::testing
