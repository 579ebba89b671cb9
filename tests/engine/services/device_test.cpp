/*
 * Checks what the device object reports and remembers: the system language taken from locale
 * variables, an id kept in a file of the save folder, and simple settings such as screen size,
 * frame rate and a quit request. The language tests change the process environment and restore it
 * afterwards. The id tests use a temporary folder and a new Device for each reading, so an id that
 * stays the same must have come from the file.
 */
#include "engine/services/device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

// Binary mode keeps the bytes as they are, so the comparisons cover the closing newline. A file
// that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DeviceLanguage, LocaleNamesClassifyByLanguageAndRegion) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The cases fix these rules: the language must be exactly "zh", so "zhx" is other; the region
    // may follow "_" or "-" in either case; TW, HK and MO mean traditional, while CN, SG or no
    // region mean simplified; anything from "." or "@" on is ignored. In a list split by colons
    // the first entry that is not empty decides, so "en_US:zh_CN" is other although Chinese comes
    // second.
    const Case cases[] = {
        {"zh", SystemLanguage::chinese_simplified},
        {"zh_CN", SystemLanguage::chinese_simplified},
        {"zh_CN.UTF-8", SystemLanguage::chinese_simplified},
        {"zh_SG", SystemLanguage::chinese_simplified},
        {"zh-cn", SystemLanguage::chinese_simplified},
        {"zh_TW", SystemLanguage::chinese_traditional},
        {"zh_TW.UTF-8", SystemLanguage::chinese_traditional},
        {"zh_HK", SystemLanguage::chinese_traditional},
        {"zh_MO@euro", SystemLanguage::chinese_traditional},
        {"zh-TW", SystemLanguage::chinese_traditional},
        {"zh_TW:zh_CN:en", SystemLanguage::chinese_traditional},
        {":zh_HK", SystemLanguage::chinese_traditional},
        {"en_US:zh_CN", SystemLanguage::other},
        {"en_US.UTF-8", SystemLanguage::other},
        {"ja_JP", SystemLanguage::other},
        {"zhx", SystemLanguage::other},
        {"C", SystemLanguage::other},
        {"POSIX", SystemLanguage::other},
        {"", SystemLanguage::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Device::classify_locale(c.locale), c.expected) << c.locale;
    }
}

// Holds the four locale variables for a test and puts them back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    // The order is also the order of precedence the test expects, and both m_saved and the values
    // given to set are indexed by it.
    static constexpr std::array<const char*, 4> kNames = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                          "LANG"};

    LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                // Copied into a string, because the pointer from getenv may stop being valid once
                // setenv changes the variable. A variable that is not set leaves its slot without
                // a value.
                m_saved[i] = value;
            }
        }
    }
    ~LocaleEnvironment() override {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // A variable that was not set is removed again rather than set to an empty string, so
            // the environment ends as it began.
            m_saved[i] ? setenv(kNames[i], m_saved[i]->c_str(), 1) : unsetenv(kNames[i]);
        }
    }

    // Values in the order of kNames; nullptr unsets.
    static void set(const std::array<const char*, 4>& values) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
        }
    }

private:
    std::array<std::optional<std::string>, 4> m_saved;
};

TEST_F(LocaleEnvironment, FirstNonEmptyVariableDecides) {
    struct Case {
        std::array<const char*, 4> values;
        SystemLanguage expected;
    };
    // An empty value is passed over like an unset one, as in the row where two empty strings lead
    // on to "zh_SG". A value that is not Chinese still decides: "en_GB" in front gives other, and
    // the "zh_CN" in LANG is not reached.
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, SystemLanguage::other},
        {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, SystemLanguage::chinese_simplified},
        {{"zh_TW", "en_US", "en_US", "zh_CN"}, SystemLanguage::chinese_traditional},
        {{"", "zh_HK", "en_US", "en_US"}, SystemLanguage::chinese_traditional},
        {{"", "", "zh_SG", "en_US"}, SystemLanguage::chinese_simplified},
        {{"", "", "", "zh_MO"}, SystemLanguage::chinese_traditional},
        {{"en_GB", "", "", "zh_CN"}, SystemLanguage::other},
    };
    for (const Case& c : cases) {
        set(c.values);
        EXPECT_EQ(Device::language_from_environment(), c.expected);
        // A Device made after the variables were changed must agree with the static function.
        EXPECT_EQ(Device().system_language(), c.expected);
    }
}

class DeviceId : public ::testing::Test {
protected:
    TempDir m_dir;
    // Initialised from m_dir, so it has to stay declared below it.
    std::filesystem::path m_file = m_dir.path() / "device_id";
};

