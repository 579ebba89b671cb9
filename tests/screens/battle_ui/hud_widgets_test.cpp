#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "tests/screens/battle_ui/battle_ui_fixture.h"

namespace bulwark {
namespace {

class HudWidgetsTest : public testing::BattleUiTest {
protected:
    int shown(const std::string& counter) {
        return std::stoi(text("top_right/" + counter + "/Label"));
    }
    float scale_of(const std::string& counter) {
        return child("top_right/" + counter + "/Label").transform().local_scale().x;
    }
    float trail() {
        return child("top_left/schedule/bottom_line/trail")
            .get_component<engine::UiSprite>()
            ->fill_amount();
    }
    float line() {
        return child("top_left/schedule/bottom_line")
            .get_component<engine::UiProgressBar>()
            ->value();
    }

    engine::AnimationSystem animation{world};
};

// The counter starts on the sum it is first shown; a later sum it counts to in its share of
// 1.5 s, and it swells for a moment when it gets there.
TEST_F(HudWidgetsTest, TheGoldCounterCountsToTheNewSumAndPulsesOnArrival) {
    game->m_gold = 600;
    show_hud();
    step();
    EXPECT_EQ(shown("gold"), 600);

    game->m_gold = 300;
    step(10);
    const int midway = shown("gold");
    EXPECT_LT(midway, 600);
    EXPECT_GT(midway, 300);
    EXPECT_FLOAT_EQ(scale_of("gold"), 1.0f);
    // 300 of a 300 sum at 1.5 s a sum: 1.5 s in all.
    step(90);
    EXPECT_EQ(shown("gold"), 300);
    step(2);
    EXPECT_GT(scale_of("gold"), 1.0f);
    step(30);
    EXPECT_FLOAT_EQ(scale_of("gold"), 1.0f);
}

// Changes the counter could never step to show at once: one smaller than a step, and a
// fall to 0, where the step is 0.
TEST_F(HudWidgetsTest, ChangesSmallerThanAStepAndFallsToZeroShowAtOnce) {
    game->m_gold = 6000;
    show_hud();
    step();
    // A step of 6000 / 1.5 s is about 67 a frame.
    game->m_gold = 6005;
    step(2);
    EXPECT_EQ(shown("gold"), 6005);
    game->m_level_dia = 3;
    step(120);
    EXPECT_EQ(shown("dia"), 3);
    game->m_level_dia = 0;
    step(2);
    EXPECT_EQ(shown("dia"), 0);
}

// A hit on the line drops its bar at once; the pale trail behind it eases down after it at
// half the bar a second.
TEST_F(HudWidgetsTest, TheLinesTrailEasesDownAfterAHit) {
    show_hud();
    deliver("update_bottom_line_ui", {300, 300});
    step();
    EXPECT_FLOAT_EQ(trail(), 1.0f);
    deliver("update_bottom_line_ui", {150, 300});
    EXPECT_FLOAT_EQ(line(), 0.5f);
    step(30);
    EXPECT_NEAR(trail(), 1.0f - 0.5f * 31.0f / 60.0f, 0.02f);
    step(60);
    EXPECT_FLOAT_EQ(trail(), 0.5f);
}

}  // namespace
}  // namespace bulwark
