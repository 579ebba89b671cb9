// Runs the real game headless through the arsenal and the diamond page and reads the traces
// and the save it wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark {
namespace {

using testing::find_line;
using testing::run_game;

// Level 1 with 660 gold: the fort list from the HUD, the wooden fence (40 gold) bought and
// dragged from (1, 0, 1) to (1, 0, 5), confirmed with its HUD's confirm button; a second
// bought and cancelled with its cancel button. The drag is in pixels of the headless 1280 x 720
// screen under the battle camera; the buttons are pressed by their paths.
constexpr const char* kArsenalScenario =
    "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
    "at 0.1 post play_director s:\"level1,start\"\n"
    "at 3.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
    "at 3.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/6/buy\"\n"
    "at 4.0 touch 667 493 to 664 534 over 0.5\n"
    "at 5.0 click \"UI Root (2D)/hud_root/fort_hud/edit/define\"\n"
    "at 5.5 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
    "at 6.0 click \"UI Root (2D)/weapon_list/background/scroll/Grid/6/buy\"\n"
    "at 7.0 click \"UI Root (2D)/hud_root/fort_hud/edit/cancel\"\n";

class HeadlessArsenal : public ::testing::Test {
protected:
    std::vector<std::string> play(const char* scenario, const char* name, int seconds) {
        const auto file = dir.write(std::string(name) + ".scenario", scenario);
        const auto trace = dir.path() / (std::string(name) + ".jsonl");
        const auto run =
            run_game("--headless --seconds " + std::to_string(seconds) + " --scenario " +
                         file.string() + " --save-dir " + (dir.path() / "save").string(),
                     trace);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.trace;
    }
    int stored(const char* key, int otherwise) {
        auto store = engine::PrefStore::open(dir.path() / "save" / engine::kPrefsFileName);
        return store->get_int(key, otherwise);
    }

