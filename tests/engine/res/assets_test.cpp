/*
 * Checks that Assets turns a resource path and an extension into a file below its root, and that
 * text() and xml() build on the same rule. The fixture lays out a real directory tree with links,
 * some of which lead out of the root. A file that is simply not there gives an empty result
 * silently, while a path that breaks the rules also gives an empty result but logs one refusal
 * with its reason.
 */
#include "engine/res/assets.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

// <tmp>/assets is the root; <tmp>/secret.xml and <tmp>/outside/ lie beside it.
class AssetsTest : public ::testing::Test {
protected:
    // The files come first because the links are put into directories that writing them creates. A
    // relative link target counts from the link's own directory, so "../../secret.xml" in
    // assets/config is <tmp>/secret.xml.
    AssetsTest() {
        m_dir.write("assets/config/config.xml", "<configs/>");
        m_dir.write("assets/sound/click.wav", "RIFF");
        m_dir.write("secret.xml", "<secret/>");
        m_dir.write("outside/secret.xml", "<secret/>");
        std::filesystem::create_symlink("../../secret.xml", m_root / "config/escape.xml");
        std::filesystem::create_symlink("config.xml", m_root / "config/alias.xml");
        std::filesystem::create_directory_symlink(m_dir.path() / "outside", m_root / "linkdir");
    }

    // The order of the three members matters: the root path is made from the directory, and the
    // assets from the root path.
    TempDir m_dir;
    std::filesystem::path m_root = m_dir.path() / "assets";
    Assets m_assets{m_root};
};

struct ResolveCase {
    std::string path;
    const char* extension;
    const char* found;   // expected file below the root, or nullptr when missing
    const char* reason;  // expected log text, or nullptr when nothing is logged
};

TEST_F(AssetsTest, ResolveStaysInsideTheRoot) {
    std::string absolute = (m_dir.path() / "secret").string();
    // The NUL case needs its length spelled out, 13 + 1 + 4 = 18 characters, since a string made
    // from the bare literal would end at the NUL and be a plain missing file.
    const ResolveCase cases[] = {
        {"config/config", "xml", "config/config.xml", nullptr},
        {"sound/click", "wav", "sound/click.wav", nullptr},
        {"sound/click.wav", "", "sound/click.wav", nullptr},
        // The checked file itself, not the link that led to it.
        {"config/alias", "xml", "config/config.xml", nullptr},
        {"config/missing", "xml", nullptr, nullptr},
        {"config", "", nullptr, nullptr},
        {"", "xml", nullptr, "empty path"},
        {"../secret", "xml", nullptr, "'..' segment"},
        {"config/../../secret", "xml", nullptr, "'..' segment"},
        {"./config/config", "xml", nullptr, "'.' segment"},
        {absolute, "xml", nullptr, "absolute path"},
        {"config//config", "xml", nullptr, "empty segment"},
        {"config/", "xml", nullptr, "empty segment"},
        {std::string("config/config\0.xml", 18), "", nullptr, "NUL byte"},
        {"config/escape", "xml", nullptr, "outside the assets root"},
        {"linkdir/secret", "xml", nullptr, "outside the assets root"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE("path '" + c.path + "'");
        // A new capture for each case, so the line count below belongs to this one resolve().
        LogCapture log;
        auto file = m_assets.resolve(c.path, c.extension);
        if (c.found) {
            ASSERT_TRUE(file.has_value());
            // The root is made canonical too, as the temporary directory may itself be reached
            // through a link.
            EXPECT_EQ(*file, std::filesystem::canonical(m_root) / c.found);
        } else {
            EXPECT_FALSE(file.has_value());
        }
        if (c.reason) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
            EXPECT_TRUE(log.contains("refused"));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// resolve() hands back the link's target, config.xml, and not swap.xml. Pointing the link
// elsewhere afterwards therefore doesn't change what the result names.
TEST_F(AssetsTest, ALinkSwappedAfterTheCheckIsNotFollowed) {
    std::filesystem::path link = m_root / "config/swap.xml";
    std::filesystem::create_symlink("config.xml", link);
    auto file = m_assets.resolve("config/swap", "xml");
    ASSERT_TRUE(file.has_value());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(m_dir.path() / "secret.xml", link);
    EXPECT_EQ(*file, std::filesystem::canonical(m_root / "config/config.xml"));
}

// The bytes come back as written, final line break included. A refused path and an absent file
// look the same to the caller: both are nullopt.
TEST_F(AssetsTest, TextReadsTheXmlFileOfAResourcePath) {
    m_dir.write("assets/config/language.xml", "<root>\xe4\xb8\xad</root>\n");
    EXPECT_EQ(m_assets.text("config/language"), "<root>\xe4\xb8\xad</root>\n");
    EXPECT_EQ(m_assets.text("config/absent"), std::nullopt);
    EXPECT_EQ(m_assets.text("config/escape"), std::nullopt);
}

TEST_F(AssetsTest, XmlParsesAndMalformedDocumentsCountAsMissing) {
    m_dir.write("assets/config/broken.xml", "<root><part></root>");
    auto document = m_assets.xml("config/config");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->root().name(), "configs");

    LogCapture log;
    EXPECT_FALSE(m_assets.xml("config/broken").has_value());
    EXPECT_TRUE(log.contains("'config/broken' is not well-formed XML"));
    EXPECT_FALSE(m_assets.xml("config/absent").has_value());
    // Still one line, the one for the broken document: the absent file added none.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
