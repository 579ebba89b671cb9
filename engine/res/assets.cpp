/*
 * Turns resource paths into real files below the root and reads them as text or XML. Control runs
 * as a chain: xml calls text, text calls resolve, and a failure at one stage comes back as nullopt
 * through the rest. resolve checks a path twice, first by its spelling and then by where it lands
 * on disk.
 */
#include "engine/res/assets.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

// Why a resource path may not be used, or nullopt when its shape is fine.
std::optional<std::string> shape_refusal(std::string_view path) {
    if (path.empty()) {
        return "empty path";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "NUL byte in path";
    }
    if (path.front() == '/') {
        return "absolute path";
    }
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: "config/" has size 7, so the second round
    // starts at 7 and finds an empty segment. Without a trailing slash, start ends one past the
    // size and the loop stops.
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) {
            return "empty segment";
        }
        if (segment == "." || segment == "..") {
            return "'" + std::string(segment) + "' segment";
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The path as it can be shown in a log line.
std::string printable(std::string_view path) {
    std::string result;
    for (char c : path) {
        if (c == '\0') {
            result += "\\0";
        } else {
            result += c;
        }
    }
    return result;
}

void log_refusal(std::string_view path, std::string_view reason) {
    DebugLog::write("assets: refused resource path '" + printable(path) +
                    "': " + std::string(reason));
}

// Compares whole path components, so /data/assets2 does not count as inside /data/assets, as a
// plain string prefix would have it. Both paths must be canonical, since links are not resolved
// here.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto [root_end, file_end] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return root_end == root.end();
}

}  // namespace

Assets::Assets(std::filesystem::path root) : m_root(std::move(root)) {}

std::optional<std::filesystem::path> Assets::resolve(std::string_view resource_path,
                                                     std::string_view extension) const {
    if (auto refusal = shape_refusal(resource_path)) {
        log_refusal(resource_path, *refusal);
        return std::nullopt;
    }
    std::string relative(resource_path);
    if (!extension.empty()) {
        relative += '.';
        relative += extension;
    }
    const std::filesystem::path candidate = m_root / relative;
    std::error_code ec;
    // canonical fails when the file does not exist, which is the silent missing case.
    std::filesystem::path real = std::filesystem::canonical(candidate, ec);
    if (ec) {
        return std::nullopt;
    }
    // The root is resolved too: if it is reached through a link, its unresolved form would not
    // match the file's real path.
    std::filesystem::path real_root = std::filesystem::canonical(m_root, ec);
    if (ec) {
        return std::nullopt;
    }
    if (!is_inside(real_root, real)) {
        log_refusal(resource_path, "resolves outside the assets root, to " + real.string());
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(real, ec)) {
        return std::nullopt;
    }
    // The checked path, links followed: a link swapped in after the check is not.
    return real;
}

std::optional<std::string> Assets::text(std::string_view resource_path) const {
    auto file = resolve(resource_path, "xml");
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checked after reading, because bad() shows a failure during the read; an empty file passes
    // and gives an empty string.
    if (in.bad() || !in.is_open()) {
        DebugLog::write("assets: cannot read " + file->string());
        return std::nullopt;
    }
    return contents;
}

std::optional<XmlDocument> Assets::xml(std::string_view resource_path) const {
    auto contents = text(resource_path);
    if (!contents) {
        return std::nullopt;
    }
    std::string error;
    auto document = XmlDocument::parse(*contents, &error);
    if (!document) {
        DebugLog::write("assets: '" + std::string(resource_path) + "' is not well-formed XML (" +
                        error + ")");
    }
    return document;
}

}  // namespace engine
