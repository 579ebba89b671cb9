// The desktop's stand-ins for a phone, played in the real game: Escape as the back key and a
// window losing the focus as an app sent to the background.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark::app {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class DesktopKeys : public ::testing::Test {
protected:
    DesktopKeys() : host(config()) {}

    static GameHost::Config config() {
        GameHost::Config c;
        const char* source = std::getenv("BULWARK_SOURCE_DIR");
        c.assets_root = std::filesystem::path(source ? source : ".") / "content/assets";
        c.local_time_ms = parse_local_time("2026-01-01T12:00:00");
        return c;
    }

    void SetUp() override { ASSERT_TRUE(host.start()); }

    // Plays the scenario's actions from the current time up to `until` seconds of real time.
    void play(const std::string& scenario, double until) {
        ScenarioParse parsed = parse_scenario(scenario, "test");
        ASSERT_FALSE(parsed.error) << parsed.error->str();
        ScenarioPlayer player(std::move(parsed.actions), host);
        for (; static_cast<double>(static_cast<float>(m_frame) * kDt) < until; ++m_frame) {
            host.input().begin_frame();
            player.before_frame(static_cast<double>(m_frame + 1) * static_cast<double>(kDt));
            host.world().step(kDt);
        }
    }

    bool shown(const char* path) {
        const engine::SceneObject* object = host.world().find_path(path);
        return object && object->active_in_hierarchy();
    }
    float time_scale() { return host.world().clock().time_scale(); }

    // A level under way: the HUD up, the game running.
    void start_level() {
        play(
            "at 0.1 post start_game s:\"level1,start\" s:1\n"
            "at 0.1 post play_director s:\"level1,start\"\n",
            2.0);
        ASSERT_TRUE(shown("UI Root (2D)/battle_ui"));
        ASSERT_FALSE(shown("UI Root (2D)/game_pause"));
        ASSERT_EQ(time_scale(), 1.0f);
    }

    engine::LogCapture log;
    GameHost host;
    long m_frame = 0;
};

// Start sends the badge on its button out as the level grid opens over the menu; Escape closes
// the grid and the badge flies back together.
TEST_F(DesktopKeys, EscapeOnTheLevelGridBringsTheStartBadgeBackTogether) {
    play(
        "at 0.5 click \"UI Root (2D)/login/start\"\n"
        "at 1.5 key escape\n",
        2.5);
    ASSERT_FALSE(shown("UI Root (2D)/login/Level_Select"));
    for (const char* part : {"ring", "bar", "mark"}) {
        const engine::Vec3 at = host.world()
                                    .find_path("UI Root (2D)/login/start/radar")
                                    ->find_child(part)
                                    ->transform()
                                    .local_position();
        EXPECT_LT(at.magnitude(), 0.5f) << part << " at " << at.x << ", " << at.y;
    }
}

TEST_F(DesktopKeys, EscapeOpensThePausePanelInALevelAndClosesItAgain) {
    start_level();
    play("at 2.1 key escape\n", 2.5);
    EXPECT_TRUE(shown("UI Root (2D)/game_pause"));
    EXPECT_EQ(time_scale(), 0.0f);
    play("at 2.6 key escape\n", 3.0);
    EXPECT_FALSE(shown("UI Root (2D)/game_pause"));
    EXPECT_TRUE(shown("UI Root (2D)/battle_ui"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(DesktopKeys, EscapeClosesTheOpenPageOfTheMenusAndOnlyTheTopOne) {
    play("at 0.5 click \"UI Root (2D)/login/start\"\n", 1.0);
    ASSERT_TRUE(shown("UI Root (2D)/login/Level_Select"));
    play("at 1.1 key escape\n", 1.5);
    EXPECT_FALSE(shown("UI Root (2D)/login/Level_Select"));
    EXPECT_TRUE(shown("UI Root (2D)/login"));
    // The shop over the menu: Escape shuts the shop, the menu stays.
    play("at 1.6 post shop\n", 2.0);
    ASSERT_TRUE(shown("UI Root (2D)/shop"));
    play("at 2.1 key escape\n", 2.5);
    EXPECT_FALSE(shown("UI Root (2D)/shop"));
    EXPECT_TRUE(shown("UI Root (2D)/login"));
    // With nothing open the main menu stays as it is.
    play("at 2.6 key escape\n", 3.0);
    EXPECT_TRUE(shown("UI Root (2D)/login"));
}

struct PageCase {
    const char* name;
    bool in_level;
    // What opens the page, played from 2.1 s.
    const char* open;
    const char* page;
    // Shown again once Escape has closed the page.
    const char* under;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapeClosesAPage : public DesktopKeys, public ::testing::WithParamInterface<PageCase> {};

// Each page shuts as its close button would, and a level stays unpaused under it.
TEST_P(EscapeClosesAPage, AsItsCloseButtonWould) {
    const PageCase& c = GetParam();
    if (c.in_level) {
        start_level();
    }
    play(c.open, 2.5);
    ASSERT_TRUE(shown(c.page));
    play("at 2.6 key escape\n", 3.0);
    EXPECT_FALSE(shown(c.page));
    EXPECT_TRUE(shown(c.under));
    EXPECT_FALSE(shown("UI Root (2D)/game_pause"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EscapeClosesAPage,
    ::testing::Values(PageCase{"arsenal", true, "at 2.1 post open_weapoom\n",
                               "UI Root (2D)/weapon_list", "UI Root (2D)/battle_ui"},
                      PageCase{"property", true, "at 2.1 post open_property\n",
                               "UI Root (2D)/property", "UI Root (2D)/battle_ui"},
                      PageCase{"diamonds", false, "at 2.1 click \"UI Root (2D)/login/shop\"\n",
                               "UI Root (2D)/dark_net", "UI Root (2D)/login"},
                      // The details page over the arsenal's list: only the details page goes.
                      PageCase{
                          "details", true,
                          "at 2.1 post open_weapoom\n"
                          "at 2.3 click \"UI Root (2D)/weapon_list/background/scroll/Grid/1\"\n",
                          "UI Root (2D)/weapon_list/details_page", "UI Root (2D)/weapon_list"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(DesktopKeys, AHeldWWalksTheCharacterUpTheFieldAndItStopsWhenLetGo) {
    start_level();
    auto z = [] { return sys::instance()->m_player->transform().position().z; };
    const float before = z();
    play("at 2.1 key w for 1\n", 3.2);
    const float walked = z() - before;
    EXPECT_GT(walked, 1.0f);
    play("", 3.6);
    EXPECT_NEAR(z() - before, walked, 0.01f);
}

TEST_F(DesktopKeys, LosingTheFocusInALevelPausesItAndTheLevelWaitsOnThePausePanel) {
    start_level();
    play("at 2.1 focus out\nat 2.5 focus in\n", 3.0);
    EXPECT_TRUE(shown("UI Root (2D)/game_pause"));
    EXPECT_EQ(time_scale(), 0.0f);
    // Losing it again while paused changes nothing; Escape then resumes.
    play("at 3.1 focus out\nat 3.2 focus in\nat 3.5 key escape\n", 4.0);
    EXPECT_FALSE(shown("UI Root (2D)/game_pause"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(DesktopKeys, LosingTheFocusOnTheMenuPausesNothing) {
    play("at 0.5 focus out\n", 1.0);
    EXPECT_TRUE(shown("UI Root (2D)/login"));
    EXPECT_FALSE(shown("UI Root (2D)/game_pause"));
    EXPECT_EQ(time_scale(), 1.0f);
}

}  // namespace
}  // namespace bulwark::app
