#include "app/view/new_file.h"

#include <cerrno>
#include <string>

namespace bulwark::view {

std::optional<NewFile> create_new_file(const std::filesystem::path& folder, std::string_view stem,
                                       std::string_view extension) {
    for (int n = 1; n <= kNewFileTries; ++n) {
        std::string name(stem);
        if (n > 1) {
            name += "-" + std::to_string(n);
        }
        name += extension;
        const std::filesystem::path path = folder / name;
        // "x": made here or not opened at all, in one step, so a file that appears meanwhile
        // is not written over either.
        if (std::FILE* stream = std::fopen(path.c_str(), "wbx")) {
            return NewFile{path, stream};
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace bulwark::view
