// The tool scene's picture, taken in a real window: a new file in the save folder, never one
// written over.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark::testing {
namespace {

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool is_png(const std::string& bytes) {
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

TEST(ToolScenePicture, GoesIntoTheSaveFolderBesideTheFilesThere) {
    TempDir dir;
    const std::filesystem::path work = dir.path() / "work";
    const std::filesystem::path save = dir.path() / "save";
    dir.write("work/Icon", "my notes");
    dir.write("save/Icon.png", "my picture");
    const std::string args =
        "--screenshot shot.png --frames 3 --scene tool_scripts --save-dir " + save.string();
    const GameRun r = run_game(args, {}, {work, true});
    if (r.status == kNoVirtualDisplay) {
        GTEST_SKIP() << r.output;
    }
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(work / "Icon"), "my notes");
    EXPECT_EQ(names_in(work), (std::set<std::string>{"Icon", "shot.png"}));
    EXPECT_EQ(read_file(save / "Icon.png"), "my picture");
    EXPECT_TRUE(is_png(read_file(save / "Icon-2.png")));

    // Taken again: the game's own earlier picture stays too.
    ASSERT_EQ(run_game(args, {}, {work, true}).status, 0);
    EXPECT_TRUE(is_png(read_file(save / "Icon-2.png")));
    EXPECT_TRUE(is_png(read_file(save / "Icon-3.png")));
}

}  // namespace
}  // namespace bulwark::testing
