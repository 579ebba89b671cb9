/*
 * Runs the game-state component sys inside a simulated world: a test builds it with make_state,
 * feeds it saved preferences, posted messages or input, advances frames with step and reads its
 * public fields. A message posted between steps is acted on in the next one, so an assertion on a
 * handler's effect has to follow a step. The first step runs the start pass, which registers the
 * handlers, so tests that post messages step once beforehand. Strings such as "login@1" pair a
 * recorded message type with the frame that delivered it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_types.h"
#include "core/sys.h"
#include "engine/physics/collider.h"
#include "engine/services/device.h"
#include "tests/support/sys_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

// TEST_F builds identifiers out of the fixture's name, so a qualified name like testing::SysTest
// cannot be given to it directly; this class supplies a plain one. Within bulwark, testing means
// bulwark::testing, which is why GoogleTest's own names are written ::testing.
class SysTest : public testing::SysTest {};

// The preferences and the two named objects must exist before make_state: no frame is stepped
// here, so the values can only have been picked up during creation.
TEST_F(SysTest, CreationReadsTheSavedDiamondsAndHighestLevelAndFindsTheNamedObjects) {
    prefs().set_int("dia", 35);
    prefs().set_int("m_level_num", 4);
    engine::SceneObject& ui = world.create_object("UI Root (2D)");
    engine::SceneObject& rig = world.create_object("cam_control");
    sys& game = make_state();
    EXPECT_EQ(sys::instance(), &game);
    EXPECT_EQ(game.m_dia, 35);
    EXPECT_EQ(game.m_level_num, 4);
    EXPECT_EQ(game.m_Orlo_root.get(), &ui);
    EXPECT_EQ(game.m_cam_control.get(), &rig);
    EXPECT_EQ(game.m_fort_root.get(), fort_root);
}

// A missing "UI Root (2D)" is tolerated: the reference just stays empty and creation goes on.
TEST_F(SysTest, WithNothingSavedTheWalletStartsEmpty) {
    sys& game = make_state();
    EXPECT_EQ(game.m_dia, 0);
    EXPECT_EQ(game.m_level_num, 0);
    EXPECT_FALSE(game.m_Orlo_root);
}

TEST_F(SysTest, TheFirstFrameRegistersTheHandlerListPostsLoginAndWritesTheGunKeys) {
    sys& game = make_state();
    step();
    // Posted in the start pass, before the bus's update: delivered in frame 1.
    EXPECT_EQ(received("login"), Strings{"login@1"});
    // The fallback 0 differs from the expected 1, so a key that was never written fails here.
    for (const char* key : {"gun1", "gun7", "select_gun"}) {
        EXPECT_EQ(prefs().get_int(key, 0), 1) << key;
    }
    // Loading another scene must not replace the game state: the pointer compared afterwards is
    // the one taken before the load.
    world.load_scene("level");
    step();
    EXPECT_EQ(sys::instance(), &game);
    EXPECT_EQ(world.find_service<engine::Device>()->target_frame_rate(), 60);
}

// The attributes v0 to v3 hold "key,value" pairs, here x = 6, y = 0.5, z = 19 and w = -3, in the
// order of the vector's components. The rectangle is still zero after creation because the tables
// are read into it in the first frame.
TEST_F(SysTest, TheFirstFrameReadsThePlacementRectangle) {
    assets_dir.write("config/config.xml",
                     "<configs><config type=\"rect_fort\" v0=\"x,6\" v1=\"y,0.5\" v2=\"z,19\" "
                     "v3=\"w,-3\"/></configs>");
    sys& game = make_state();
    EXPECT_EQ(game.m_fort_rect, engine::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    step();
    EXPECT_EQ(game.m_fort_rect, engine::Vec4(6.0f, 0.5f, 19.0f, -3.0f));
}

// A screen size, the size expected after the first frame, and whether a new resolution should have
// been requested at all.
struct ScreenCase {
    int width, height;
    int expected_width, expected_height;
    bool changed;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the namespace
// of its type; without it a failure would print the raw bytes of the case.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class SysScreenTest : public testing::SysTest, public ::testing::WithParamInterface<ScreenCase> {};

// 1080 / 1440 = 0.75: 2560 * 0.75 = 1920. 1080 / 2000 = 0.54: 1000 * 0.54 = 540 exactly,
// 2001 * 0.54 = 1080.54 truncated to 1080.
TEST_P(SysScreenTest, TheScreenIsScaledDownToAtMost1080PixelsHigh) {
    const ScreenCase c = GetParam();
    engine::Device& device = *world.find_service<engine::Device>();
    // The size is set before sys is built and stepped, since the scaling is over by the end of the
    // first frame.
    device.set_screen_size(c.width, c.height);
    make_state();
    step();
    // Checks that a request was made, not just the final size: 1920x1080 lies exactly on the limit
    // and must keep its size without requesting it again.
    EXPECT_EQ(device.requested_resolution().has_value(), c.changed);
    EXPECT_EQ(device.screen_width(), c.expected_width);
    EXPECT_EQ(device.screen_height(), c.expected_height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SysScreenTest,
                         ::testing::Values(ScreenCase{2560, 1440, 1920, 1080, true},
                                           ScreenCase{1280, 720, 1280, 720, false},
                                           ScreenCase{1920, 1080, 1920, 1080, false},
                                           ScreenCase{1000, 2000, 540, 1080, true}),
                         [](const auto& case_info) {
                             return std::to_string(case_info.param.width) + "x" +
                                    std::to_string(case_info.param.height);
                         });

// A start over a recorded level only records the new one: the menu's "login" and
// "restart_game" are what clear a level before the next.
TEST_F(SysTest, StartGameRecordsTheLevelAndReadsItsSavedChallengeCount) {
    // The number in the message is appended to the preference key, so "3" reads the saved 7 of
    // "..._num3". The two counters of the level are set to 9 and 2 first, to show that a start
    // resets them to 0.
    sys& game = make_state();
    prefs().set_int("player_level_challenge_DiaEnemy_num3", 7);
    game.m_level_dia = 9;
    game.m_local_player_level_challenge_DiaEnemy_num = 2;
    step();
    post("start_game", {"level3,start", "3"});
    step();
    EXPECT_EQ(game.m_now_level_director, "level3,start");
    EXPECT_EQ(game.m_player_level_challenge, 3);
    EXPECT_EQ(game.m_player_level_challenge_DiaEnemy_num, 7);
    EXPECT_EQ(game.m_local_player_level_challenge_DiaEnemy_num, 0);
    EXPECT_EQ(game.m_level_dia, 0);
    const engine::Ref<engine::SceneObject> fort = &fort_root->create_child("fort");
    game.m_Paid_gun = {2};
    // Nothing is saved for level 4, so the count falls back to 0 and does not keep the 7 of level
    // 3.
    post("start_game", {"level4,start", "4"});
    step();
    EXPECT_EQ(game.m_now_level_director, "level4,start");
    EXPECT_EQ(game.m_player_level_challenge_DiaEnemy_num, 0);
    EXPECT_TRUE(fort);
    EXPECT_EQ(game.m_Paid_gun, std::vector<int>{2});
}

TEST_F(SysTest, LoginForgetsTheLevelAndDestroysTheScenesTheLoaderMade) {
    sys& game = make_state();
    // A Ref tests false once its object is destroyed, so it can be checked after the login where a
    // plain pointer would dangle.
    engine::Ref<engine::SceneObject> made = &game.m_scenesManager->object().create_child("made");
    step();
    post("start_game", {"level1,start", "1"});
    step();
    game.m_level_dia = 4;
    game.m_level_gold = 5;
    post("login");
    step();
    EXPECT_EQ(game.m_now_level_director, "");
    EXPECT_EQ(game.m_level_dia, 0);
    EXPECT_EQ(game.m_level_gold, 0);
    EXPECT_FALSE(made);
}

TEST_F(SysTest, AgenGameReplaysTheRecordedLevelOnlyOnceOneWasStarted) {
    sys& game = make_state();
    step();
    // The pause flag serves as the probe: a replay clears it, while an "agen_game" that finds no
    // recorded level leaves it set.
    game.m_pause = true;
    post("agen_game");
    step();
    EXPECT_TRUE(game.m_pause);
    EXPECT_EQ(levels->current(), nullptr);

    // "lv,start" names the file config/lv.xml and the list start inside it. That list has one
    // part, and one list is expected to be running after the replay.
    assets_dir.write("config/lv.xml", "<root><start><part type=\"PauseGame\"/></start></root>");
    post("start_game", {"lv,start", "1"});
    step();
    post("agen_game");
    step();
    EXPECT_FALSE(game.m_pause);
    ASSERT_NE(levels->current(), nullptr);
    EXPECT_EQ(levels->current()->lists.size(), 1u);

    // Login wipes the recorded level, so the next "agen_game" is ignored just like the one before
    // the first start.
    post("login");
    step();
    game.m_pause = true;
    post("agen_game");
    step();
    EXPECT_TRUE(game.m_pause);
}

TEST_F(SysTest, DelectErasesEverySavedPreferenceAndAddLiveFillsTheLives) {
    sys& game = make_state();
    engine::LivesManager& lives =
        world.create_object("lives").add_component<engine::LivesManager>();
    game.m_LivesManager = &lives;
    step();
    // One life is used up first; with the lives already full, "add_live" would have nothing to
    // show.
    ASSERT_TRUE(lives.consume_life());
    ASSERT_FALSE(lives.full());
    post("add_live");
    step();
    EXPECT_TRUE(lives.full());
    post("delect");
    step();
    // The first frame wrote "gun1", so its absence here is the work of "delect".
    EXPECT_FALSE(prefs().has_key("gun1"));
}

// The defences and everything that pointed at them go; a delayed call on sys is cancelled
// while one on another component is not.
TEST_F(SysTest, RestartGameClearsTheBattlefieldAndForgetsWhatWasBeingPlaced) {
    sys& game = make_state();
    engine::SceneObject& fort = fort_root->create_child("fort");
    engine::SceneObject& placing = fort_root->create_child("placing");
    engine::SceneObject& target = placing.create_child("cell");
    engine::SceneObject& glod = world.create_object("glod");
    engine::SceneObject& coin_item = glod.create_child("coin_item");
    engine::SceneObject& damage = world.create_object("damage");
    engine::SceneObject& number = damage.create_child("number");
    game.m_glod_root = &glod;
    game.m_damage_text_root = &damage;
    game.m_now_edit_fort = &placing;
    game.GuideMoveTagetObj = &target;
    game.isGuideMoveTagetObj = true;
    game.m_bullet_res.emplace_back(&world.create_object("bullet"));
    game.m_Paid_gun = {2, 3};
    step();
    // Asking for a coin also leaves a pool under "coin" in objectPool. The pool's object is
    // remembered because the restart has to destroy it as well as empty the map.
    ASSERT_NE(game.GetOhterItem("coin"), nullptr);
    ASSERT_TRUE(game.m_other_item->objectPool["coin"]);
    engine::SceneObject* pool = &game.m_other_item->objectPool["coin"]->object();

    // The same one-second delay is started on sys and on another component. The second count
    // proves that the wait was long enough, so a 0 for the first means cancelled and not merely
    // pending.
    int on_sys = 0;
    int elsewhere = 0;
    game.start_routine(sys::DelayFunc(1.0f, [&on_sys] { ++on_sys; }));
    testing::Recorder& other = make_recorder("other");
    other.start_routine(sys::DelayFunc(1.0f, [&elsewhere] { ++elsewhere; }));
    game.m_level_dia = 6;
    // Held as references, since raw pointers could not be tested after the destruction. The guide
    // target needs no entry: it is a child of placing and goes with it.
    const std::vector<engine::Ref<engine::SceneObject>> gone_refs = {&fort, &placing, &coin_item,
                                                                     &number, pool};
    post("restart_game");
    step();
    EXPECT_EQ(game.m_now_edit_fort.get(), nullptr);
    EXPECT_EQ(game.GuideMoveTagetObj.get(), nullptr);
    EXPECT_FALSE(game.isGuideMoveTagetObj);
    EXPECT_TRUE(game.m_bullet_res.empty());
    EXPECT_TRUE(game.m_Paid_gun.empty());
    EXPECT_EQ(game.m_level_dia, 0);
    for (const auto& gone : gone_refs) {
        EXPECT_FALSE(gone);
    }
    // The root objects survive and lose just their children, so the next level can use them again.
    EXPECT_TRUE(glod.alive());
    EXPECT_TRUE(game.m_other_item->objectPool.empty());
    step(70);
    EXPECT_EQ(on_sys, 0);
    EXPECT_EQ(elsewhere, 1);
}

TEST_F(SysTest, ContinueGameZeroesTheLevelGoldSeatsTheDefenceCollidersAndShowsTheHud) {
    sys& game = make_state();
    engine::SceneObject& fort = fort_root->create_child("fort");
    auto& box = fort.add_component<engine::BoxCollider>();
    step();
    game.m_level_gold = 40;
    post("continue_game");
    step();
    EXPECT_EQ(game.m_level_gold, 0);
    EXPECT_EQ(box.centre(), engine::Vec3(0.0f, 1.5f, 0.0f));
    // The message posted after frame 1 is handled in frame 2, and the "show_battle_ui" which that
    // handler posts arrives in frame 3; hence the extra step.
    step();
    EXPECT_EQ(received("show_battle_ui"), Strings{"show_battle_ui@3"});
}

// Registering a, b, a and removing a once leaves b, a: the first match goes and the order of the
// rest is kept. Removing an object that was never registered changes nothing.
TEST_F(SysTest, TheUnitRegistryRemovesTheFirstOccurrenceAndKeepsDuplicates) {
    sys& game = make_state();
    engine::SceneObject& a = world.create_object("a");
    engine::SceneObject& b = world.create_object("b");
    game.add_unit(&a);
    game.add_unit(&b);
    game.add_unit(&a);
    game.remove_unit(&a);
    ASSERT_EQ(game.m_units.size(), 2u);
    EXPECT_EQ(game.m_units[0].get(), &b);
    EXPECT_EQ(game.m_units[1].get(), &a);
    game.remove_unit(&world.create_object("never"));
    EXPECT_EQ(game.m_units.size(), 2u);
}

// With two effects of the same name the one added first is returned; the second becomes reachable
// when the first is removed. An unknown name gives null.
TEST_F(SysTest, EffectsAreFoundByTheirObjectName) {
    sys& game = make_state();
    engine::SceneObject& first = world.create_object("blood");
    engine::SceneObject& second = world.create_object("blood");
    game.add_effect(&first);
    game.add_effect(&second);
    EXPECT_EQ(game.get_effect("blood"), &first);
    EXPECT_EQ(game.get_effect("smoke"), nullptr);
    game.remove_effect(&first);
    EXPECT_EQ(game.get_effect("blood"), &second);
}

TEST_F(SysTest, ADelayedCallWaitsGameTimeAndHoldsAtTimeScaleZero) {
    make_state();
    testing::Recorder& owner = make_recorder("owner");
    int calls = 0;
    owner.start_routine(sys::DelayFunc(0.5f, [&calls] { ++calls; }));
    // An empty callback is allowed: its delay runs out during this test and must do nothing.
    owner.start_routine(sys::DelayFunc(0.1f, nullptr));
    world.clock().set_time_scale(0.0f);
    // Four frames of 0.25 s are a full second, yet at time scale 0 no game time passes. Back at
    // scale 1 the first frame brings 0.25 s, too little for the 0.5 s delay, and the second
    // completes it.
    step_by(0.25f, 4);
    EXPECT_EQ(calls, 0);
    world.clock().set_time_scale(1.0f);
    step_by(0.25f, 1);
    EXPECT_EQ(calls, 0);
    step_by(0.25f, 1);
    EXPECT_EQ(calls, 1);
}

struct PressCase {
    int touches;
    bool mouse_held;
    bool pressed;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.touches << " touches, mouse " << (c.mouse_held ? "held" : "up");
}

class SysPressTest : public testing::SysTest, public ::testing::WithParamInterface<PressCase> {};

// Two touches do not count as a press by themselves, but they do not block the mouse either: with
// the button held the answer is still true.
TEST_P(SysPressTest, APressIsExactlyOneTouchOrElseTheFirstMouseButton) {
    const PressCase c = GetParam();
    sys& game = make_state();
    for (int id = 0; id < c.touches; ++id) {
        input.touch_press(id, engine::Vec2(10.0f, 10.0f));
    }
    if (c.mouse_held) {
        input.mouse_press(0);
    }
    EXPECT_EQ(game.get_mouse_button(0), c.pressed);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SysPressTest,
                         ::testing::Values(PressCase{0, false, false}, PressCase{1, false, true},
                                           PressCase{2, false, false}, PressCase{2, true, true},
                                           PressCase{0, true, true}));

// Layout width 1280 on a screen 640 pixels wide: every pixel is two layout units.
TEST_F(SysTest, PointerPositionsAreScaledByTheLayoutWidthOverTheScreenWidth) {
    world.find_service<engine::Device>()->set_screen_size(640, 360);
    sys& game = make_state();
    game.m_ui_layout_width = 1280.0f;
    input.mouse_move(engine::Vec2(100.0f, 50.0f));
    // Both axes use the factor 1280 / 640 = 2, so (100, 50) becomes (200, 100); the height has no
    // factor of its own.
    EXPECT_EQ(game.get_mouse_position(0), engine::Vec3(200.0f, 100.0f, 0.0f));
    input.touch_press(0, engine::Vec2(10.0f, 20.0f));
    input.touch_press(1, engine::Vec2(30.0f, 40.0f));
    // The argument picks the touch: index 1 is the second finger, and (30, 40) becomes (60, 80).
    EXPECT_EQ(game.get_mouse_position(1), engine::Vec3(60.0f, 80.0f, 0.0f));
}

TEST_F(SysTest, AnObjectIsShownOnlyWhenItAndEveryAncestorAreActive) {
    make_state();
    engine::SceneObject& parent = world.create_object("parent");
    engine::SceneObject& child = parent.create_child("child");
    EXPECT_TRUE(sys::is_show(&child));
    parent.set_active(false);
    // The child's own flag is still on here; it is the parent's that hides it. A null object
    // counts as not shown.
    EXPECT_FALSE(sys::is_show(&child));
    EXPECT_FALSE(sys::is_show(&parent));
    EXPECT_FALSE(sys::is_show(nullptr));
}

TEST_F(SysTest, LoadSceneRemembersTheNameAndPostsUnlessLoading) {
    sys& game = make_state();
    step();
    // While a load is running the call is refused outright: the name stays empty, and the single
    // recorded message below shows that nothing was posted for it.
    game.m_is_loading = true;
    game.load_scene("refused", true);
    EXPECT_EQ(game.m_load_name, "");
    game.m_is_loading = false;
    game.load_scene("battle", false);
    step();
    EXPECT_EQ(game.m_load_name, "battle");
    EXPECT_EQ(received("load_scene"), Strings{"load_scene@2"});
}

}  // namespace
}  // namespace bulwark
