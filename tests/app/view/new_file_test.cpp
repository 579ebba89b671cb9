/*
 * Checks that create_new_file picks the first free name in a folder and hands back its path with
 * an open stream, which the caller closes. Each case fills a temporary folder with files, folders
 * and links, asks for "Icon" with ".png", writes through the stream, and then reads everything
 * back to see that nothing already there has changed.
 */
#include "app/view/new_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark::view {
namespace {

struct NewFileCase {
    const char* name;
    std::vector<std::string> files;    // already in the folder, each holding its own name
    std::vector<std::string> folders;  // already in the folder
    std::vector<std::string> links;    // already in the folder, to the file "notes"
    const char* made;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NewFileCase. Failures then show the case's name.
void PrintTo(const NewFileCase& c, std::ostream* out) {
    *out << c.name;
}

class NewFileTest : public ::testing::TestWithParam<NewFileCase> {};

TEST_P(NewFileTest, TakesTheFirstFreeNameAndLeavesTheTakenOnesAlone) {
    const NewFileCase& c = GetParam();
    testing::TempDir dir;
    for (const std::string& file : c.files) {
        dir.write(file, file);
    }
    for (const std::string& folder : c.folders) {
        std::filesystem::create_directory(dir.path() / folder);
    }
    // Written before the links that point to it. If a link's name were taken as free, "new" would
    // land in this file and the last check would fail.
    dir.write("notes", "my notes");
    for (const std::string& link : c.links) {
        std::filesystem::create_symlink(dir.path() / "notes", dir.path() / link);
    }
    std::optional<NewFile> made = create_new_file(dir.path(), "Icon", ".png");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->path, dir.path() / c.made);
    std::fputs("new", made->stream);
    // Closing flushes the buffered text, so the read that follows sees it.
    std::fclose(made->stream);
    EXPECT_EQ(testing::read_file(made->path), "new");
    // Each file was filled with its own name, so one that was overwritten shows at once.
    for (const std::string& file : c.files) {
        EXPECT_EQ(testing::read_file(dir.path() / file), file);
    }
    EXPECT_EQ(testing::read_file(dir.path() / "notes"), "my notes");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NewFileTest,
    ::testing::Values(NewFileCase{"empty", {}, {}, {}, "Icon.png"},
                      NewFileCase{"other_files", {"Icon", "icon.png"}, {}, {}, "Icon.png"},
                      NewFileCase{"taken", {"Icon.png"}, {}, {}, "Icon-2.png"},
                      NewFileCase{"two_taken", {"Icon.png", "Icon-2.png"}, {}, {}, "Icon-3.png"},
                      NewFileCase{"a_gap", {"Icon.png", "Icon-3.png"}, {}, {}, "Icon-2.png"},
                      NewFileCase{"a_folder", {}, {"Icon.png"}, {}, "Icon-2.png"},
                      NewFileCase{"a_link", {}, {}, {"Icon.png"}, "Icon-2.png"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(NewFile, AFolderThatIsMissingTakesNone) {
    testing::TempDir dir;
    EXPECT_FALSE(create_new_file(dir.path() / "missing", "Icon", ".png"));
}

}  // namespace
}  // namespace bulwark::view
