/*
 * Drives the battle HUD's pause between waves through the message bus and checks its countdown,
 * its ways of ending and what is shown meanwhile. A test delivers "game_intermission" with the
 * seconds, the next script's name and a boss flag, then advances the clock in quarter-second
 * frames. What the HUD posts when the pause ends reaches the bus a frame later, where the
 * fixture's recorder journals each type with its frame. The tests therefore look for the end
 * messages one frame after the screen closes, and run well past the countdown's end to show that
 * nothing was posted or posted twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/drops/drone.h"
#include "core/other_item.h"
#include "engine/ui/ui_texture.h"
#include "tests/screens/battle_ui/battle_ui_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// A filter for delivered(), which keeps the journal's order; the order inside this set has no
// meaning, so a check of its size alone says nothing about sequence.
const std::set<std::string> kEndMessages = {"play_director", "hide_weapoom", "hide_property",
                                            "continue_game"};

// One countdown to play, with the paths of the labels that it should write to.
struct CountdownCase {
    const char* name;
    int seconds;
    bool boss;
    // The HUD is hidden while it counts, as when a page opened from it covers the field.
    bool hide_hud;
    // Full paths under the panel: the group that should show, and the one that should stay hidden.
    const char* group;
    const char* other_group;
    // Both paths are relative to group, so the boss case reads
    // "intermission/BossTimeBackground/boss/time".
    const char* time;
    const char* title;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// CountdownCase; failures then print the case's name instead of its raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* out) {
    *out << c.name;
}

class IntermissionTest : public testing::BattleUiTest {};

class CountdownTest : public testing::BattleUiTest,
                      public ::testing::WithParamInterface<CountdownCase> {};

// The label shows N, N-1, ..., 0 a second apart from the frame the message arrives in, and the
// intermission ends a second after 0 with the four messages in order, in the next frame.
TEST_P(CountdownTest, CountsDownEverySecondAndEndsASecondAfterZero) {
    const CountdownCase& c = GetParam();
    show_hud();
    // Posted and stepped by hand, because deliver() would run a frame of the default length
    // instead of a quarter second.
    post("game_intermission", {c.seconds}, {"level1,wave2"}, {c.boss});
    step_by(kQuarter);
    const float opened = world.clock().time();
    ASSERT_TRUE(child("intermission").active_self());
    EXPECT_TRUE(child(c.group).active_self());
    EXPECT_FALSE(child(c.other_group).active_self());
    EXPECT_EQ(text(std::string(c.group) + "/" + c.title), "Break");
    if (c.hide_hud) {
        // Only posted here: the loop's first frame delivers it, so the rest of the countdown runs
        // with the panel hidden.
        post("hide_battle_ui");
    }

    // Each distinct text with the time it first appeared, beginning with the one already on the
    // label.
    std::vector<std::pair<std::string, float>> shown = {
        {text(std::string(c.group) + "/" + c.time), opened}};
    float ended = -1.0f;
    int end_frame = 0;
    // Gives up after N + 3 seconds, so a countdown that never ends fails below instead of hanging.
    // For N = 3 that is 24 frames, while the end is due in the 16th.
    for (int i = 0; i < (c.seconds + 3) * 4 && ended < 0.0f; ++i) {
        step_by(kQuarter);
        const std::string now = text(std::string(c.group) + "/" + c.time);
        if (now != shown.back().first) {
            shown.emplace_back(now, world.clock().time());
        }
        // Reads the screen's own flag, which hiding the panel above it does not change, so the
        // hidden case is timed the same way.
        if (!child("intermission").active_self()) {
            ended = world.clock().time();
            end_frame = frame();
        }
    }

    // For N = 3 the texts are "3 s", "2 s", "1 s" and "0 s"; closing the screen must not write a
    // fifth.
    ASSERT_EQ(static_cast<int>(shown.size()), c.seconds + 1);
    for (int k = 0; k <= c.seconds; ++k) {
        EXPECT_EQ(shown[k].first, std::to_string(c.seconds - k) + " s");
        // Exact comparison works because sums of quarter seconds have no rounding in a float at
        // these sizes.
        EXPECT_EQ(shown[k].second, opened + static_cast<float>(k)) << shown[k].first;
    }
    EXPECT_EQ(ended, opened + static_cast<float>(c.seconds + 1));
    // In the hidden case this shows that the end of the intermission brings the HUD back.
    EXPECT_TRUE(panel->active_self());
    step_by(kQuarter);
    // Compares everything delivered in that frame, so an extra message of another type would fail
    // here too.
    EXPECT_EQ(delivered_in(end_frame + 1),
              (Strings{"play_director", "hide_weapoom", "hide_property", "continue_game"}));
    EXPECT_EQ(delivered(kEndMessages).size(), 4u);
    EXPECT_EQ(hud->next_directior, "level1,wave2");
}

INSTANTIATE_TEST_SUITE_P(
    Intermissions, CountdownTest,
    ::testing::Values(CountdownCase{"zero", 0, false, false, "intermission/TimeBackground",
                                    "intermission/BossTimeBackground", "time", "Label"},
                      CountdownCase{"three", 3, false, false, "intermission/TimeBackground",
                                    "intermission/BossTimeBackground", "time", "Label"},
                      CountdownCase{"boss", 3, true, false, "intermission/BossTimeBackground",
                                    "intermission/TimeBackground", "boss/time", "boss/Label"},
                      CountdownCase{"hidden_hud", 2, false, true, "intermission/TimeBackground",
                                    "intermission/BossTimeBackground", "time", "Label"}),
    [](const ::testing::TestParamInfo<CountdownCase>& case_info) { return case_info.param.name; });

// The director plays the script that the intermission names.
TEST_F(IntermissionTest, TheEndOfTheIntermissionAsksForTheNamedScript) {
    std::string played;
    auto& listener =
        world.create_object("listener").add_component<testing::Recorder>("l", &journal);
    // The journal keeps only types and frames, so a second recorder is needed to read the script's
    // name from the message.
    listener.on_message = [&](testing::Recorder&, const s_message& m) {
        if (m.m_type == "play_director" && !m.m_string.empty()) {
            played = m.m_string[0];
        }
    };
    cmessage_center::instance()->add_handle(&listener);
    deliver("game_intermission", {0}, {"level3,boss"}, {false});
    // Five frames: four for the second that "0 s" stays up, and one to deliver what the end
    // posted.
    run_for(1.25f);
    EXPECT_EQ(played, "level3,boss");
}

TEST_F(IntermissionTest, TheStartButtonEndsTheIntermissionAtOnceAndNoStepFollows) {
    show_hud();
    deliver("game_intermission", {5}, {"level1,wave2"}, {false});
    run_for(1.25f);
    EXPECT_EQ(text("intermission/TimeBackground/time"), "4 s");

    // The handler checks which object called it; one that is not the start button must leave the
    // intermission open.
    hud->StartGame(&child("intermission/TimeBackground"));
    EXPECT_TRUE(child("intermission").active_self()) << "another object than the start button";
    click("intermission/UpLevelBackground/StartGame");
    EXPECT_FALSE(child("intermission").active_self());
    const int pressed = frame();
    // Left alone, the countdown would have ended 6 s after it opened, so this runs far beyond it;
    // a step still pending would change the label from "4 s" or post the messages again.
    run_for(10.0f);
    EXPECT_EQ(delivered(kEndMessages), (Strings{"play_director@" + std::to_string(pressed + 1),
                                                "hide_weapoom@" + std::to_string(pressed + 1),
                                                "hide_property@" + std::to_string(pressed + 1),
                                                "continue_game@" + std::to_string(pressed + 1)}));
    EXPECT_EQ(text("intermission/TimeBackground/time"), "4 s");
}

TEST_F(IntermissionTest, RestartDuringTheCountdownPostsNothingAndEmptiesTheSlotImages) {
    show_hud();
    game->m_activeProps = {{1, 1}, {3, 2}};
    deliver("updare_active_props");
    deliver("game_intermission", {2}, {"level1,wave2"}, {false});
    run_for(1.25f);
    deliver("restart_game");
    EXPECT_FALSE(child("intermission").active_self());
    // The 2 s countdown would have ended after 3 s, well within this run.
    run_for(6.0f);
    EXPECT_TRUE(delivered(kEndMessages).empty());
    for (const char* slot : {"MT/right_base/1/Texture", "MT/right_base/3/Texture"}) {
        auto* texture = child(slot).get_component<engine::UiTexture>();
        EXPECT_EQ(texture->texture(), "") << slot;
        // Unlike a slot whose prop was used, which is also disabled, a restart clears the image
        // and leaves the texture enabled.
        EXPECT_TRUE(texture->enabled()) << slot;
    }
}

// After "stop_battle_ui_countdown" the intermission waits for the start button alone.
TEST_F(IntermissionTest, AStoppedCountdownWaitsForTheStartButton) {
    deliver("game_intermission", {1}, {"level1,wave2"}, {false});
    // Hidden by hand so that the check below can tell that stopping the countdown shows the start
    // area again.
    child("intermission/UpLevelBackground").set_active(false);
    deliver("stop_battle_ui_countdown");
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(child("intermission/UpLevelBackground").active_self());
    // Past the 2 s after which a running countdown of 1 would have closed the screen.
    run_for(5.0f);
    EXPECT_TRUE(child("intermission").active_self());
    EXPECT_TRUE(delivered(kEndMessages).empty());

    click("intermission/UpLevelBackground/StartGame");
    step();
    EXPECT_EQ(delivered(kEndMessages).size(), 4u);
}

// "hide_intermission" only hides the screen: the countdown still ends it.
TEST_F(IntermissionTest, AHiddenIntermissionStillCountsDown) {
    deliver("game_intermission", {1}, {"level1,wave2"}, {false});
    deliver("hide_intermission");
    EXPECT_FALSE(child("intermission").active_self());
    // The end is due 2 s after opening, which leaves frames to spare for delivering its messages.
    run_for(3.0f);
    EXPECT_EQ(delivered(kEndMessages).size(), 4u);
}

// The drone of the intermission tracks the start button and goes back to its pool when the
// intermission ends.
TEST_F(IntermissionTest, TheBonusDroneTracksTheStartButtonAndLeavesWithTheIntermission) {
    engine::SceneObject& drone_template = game->m_other_item->object().create_child("Drone_white");
    drone_template.set_active(false);
    drone_template.add_component<Drone>();
    // The template has to be in this list before "show_drone" is delivered, or the HUD has no
    // drone to bring out.
    game->m_other_item->other_item.emplace_back(&drone_template);
    show_hud();
    deliver("game_intermission", {3}, {"level1,wave2"}, {false});
    deliver("show_drone", {120});
    ASSERT_TRUE(hud->Drone_white);
    const Drone* drone = hud->Drone_white->get_component<Drone>();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->m_taget_transform.get(), &child("intermission/UpLevelBackground/StartGame"));
    EXPECT_TRUE(hud->Drone_white->active_in_hierarchy());

    click("intermission/UpLevelBackground/StartGame");
    // The HUD still refers to the drone after the end; it is switched off, not destroyed.
    EXPECT_FALSE(hud->Drone_white->active_self());
}

// The stick hides the start area while it is held, through its parent, the panel.
TEST_F(IntermissionTest, TheStickHidesTheStartAreaWhileHeld) {
    show_hud();
    deliver("game_intermission", {5}, {"level1,wave2"}, {false});
    // Pressed through the binding, as the pointer would, so the stick's own handler does the
    // hiding and no frame has to run in between.
    auto& events = *child("joystick").get_component<engine::UiEventBinding>();
    events.on_pointer_press(true);
    EXPECT_FALSE(child("intermission/UpLevelBackground").active_self());
    events.on_pointer_press(false);
    EXPECT_TRUE(child("intermission/UpLevelBackground").active_self());
}

}  // namespace
}  // namespace bulwark
