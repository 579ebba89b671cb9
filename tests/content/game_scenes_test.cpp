// The game's list of scenes: each registered, each loading and running in the headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "content/scenes/scene_list.h"
#include "engine/base/log.h"

namespace bulwark {
namespace {

// Both suites in this file start their games from these settings, so the two differ only in the
// scene they open.
app::GameHost::Config game_config() {
    app::GameHost::Config c;
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    // Without the variable the path is relative to the working directory, which then has to be the
    // source root for the assets to be found.
    c.assets_root = std::filesystem::path(source ? source : ".") / "content/assets";
    // A fixed local time keeps a run from depending on the hour or day it is made.
    c.local_time_ms = app::parse_local_time("2026-01-01T12:00:00");
    return c;
}

TEST(GameScenes, TheListNamesEveryRegisteredSceneOnce) {
    app::GameHost host(game_config());
    // A sorted copy serves both checks. adjacent_find sees only neighbours, so a name listed twice
    // is found only once equal names stand side by side, and names() is compared element by
    // element, so it has to come back in ascending order too.
    std::vector<std::string> listed(content::kGameScenes.begin(), content::kGameScenes.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
    EXPECT_EQ(host.world().scenes().names(), listed);
}

class SceneLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneLoad, LoadsAfterTheStartSceneAndRunsTwoSeconds) {
    // Declared before the host, so that lines logged while the game is built and started are
    // captured as well.
    engine::LogCapture log;
    app::GameHost host(game_config());
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(content::open_scene(host.world(), GetParam()));
    // Making a std::string compares the text of the names, not the addresses of two literals.
    const bool own_scene = std::string(GetParam()) != content::kStartScene;
    // A scene shown on its own does without the start scene's main menu.
    EXPECT_EQ(host.world().find_path("UI Root (2D)/login") == nullptr, own_scene);
    // 120 steps of 1/60 s are the two seconds of the test's name.
    for (int frame = 0; frame < 120; ++frame) {
        host.input().begin_frame();
        host.world().step(1.0f / 60.0f);
    }
    EXPECT_FALSE(host.device().quit_requested());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("exception"), std::string::npos) << line;
        EXPECT_EQ(line.find("scene not found"), std::string::npos) << line;
        // A scene script that misses a part of its scene says so with "... Null!".
        EXPECT_EQ(line.find("Null!"), std::string::npos) << line;
    }
}

// The scene name becomes part of the test name, where GoogleTest accepts letters, digits and
// underscores, so a scene listed with any other character needs a mapping here.
INSTANTIATE_TEST_SUITE_P(Listed, SceneLoad, ::testing::ValuesIn(content::kGameScenes),
                         [](const auto& case_info) { return std::string(case_info.param); });

class SampleBack : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleBack, EscapeGoesBackToTheGamesMainMenuAndTheGameStillStarts) {
    app::GameHost host(game_config());
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(content::open_scene(host.world(), GetParam()));
    const auto frames = [&](int n) {
        for (int frame = 0; frame < n; ++frame) {
            host.input().begin_frame();
            host.world().step(1.0f / 60.0f);
        }
    };
    // The sample gets half a second to settle, the key is held over ten frames so that steps see
    // it down, and another half second lets the change of scene finish before the checks.
    frames(30);
    host.input().key_press("escape");
    frames(10);
    host.input().key_release("escape");
    frames(30);
    EXPECT_FALSE(host.device().quit_requested());
    EXPECT_EQ(host.world().scene_name(), content::kStartScene);
    EXPECT_EQ(host.world().find("GameQuit"), nullptr);
    const engine::SceneObject* menu = host.world().find_path("UI Root (2D)/login");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->active_in_hierarchy());
    // The game goes on from its menu as from a fresh start: a level begins.
    host.post("start_game", {{}, {}, {"level1,start", "1"}, {}});
    // The order matters: start_game names the level and its number, then play_director starts that
    // same "level1,start".
    host.post("play_director", {{}, {}, {"level1,start"}, {}});
    frames(120);
    const engine::SceneObject* hud = host.world().find_path("UI Root (2D)/battle_ui");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->active_in_hierarchy());
}

INSTANTIATE_TEST_SUITE_P(JointChainSamples, SampleBack,
                         ::testing::Values("jc_swing", "jc_spheres", "jc_ik", "jc_lookat"),
                         [](const auto& case_info) { return std::string(case_info.param); });

}  // namespace
}  // namespace bulwark
