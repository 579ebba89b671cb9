#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace bulwark::view {

// A file made anew, open for writing.
struct NewFile {
    std::filesystem::path path;
    std::FILE* stream = nullptr;
};

// Makes the first free one of "STEM.EXT", "STEM-2.EXT", "STEM-3.EXT" ... in the folder and
// opens it for writing: a name already taken, by a file, a folder or a link, is passed over,
// never opened, so nothing there is replaced. Nothing when the folder takes no new file or
// every name up to kNewFileTries is taken.
inline constexpr int kNewFileTries = 1000;
std::optional<NewFile> create_new_file(const std::filesystem::path& folder, std::string_view stem,
                                       std::string_view extension);

}  // namespace bulwark::view
