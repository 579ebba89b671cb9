#include <gtest/gtest.h>

#include <vector>

#include "screens/prompt_gui.h"
#include "tests/screens/panels/panels_fixture.h"

namespace bulwark {
namespace {

class PromptTest : public testing::PanelsTest {
protected:
    void SetUp() override {
        start_game();
        step();
    }
    bool shown() const { return toast->object().active_self(); }
};

class PromptTimeScaleTest : public PromptTest, public ::testing::WithParamInterface<float> {};

// At 60 frames a second, 179 frames are 2.98 s and 181 frames 3.02 s of real time: the toast
// stands on either side of its three seconds whatever the time scale.
TEST_P(PromptTimeScaleTest, APromptShowsItsTextForThreeSecondsOfRealTime) {
    world.clock().set_time_scale(GetParam());
    game->ShowPromptGUI(17);
    EXPECT_TRUE(shown());
    EXPECT_EQ(toast_text->text(), "Reward received");
    step(179);
    EXPECT_TRUE(shown());
    step(2);
    EXPECT_FALSE(shown());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PromptTimeScaleTest, ::testing::Values(1.0f, 0.0f));

// The first prompt's three seconds end 120 frames after the second one; the second stays for
// its own 180 frames.
TEST_F(PromptTest, ASecondPromptReplacesTheFirstAndKeepsItsOwnThreeSeconds) {
    game->ShowPromptGUI(17);
    step(60);
    game->ShowPromptGUI(29);
    EXPECT_EQ(toast_text->text(), "The ad failed");
    step(150);
    EXPECT_TRUE(shown());
    EXPECT_EQ(toast_text->text(), "The ad failed");
    step(29);
    EXPECT_TRUE(shown());
    step(2);
    EXPECT_FALSE(shown());
}

TEST_F(PromptTest, AnUnknownIdShowsAnEmptyToastAndEveryPromptIsTraced) {
    testing::TraceCapture trace;
    game->ShowPromptGUI(17);
    step();
    game->ShowPromptGUI(4242);
    EXPECT_TRUE(shown());
    EXPECT_EQ(toast_text->text(), "");
    step();
    EXPECT_EQ(prompt_ids(trace), (std::vector<int>{17, 4242}));
}

TEST_F(PromptTest, HidingByNameEndsThePromptAndANewOneGetsItsFullTime) {
    game->ShowPromptGUI(17);
    step(100);
    toast->call("HidePromptGUI");
    EXPECT_FALSE(shown());
    game->ShowPromptGUI(29);
    step(179);
    EXPECT_TRUE(shown());
    step(2);
    EXPECT_FALSE(shown());
}

TEST_F(PromptTest, WithoutAToastThePromptIsLoggedAndNothingIsShown) {
    game->m_promptGUI = nullptr;
    game->ShowPromptGUI(29);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(log.contains("sys: no prompt toast for prompt 29"));
}

}  // namespace
}  // namespace bulwark
