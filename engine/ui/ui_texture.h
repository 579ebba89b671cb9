#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui/ui_widget.h"

namespace engine {

// An image by resource path ("icon/gun_1"). With the world's Assets service the path is
// resolved to its PNG file when set (a missing file is written to the debug log and the
// texture keeps only its name); without the service it is kept as a name. The empty path is
// no texture.
class UiTexture : public UiWidget {
    BULWARK_COMPONENT(UiTexture)
public:
    const std::string& texture() const { return m_path; }
    void set_texture(std::string path);
    void clear_texture() { set_texture({}); }
    const std::optional<std::filesystem::path>& file() const { return m_file; }

private:
    std::string m_path;
    std::optional<std::filesystem::path> m_file;
};

}  // namespace engine
