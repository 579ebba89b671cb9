/*
 * Settles the device's language family and its lasting random id at construction, and keeps the
 * requested screen size. language_from_environment passes the first usable variable to
 * classify_locale, while load_or_make_device_id tries the file in the save folder and otherwise
 * makes an id and tries to store it. An id file that cannot be read or written does not stop
 * construction: the new id in memory serves the run.
 */
#include "engine/services/device.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr const char* kDeviceIdFile = "device_id";
constexpr std::size_t kDeviceIdLength = 32;

#ifdef BULWARK_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuildDefault = true;
#else
constexpr bool kDevelopmentBuildDefault = false;
#endif

// Upper-case digits are refused too, since new_device_id makes none.
bool is_device_id(std::string_view text) {
    if (text.size() != kDeviceIdLength) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string new_device_id() {
    std::random_device source;
    const char* digits = "0123456789abcdef";
    std::string id;
    while (id.size() < kDeviceIdLength) {
        // Each draw gives eight digits, lowest four bits first: 0x1234abcd appends "dcba4321".
        // Four draws make exactly 32, so the length must stay a multiple of 8.
        unsigned bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) {
            id += digits[bits & 0xfu];
        }
    }
    return id;
}

std::optional<std::string> read_device_id(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // No log line here: a missing file is normal on a first run.
    if (!in) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // write_device_id ends the file with a newline, which would make 33 characters and fail the
    // length check.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (!is_device_id(text)) {
        DebugLog::write("device: " + file.string() + " holds no valid id; making a new one");
        return std::nullopt;
    }
    return text;
}

// Written beside and renamed into place, so that a run killed mid-write leaves no torn id.
void write_device_id(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Closing flushes the buffer, so the test below also sees an error that appears only when
        // the bytes are written out.
        out.close();
        if (!out) {
            // A full disk leaves the file made and empty.
            std::filesystem::remove(temporary, ec);
            DebugLog::write("device: cannot write " + temporary.string() +
                            "; the device id lasts this run only");
            return;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        DebugLog::write("device: cannot write " + file.string() + " (" + ec.message() +
                        "); the device id lasts this run only");
        // Comes after the log line because remove overwrites ec.
        std::filesystem::remove(temporary, ec);
    }
}

std::string load_or_make_device_id(const std::optional<std::filesystem::path>& save_dir) {
    if (!save_dir) {
        return new_device_id();
    }
    std::filesystem::path file = *save_dir / kDeviceIdFile;
    if (auto id = read_device_id(file)) {
        return *id;
    }
    std::string id = new_device_id();
    write_device_id(file, id);
    return id;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

}  // namespace

Device::Device(std::optional<std::filesystem::path> save_dir)
    : m_language(language_from_environment()),
      m_device_id(load_or_make_device_id(save_dir)),
      m_development_build(kDevelopmentBuildDefault) {}

void Device::set_screen_size(int width, int height) {
    m_screen_width = width;
    m_screen_height = height;
}

void Device::set_resolution(int width, int height) {
    m_requested_resolution = std::make_pair(width, height);
    set_screen_size(width, height);
}

SystemLanguage Device::language_from_environment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first value found decides alone: with LANGUAGE unset, LC_ALL=C and LANG=zh_CN.UTF-8
        // the result is other.
        if (value && *value) {
            return classify_locale(value);
        }
    }
    return SystemLanguage::other;
}

SystemLanguage Device::classify_locale(std::string_view locale) {
    std::string_view entry;
    // Passes over empty list entries: ":zh_TW:en" gives "" first, then "zh_TW". If no entry has
    // text, the result is other.
    while (entry.empty() && !locale.empty()) {
        std::size_t colon = locale.find(':');
        entry = locale.substr(0, colon);
        locale = colon == std::string_view::npos ? std::string_view() : locale.substr(colon + 1);
    }
    // "zh_TW.UTF-8" becomes "zh_TW", then language "zh" and region "tw". Without '.' or '@' the
    // npos count keeps the whole entry.
    entry = entry.substr(0, entry.find_first_of(".@"));
    std::string name = lower(entry);
    std::size_t separator = name.find_first_of("_-");
    std::string language = name.substr(0, separator);
    std::string region = separator == std::string::npos ? "" : name.substr(separator + 1);
    if (language != "zh") {
        return SystemLanguage::other;
    }
    if (region == "tw" || region == "hk" || region == "mo") {
        return SystemLanguage::chinese_traditional;
    }
    return SystemLanguage::chinese_simplified;
}

}  // namespace engine
