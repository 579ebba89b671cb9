#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/res/xml.h"

namespace engine {

// The assets root and the loading of files below it by resource path.
//
// A resource path is a '/'-separated relative path without extension ("config/config"). Paths
// come from data (level scripts, configuration values), so one can never reach outside the
// root: an empty path, an absolute one, a NUL byte, an empty, "." or ".." segment, or a file
// that resolves (through symlinks) outside the root is refused as missing, with a debug-log
// line naming the path and the reason. A path that is simply not there is missing silently;
// the caller knows what a missing asset means.
class Assets {
public:
    explicit Assets(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }

    // The regular file for a resource path with the extension appended ("wav" gives
    // <root>/<path>.wav; an empty extension takes the path as it is), or nullopt.
    std::optional<std::filesystem::path> resolve(std::string_view resource_path,
                                                 std::string_view extension) const;
    // The contents of a text asset: "config/config" reads <root>/config/config.xml.
    std::optional<std::string> text(std::string_view resource_path) const;
    // A text asset parsed as XML; a document that does not parse is missing (and logged).
    std::optional<XmlDocument> xml(std::string_view resource_path) const;

private:
    std::filesystem::path m_root;
};

}  // namespace engine