TEST_F(DeviceId, MadeOnceAndKeptPerSaveFolder) {
    // The Device is a temporary and gone after this statement, so the equal id further down comes
    // from a second Device reading the same folder.
    std::string first = Device(m_dir.path()).device_id();
    // The form of an id: 32 lowercase hexadecimal digits. The file holds them with a newline that
    // device_id does not return.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(read_file(m_file), first + "\n");
    EXPECT_EQ(Device(m_dir.path()).device_id(), first);

    TempDir other;
    EXPECT_NE(Device(other.path()).device_id(), first);
}

// The id's file cannot be written (a full disk stands in as /dev/full behind the temporary
// name): the id lasts the run and nothing is left behind.
TEST_F(DeviceId, AnIdThatCannotBeWrittenLeavesNoFileBehind) {
    // Linux lets /dev/full be opened but fails writes to it for lack of space, so the error shows
    // up while writing and not while opening.
    std::filesystem::create_symlink("/dev/full", m_dir.path() / "device_id.tmp");
    LogCapture log;
    // The caller still gets an id of full length; it simply has no file behind it.
    EXPECT_EQ(Device(m_dir.path()).device_id().size(), 32u);
    EXPECT_TRUE(log.contains("the device id lasts this run only"));
    // The folder must be empty altogether, so the link under the temporary name has to go too.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
}

TEST_F(DeviceId, MalformedFileIsReplacedAndLogged) {
    // Each entry breaks one rule: nothing at all, too few digits, capitals instead of lowercase,
    // 33 digits instead of 32, and 32 characters of which one is a "g".
    const char* malformed[] = {"", "short", "0123456789ABCDEF0123456789ABCDEF",
                               "0123456789abcdef0123456789abcdef0",
                               "0123456789abcdefg123456789abcdef"};
    for (const char* contents : malformed) {
        SCOPED_TRACE(contents);
        m_dir.write("device_id", contents);
        // A new capture for each case, so a message logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        std::string id = Device(m_dir.path()).device_id();
        EXPECT_NE(id, contents);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_TRUE(log.contains("holds no valid id"));
        // The new id has taken the place of the bad contents, in the same form as one made for an
        // empty folder.
        EXPECT_EQ(read_file(m_file), id + "\n");
    }
}

TEST_F(DeviceId, WellFormedFileIsKeptAsWritten) {
    // Written with the closing newline, which must be accepted and left out of the returned id.
    m_dir.write("device_id", "00112233445566778899aabbccddeeff\n");
    EXPECT_EQ(Device(m_dir.path()).device_id(), "00112233445566778899aabbccddeeff");
}

TEST(DeviceScreen, ResolutionRequestChangesTheScreenAndIsKept) {
    Device device;
    EXPECT_EQ(device.requested_resolution(), std::nullopt);
    // Setting the screen size reports what the screen is and does not count as a request;
    // set_resolution below does both, changing the size and recording the pair.
    device.set_screen_size(800, 600);
    EXPECT_EQ(device.screen_width(), 800);
    EXPECT_EQ(device.screen_height(), 600);
    EXPECT_EQ(device.requested_resolution(), std::nullopt);
    device.set_resolution(1024, 576);
    EXPECT_EQ(device.screen_width(), 1024);
    EXPECT_EQ(device.screen_height(), 576);
    EXPECT_EQ(device.requested_resolution(), std::make_pair(1024, 576));
}

TEST(DeviceFlags, RecordedSettingsAndRequests) {
    Device device;
    // Before anything is set, both values are named constants that stand for leaving the choice to
    // the system.
    EXPECT_EQ(device.target_frame_rate(), Device::kPlatformFrameRate);
    EXPECT_EQ(device.sleep_timeout(), Device::kSystemSleepSetting);
    device.set_target_frame_rate(30);
    device.set_sleep_timeout(Device::kNeverSleep);
    EXPECT_EQ(device.target_frame_rate(), 30);
    EXPECT_EQ(device.sleep_timeout(), Device::kNeverSleep);

#ifdef BULWARK_DEVELOPMENT_BUILD
    // The starting value follows the build, so the expectation is chosen by the same macro. The
    // setter then overrides it in both directions.
    EXPECT_TRUE(device.development_build());
#else
    EXPECT_FALSE(device.development_build());
#endif
    device.set_development_build(true);
    EXPECT_TRUE(device.development_build());
    device.set_development_build(false);
    EXPECT_FALSE(device.development_build());

    EXPECT_FALSE(device.quit_requested());
    // Only records the request: the test carries on after the call and reads the flag.
    device.quit();
    EXPECT_TRUE(device.quit_requested());
}

}  // namespace
}  // namespace engine
