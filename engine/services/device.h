#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The language family the device's system language belongs to; the game picks its language
// column from it.
enum class SystemLanguage { chinese_simplified, chinese_traditional, other };

// The device the game runs on: screen, frame pacing and sleep requests, system language,
// device id, build kind and the quit request.
class Device {
public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;
    // Target frame rate meaning "the player's own pace".
    static constexpr int kPlatformFrameRate = -1;
    // Sleep time-outs in seconds, or one of these.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    // The device id is kept in the file "device_id" in the save folder: read when it holds a
    // well-formed id, else made anew and written. Without a save folder the id lasts the run.
    // The system language is read from the environment once, here.
    explicit Device(std::optional<std::filesystem::path> save_dir = std::nullopt);

    int screen_width() const { return m_screen_width; }
    int screen_height() const { return m_screen_height; }
    // Set by the window when it opens or resizes, or by the headless configuration.
    void set_screen_size(int width, int height);
    // The game's request for a resolution: it becomes the screen size and is kept as the last
    // request (the window reads it to follow).
    void set_resolution(int width, int height);
    std::optional<std::pair<int, int>> requested_resolution() const {
        return m_requested_resolution;
    }

    int target_frame_rate() const { return m_target_frame_rate; }
    void set_target_frame_rate(int frames_per_second) { m_target_frame_rate = frames_per_second; }
    int sleep_timeout() const { return m_sleep_timeout; }
    void set_sleep_timeout(int seconds) { m_sleep_timeout = seconds; }

    SystemLanguage system_language() const { return m_language; }
    // 32 lower-case hexadecimal digits.
    const std::string& device_id() const { return m_device_id; }

    // Defaults to true only in a build configured with BULWARK_DEVELOPMENT_BUILD.
    bool development_build() const { return m_development_build; }
    void set_development_build(bool development) { m_development_build = development; }

    // Whether the game is in the background: the window lost the focus or was minimised (on
    // a phone: another app came to the front). Set by the window or a scenario; game code
    // pauses a running level when it goes there.
    bool in_background() const { return m_in_background; }
    void set_in_background(bool background) { m_in_background = background; }

    // A request to the main loop, which ends the run after the current frame.
    void quit() { m_quit_requested = true; }
    bool quit_requested() const { return m_quit_requested; }

    // The first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, classified.
    static SystemLanguage language_from_environment();
    // A locale name such as "zh_CN.UTF-8", "zh-TW" or "en_US"; LANGUAGE's lists
    // ("zh_TW:en") count by their first entry. zh with no region, or a region other than
    // TW, HK and MO, is simplified Chinese.
    static SystemLanguage classify_locale(std::string_view locale);

private:
    int m_screen_width = kDefaultScreenWidth;
    int m_screen_height = kDefaultScreenHeight;
    std::optional<std::pair<int, int>> m_requested_resolution;
    int m_target_frame_rate = kPlatformFrameRate;
    int m_sleep_timeout = kSystemSleepSetting;
    SystemLanguage m_language;
    std::string m_device_id;
    bool m_development_build;
    bool m_quit_requested = false;
    bool m_in_background = false;
};

}  // namespace engine
