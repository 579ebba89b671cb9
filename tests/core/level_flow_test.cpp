/*
 * Checks how the game state runs a level: the remaining enemy count, the intermission and
 * end-of-game routines, the wait panel and the loading of scenes. Calls on the game state post
 * messages, a later frame delivers them, and a recorder on the panel turns each one into a line of
 * text that the tests compare. The routines wait in game time, so the tests count frames of fixed
 * length and look just before and just after the moment something is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_types.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "tests/support/sys_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// The game state after its first frame, with the panel recorder noting each message's ints.
class LevelFlowTest : public testing::SysTest {
protected:
    // The first frame runs before the hook is set and the journal is cleared after it, so neither
    // list holds messages from the start-up. Frame numbers in the journal still count that first
    // frame.
    void SetUp() override {
        game = &make_state();
        step();
        journal.clear();
        auto& panel = *world.find("panel")->get_component<testing::Recorder>();
        panel.on_message = [this](testing::Recorder&, const s_message& m) {
            // A line holds the type, then ints, strings and bools, whatever the order of the
            // call's arguments. Floats are left out, so a test here would not notice them.
            std::string line = m.m_type;
            for (int i : m.m_ints) {
                line += " " + std::to_string(i);
            }
            for (const std::string& s : m.m_string) {
                line += " " + s;
            }
            for (bool b : m.m_bools) {
                line += b ? " true" : " false";
            }
            payloads.push_back(line);
        };
    }

    // The tag marks it as an enemy and add_unit puts it in the unit list; the routines that wait
    // for a clear field find it there.
    engine::SceneObject& add_zombie() {
        engine::SceneObject& zombie = world.create_object("zombie");
        zombie.set_tag("enemy");
        game->add_unit(&zombie);
        return zombie;
    }

    sys* game = nullptr;
    Strings payloads;
};

TEST_F(LevelFlowTest, TheRemainingEnemyCountIsPostedAndNeverGoesBelowZero) {
    game->SetRemainingEnemy(10);
    // Two calls more than there are enemies. The first ten post 9 down to 0; the last two still
    // post, each with 0.
    for (int i = 0; i < 12; ++i) {
        game->ChangeRemainingEnemy();
    }
    // Posting only queues the messages; this frame delivers them.
    step();
    Strings expected = {"set_remaining_enemy 10"};
    for (int left = 9; left >= 0; --left) {
        expected.push_back("change_remaining_enemy " + std::to_string(left));
    }
    expected.push_back("change_remaining_enemy 0");
    expected.push_back("change_remaining_enemy 0");
    EXPECT_EQ(payloads, expected);
    // The argument does not show in the result: the count stays 0.
    EXPECT_EQ(game->GetRemainingEnemy(99), 0);
}

TEST_F(LevelFlowTest, TheCounterAndPanelOperationsPostTheirMessages) {
    // The numbers of the first two calls are passed as text and so arrive as strings, while the 15
    // below arrives as an int.
    game->AllLevelNum("12");
    game->CurrentLevelNum("3");
    game->ShowIntermissionUI(15, true, "level1,wave2");
    game->OpenSurviving();
    game->StopBattleUICountdown();
    step();
    EXPECT_EQ(payloads, (Strings{"AllLevelNum 12", "CurrentLevelNum 3",
                                 "game_intermission 15 level1,wave2 true", "open_surviving",
                                 "stop_battle_ui_countdown"}));
}

// 0.25 s frames from game time 0: the check at 2 s (frame 8) finds the zombie and starts a
// copy on sys; the zombie is gone before that copy's check at 4 s (frame 16); 0.5 s later
// (frame 18) the messages are posted and they arrive in frame 19.
TEST_F(LevelFlowTest, TheIntermissionWaitsForAClearFieldThenPostsItsMessages) {
    engine::SceneObject& zombie = add_zombie();
    game->m_level_gold = 120;
    levels->start_routine(game->Intermission(20, false, "level1,wave2"));
    // Ten frames reach 2.5 s: the first check at 2 s has seen the zombie, and the second at 4 s is
    // still ahead.
    step_by(0.25f, 10);
    game->remove_unit(&zombie);
    // Up to frame 18, in which the messages are posted. Nothing has been delivered yet, hence the
    // empty list.
    step_by(0.25f, 8);
    EXPECT_TRUE(payloads.empty());
    step_by(0.25f, 1);
    EXPECT_EQ(payloads, (Strings{"game_intermission 20 level1,wave2 false", "restart_treeains",
                                 "show_drone 120", "reload"}));
    // Frame 19 of the routine is frame 20 of the world, because SetUp already ran one.
    EXPECT_EQ(received("reload"), Strings{"reload@20"});
}

TEST_F(LevelFlowTest, TheIntermissionStandsStillAtTimeScaleZero) {
    levels->start_routine(game->Intermission(5, true, "x,y"));
    // Forty frames would be 10 s of game time, far past the first check, but at scale 0 none of it
    // counts.
    world.clock().set_time_scale(0.0f);
    step_by(0.25f, 40);
    EXPECT_TRUE(payloads.empty());
    world.clock().set_time_scale(1.0f);
    // On a clear field the check comes at 2 s (frame 8), the posts 0.5 s later (frame 10) and the
    // delivery in frame 11.
    step_by(0.25f, 11);
    EXPECT_EQ(payloads.size(), 4u);
}

TEST_F(LevelFlowTest, ThePlayerAloneCountsAsAClearField) {
    engine::SceneObject& player = world.create_object("player");
    game->add_unit(&player);
    levels->start_routine(game->EndGame());
    // Set only after the routine has been started, and the last message is still expected to carry
    // it.
    game->m_now_level_num = 3;
    step_by(0.25f, 11);
    EXPECT_EQ(payloads, (Strings{"game_win", "add_level_num", "vistel_game_win 3"}));
}

TEST_F(LevelFlowTest, RestartGameDuringTheRecheckWaitStopsTheIntermission) {
    engine::SceneObject& zombie = add_zombie();
    levels->start_routine(game->Intermission(20, false, "level1,wave2"));
    // One frame past the check at 2 s, so the wait now runs in the copy on sys. Taking the zombie
    // away would let that copy finish at its next check, had the restart not stopped it.
    step_by(0.25f, 9);
    game->remove_unit(&zombie);
    post("restart_game");
    step_by(0.25f, 20);
    EXPECT_EQ(payloads, Strings{"restart_game"});
}

TEST_F(LevelFlowTest, RestartGameBeforeTheFirstCheckStopsTheEndCheckOnTheDirector) {
    levels->start_routine(game->EndGame());
    // After 0.5 s the routine is still waiting for its first check on the object that started it,
    // a different place from the one in the test above.
    step_by(0.25f, 2);
    post("restart_game");
    step_by(0.25f, 20);
    EXPECT_EQ(payloads, Strings{"restart_game"});
}

TEST_F(LevelFlowTest, AWalkThatRemovesUnitsGoesOverEveryZombie) {
    // Two zombies and a player: neither walk may throw, and all three units are still listed
    // afterwards.
    add_zombie();
    add_zombie();
    engine::SceneObject& player = world.create_object("player");
    player.set_tag("player");
    game->add_unit(&player);
    EXPECT_NO_THROW(game->OpportunityGame());
    EXPECT_NO_THROW(game->StartAllEnemyDirector());
    EXPECT_EQ(game->m_units.size(), 3u);
}

TEST_F(LevelFlowTest, ASceneWithoutDefenceLineIsLogged) {
    game->InitButtomLine(1000);
    EXPECT_TRUE(log.contains("InitButtomLine: the scene has no defence line"));
}

TEST_F(LevelFlowTest, TheWaitPanelIsShownAndHidden) {
    // Hidden first, so that the first check depends on show_wait().
    wait->set_active(false);
    game->show_wait();
    EXPECT_TRUE(wait->active_self());
    game->hide_wait();
    EXPECT_FALSE(wait->active_self());
}

struct LoadCase {
    float frame_seconds;
    // Frames after the request at whose end the director may go on again.
    int frames_until_resumed;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << "frames of " << c.frame_seconds << " s";
}

class SceneLoadTest : public LevelFlowTest, public ::testing::WithParamInterface<LoadCase> {};

// The load completes at the end of the first frame after the request and the routine sees it
// in the second, when 2 frames of real time have passed. 0.15 s frames: 0.3 s, so it holds
// 0.5 s of game time, reached 4 frames later (0.6 s); 0.6 s frames: 1.2 s, so at once.
TEST_P(SceneLoadTest, TheLevelLoadsBehindTheWaitPanelWithTheDirectorHeld) {
    const LoadCase c = GetParam();
    // The reference turns null when the object is destroyed, which is how the test sees the old
    // level go.
    engine::Ref<engine::SceneObject> level_object = &world.create_object("old level object");
    game->show_wait();
    // Cleared so that the next check proves InitScenes itself holds the director.
    game->m_pause = false;
    game->InitScenes("level");
    EXPECT_TRUE(game->m_pause);
    // Stops one frame short: the old level is gone but the director and the panel are still held.
    // The single step below must release both.
    step_by(c.frame_seconds, c.frames_until_resumed - 1);
    EXPECT_FALSE(level_object);
    EXPECT_TRUE(game->m_pause);
    EXPECT_TRUE(wait->active_self());
    step_by(c.frame_seconds, 1);
    EXPECT_FALSE(game->m_pause);
    EXPECT_FALSE(wait->active_self());
}

INSTANTIATE_TEST_SUITE_P(Durations, SceneLoadTest,
                         ::testing::Values(LoadCase{0.15f, 6}, LoadCase{0.6f, 2}));

TEST_F(LevelFlowTest, ASceneThatDoesNotExistIsLoggedAndFreesTheDirector) {
    game->show_wait();
    game->InitScenes("no such level");
    // One frame is enough: there is no load to wait for, and a pause left on would block the
    // director for good.
    step();
    EXPECT_TRUE(log.contains("ScenesManager: no level scene named 'no such level'"));
    EXPECT_FALSE(game->m_pause);
    EXPECT_FALSE(wait->active_self());
}

TEST_F(LevelFlowTest, TheEmptySceneNameLoadsNothingButRecordsTheTime) {
    // Lets real time pass, so that the recorded time cannot be mistaken for an initial 0.
    step_by(0.5f, 2);
    game->InitScenes("");
    EXPECT_FALSE(game->m_pause);
    EXPECT_FLOAT_EQ(game->m_scenesManager->time, world.clock().real_time_since_startup());
    EXPECT_GT(game->m_scenesManager->time, 0.0f);
}

TEST_F(LevelFlowTest, ASceneTemplateIsPlacedUnderTheLoaderWithoutFreeingTheDirector) {
    world.templates().add("Scenes/arena", [](engine::SceneObject& root) {
        // Moved and inactive in the template, so that the checks below prove the copy is reset to
        // the origin and shown.
        root.transform().set_local_position(engine::Vec3(3.0f, 4.0f, 5.0f));
        root.set_active(false);
    });
    ScenesManager& loader = *game->m_scenesManager;
    game->m_pause = true;
    game->show_wait();
    loader.LoadScenes("");
    loader.start_routine(loader.Load("arena"));
    step(2);
    engine::SceneObject* arena = loader.object().find_child("arena(Clone)");
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(arena->active_self());
    EXPECT_EQ(arena->transform().local_position(), engine::Vec3::zero());
    // Two frames in, the template is placed but the panel stays for a while longer.
    EXPECT_TRUE(wait->active_self());
    step(30);
    EXPECT_FALSE(wait->active_self());
    // Set to true above and left alone: on this path only the panel is released.
    EXPECT_TRUE(game->m_pause);
    loader.DestroyScenes();
    // The copy's destruction takes effect by the end of this frame.
    step();
    EXPECT_EQ(loader.object().find_child("arena(Clone)"), nullptr);
}

}  // namespace
}  // namespace bulwark