    bulwark::testing::TempDir dir;
};

TEST_F(HeadlessArsenal, AFortBoughtDraggedAndConfirmedHoldsTheZombiesAndASecondIsRefunded) {
    const std::vector<std::string> lines = play(kArsenalScenario, "arsenal", 30);
    const int opened = find_line(lines, 0, {R"("type":"open_fort")"});
    ASSERT_GE(opened, 0);
    const auto after = static_cast<std::size_t>(opened);
    const int paid = find_line(lines, after, {R"("kind":"pref")", R"("key":"gold","value":620)"});
    ASSERT_GE(paid, 0);
    const int placed =
        find_line(lines, static_cast<std::size_t>(paid),
                  {R"("kind":"placement")", R"("event":"define")", R"("x":1,"z":5)"});
    ASSERT_GE(placed, 0);
    const int second = find_line(lines, static_cast<std::size_t>(placed),
                                 {R"("kind":"pref")", R"("key":"gold","value":580)"});
    ASSERT_GE(second, 0);
    const int refund = find_line(lines, static_cast<std::size_t>(second),
                                 {R"("kind":"pref")", R"("key":"gold","value":620)"});
    ASSERT_GE(refund, 0);
    EXPECT_GE(find_line(lines, static_cast<std::size_t>(refund), {R"("type":"open_fort")"}), 0);
    // A walker's bite (10) on the fence.
    EXPECT_GE(find_line(lines, static_cast<std::size_t>(placed),
                        {R"("kind":"damage")", R"x("target":"FortMuZhaLan(Clone)","value":10)x"}),
              0);
    EXPECT_EQ(find_line(lines, 0, {"scenario: no active object"}), -1);
    EXPECT_GE(stored("gold", 0), 620);
}

// Level 1 with the turret unlocked in an earlier run: the turret (150) bought, dragged to
// (1, 0, 5) and confirmed; an archer (120) bought and cancelled with its HUD, bought again and
// confirmed at (3, 0, 1), beside the character's stand; with a wooden fence (40) being placed
// in front of it, at (3, 0, -1), a tap on the archer's top offers it for demolition and its
// HUD's demolish button takes it down.
constexpr const char* kDefendersScenario =
    "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
    "at 0.1 post play_director s:\"level1,start\"\n"
    "at 3.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
    "at 3.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/1/buy\"\n"
    "at 4.0 touch 667 493 to 664 534 over 0.5\n"
    "at 5.0 click \"UI Root (2D)/hud_root/fort_hud/edit/define\"\n"
    "at 6.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenSurviving\"\n"
    "at 6.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/1/buy\"\n"
    "at 7.0 click \"UI Root (2D)/hud_root/fort_hud/edit/cancel\"\n"
    "at 7.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/1/buy\"\n"
    "at 8.0 click \"UI Root (2D)/hud_root/fort_hud/edit/define\"\n"
    "at 9.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
    "at 9.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/6/buy\"\n"
    "at 10.0 touch 722 524\n"
    "at 10.5 click \"UI Root (2D)/hud_root/fort_hud/destroy/button\"\n";

// The turret fights once confirmed; the survivor's cancel gives its price back and reopens
// the survivor list, its demolition gives nothing back.
TEST_F(HeadlessArsenal, BoughtDefendersArePlacedThroughTheirHudAndTheTurretFights) {
    std::filesystem::create_directories(dir.path() / "save");
    engine::PrefStore::open(dir.path() / "save" / engine::kPrefsFileName)->set_int("FORT1", 1);
    const std::vector<std::string> lines = play(kDefendersScenario, "defenders", 20);
    const auto after = [](int line) { return static_cast<std::size_t>(line); };
    const int turret = find_line(lines, 0,
                                 {R"("kind":"placement")", R"("event":"define")",
                                  R"x("object":"FortJiQiang(Clone)","x":1,"z":5)x"});
    ASSERT_GE(turret, 0);
    EXPECT_GE(find_line(lines, after(turret), {R"("kind":"kill")", R"("by":"FortJiQiang")"}), 0);

    const int listed = find_line(lines, after(turret), {R"("type":"open_surviving")"});
    ASSERT_GE(listed, 0);
    const int bought =
        find_line(lines, after(listed), {R"("kind":"pref")", R"("key":"gold","value":390)"});
    ASSERT_GE(bought, 0);
    const int refund =
        find_line(lines, after(bought), {R"("kind":"pref")", R"("key":"gold","value":510)"});
    ASSERT_GE(refund, 0);
    // The list is back before the archer is bought again.
    const int reopened = find_line(lines, after(refund), {R"("type":"open_surviving")"});
    EXPECT_GE(reopened, 0);
    EXPECT_LT(reopened,
              find_line(lines, after(refund), {R"("kind":"pref")", R"("key":"gold","value":390)"}));
    const int archer = find_line(lines, after(refund),
                                 {R"("kind":"placement")", R"("event":"define")",
                                  R"x("object":"SurvuvingBow(Clone)","x":3,"z":1)x"});
    ASSERT_GE(archer, 0);
    const int fence =
        find_line(lines, after(archer), {R"("kind":"pref")", R"("key":"gold","value":350)"});
    ASSERT_GE(fence, 0);
    const int demolished = find_line(lines, after(fence),
                                     {R"("kind":"placement")", R"("event":"destroy")",
                                      R"x("object":"SurvuvingBow(Clone)","x":3,"z":1)x"});
    ASSERT_GE(demolished, 0);
    EXPECT_EQ(find_line(lines, after(demolished), {R"("key":"gold","value":470)"}), -1);
    EXPECT_EQ(find_line(lines, 0, {"scenario: no active object"}), -1);
}

// Diamonds from an earlier run: fort 1 (60) is refused, fort 2 (20) unlocked; the next start
// with the same saves sells fort 2 in the arsenal.
TEST_F(HeadlessArsenal, AnItemUnlockedFromTheMenuStaysUnlockedAfterARestart) {
    std::filesystem::create_directories(dir.path() / "save");
    engine::PrefStore::open(dir.path() / "save" / engine::kPrefsFileName)->set_int("dia", 25);
    const std::vector<std::string> menu = play(
        "at 0.5 click \"UI Root (2D)/login/shop\"\n"
        "at 1.0 click \"UI Root (2D)/dark_net/background/Container/middle\"\n"
        "at 1.5 click \"UI Root (2D)/dark_net/background/scroll/Grid/1/unlock\"\n"
        "at 2.0 click \"UI Root (2D)/dark_net/background/scroll/Grid/2/unlock\"\n"
        "at 2.5 click \"UI Root (2D)/dark_net/background/close\"\n",
        "menu", 3);
    const int refused = find_line(menu, 0, {R"("kind":"prompt")", R"("id":2007)"});
    ASSERT_GE(refused, 0);
    const int unlocked = find_line(menu, static_cast<std::size_t>(refused),
                                   {R"("kind":"pref")", R"("key":"FORT2")"});
    ASSERT_GE(unlocked, 0);
    EXPECT_GE(find_line(menu, static_cast<std::size_t>(unlocked),
                        {R"("kind":"pref")", R"("key":"dia","value":5)"}),
              0);
    EXPECT_GE(find_line(menu, static_cast<std::size_t>(unlocked), {R"("id":2012)"}), 0);
    EXPECT_GE(find_line(menu, static_cast<std::size_t>(unlocked), {R"("type":"update_login_res")"}),
              0);

    const std::vector<std::string> level = play(
        "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
        "at 0.1 post play_director s:\"level1,start\"\n"
        "at 3.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
        "at 3.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/2/buy\"\n",
        "level", 5);
    EXPECT_GE(find_line(level, 0, {R"("kind":"prompt")", R"("id":2008)"}), 0);
    EXPECT_GE(find_line(level, 0, {R"("kind":"pref")", R"("key":"gold","value":600)"}), 0);
    EXPECT_EQ(find_line(level, 0, {"scenario: no active object"}), -1);
    EXPECT_EQ(stored("dia", 0), 5);
}

// Level 1 stands two fences of its own before the player buys a third: a click by path on
// "define" presses the one of the copy being placed, as a player's tap would, since the
// confirmed ones show no edit buttons.
TEST_F(HeadlessArsenal, AClickByPathPressesTheButtonOfTheCopyBeingPlaced) {
    const std::vector<std::string> lines = play(
        "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
        "at 0.1 post play_director s:\"level1,start\"\n"
        "at 2.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenFort\"\n"
        "at 2.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/6/buy\"\n"
        "at 3.0 click \"UI Root (2D)/hud_root/fort_hud/edit/define\"\n",
        "by_path", 4);
    const int paid = find_line(lines, 0, {R"("kind":"pref")", R"("key":"gold","value":620)"});
    ASSERT_GE(paid, 0);
    EXPECT_GE(find_line(lines, static_cast<std::size_t>(paid),
                        {R"("kind":"placement")", R"("event":"define")"}),
              0);
    EXPECT_EQ(find_line(lines, 0, {"scenario: no active object"}), -1);
}

}  // namespace
}  // namespace bulwark
