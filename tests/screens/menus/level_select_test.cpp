// The level grid and the character dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_sprite.h"
#include "screens/level_select_ui.h"
#include "screens/select_character.h"
#include "tests/screens/menus/menu_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kGrid = "login/Level_Select/background/Grid";
// The tint is 94, 102 and 106 out of 255 as fractions. LevelMarkTest compares a locked cell's
// colour with it through EXPECT_EQ, with no tolerance given, so keep the digits as they are.
constexpr engine::Color kTint{0.36862746f, 0.4f, 0.41568628f, 1.0f};

// Cells are reached in two ways: by position through cells().child(i), counted from 0, and by
// object name through cell_path(). Level 1 is therefore child 0 but has the name "Guide".
class LevelSelectTest : public testing::MenuTest {
protected:
    // The menu shown with the highest level won at won, the grid opened.
    void open_grid(int won, int level_count = 12) {
        // start() has to come first, because it sets game, which is null until then. The won level
        // goes in before the frames that bring up the menu and before the press that opens the
        // grid.
        start(level_count);
        game->m_level_num = won;
        step(3);
        press("login/start");
        // Reading the log here drops the menu's own messages, so a test's later delivered()
        // returns only what came after the grid opened.
        delivered();
    }
    engine::Transform& cells() { return at(kGrid).transform(); }
    std::string cell_path(const std::string& name) { return std::string(kGrid) + "/" + name; }
    // The shown cells' names in grid order.
    Strings shown_cells() {
        Strings out;
        for (engine::Transform* cell : cells().children()) {
            // Hidden cells remain children of the grid, so the cell's own active flag decides
            // whether it counts.
            if (cell->object().active_self()) {
                out.push_back(cell->object().name());
            }
        }
        return out;
    }
    // Both ends are included: names(1, 3) gives "Guide", "2", "3", and names(13, 20) gives eight
    // plain numbers.
    static Strings names(int first, int last) {
        Strings out;
        for (int n = first; n <= last; ++n) {
            out.push_back(n == 1 ? "Guide" : std::to_string(n));
        }
        return out;
    }
};

// One row of LevelMarkTest. looks needs at least six characters, since the test reads looks[0] to
// looks[5]. With 3 won, "mmmoll" means marks on cells 1 to 3, cell 4 open, and cells 5 and 6
// tinted.
struct MarkCase {
    int won;
    // Per cell 1..6: 'm' won mark, 'o' open (white, no mark), 'l' locked (tinted, no mark).
    const char* looks;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter in readable
// form when a case fails.
void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.won << " won: " << c.looks;
}

class LevelMarkTest : public LevelSelectTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(LevelMarkTest, WonLevelsCarryTheMarkTheNextIsOpenAndTheRestAreTinted) {
    const MarkCase& c = GetParam();
    open_grid(c.won);
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& cell = cells().child(i).object();
        const char look = c.looks[i];
        EXPECT_EQ(cell.find_child("Sprite")->active_self(), look == 'm') << i;
        // Won and open cells are both white, so the colour only sets locked cells apart; the mark
        // checked above tells won from open.
        EXPECT_EQ(cell.get_component<engine::UiSprite>()->color(),
                  look == 'l' ? kTint : engine::Color::white())
            << i;
    }
}

// The store clamps a stored level past an int to 2147483647: every level is won.
INSTANTIATE_TEST_SUITE_P(Won, LevelMarkTest,
                         ::testing::Values(MarkCase{0, "olllll"}, MarkCase{3, "mmmoll"},
                                           MarkCase{std::numeric_limits<int>::max(), "mmmmmm"}));

TEST_F(LevelSelectTest, TheFirstCellIsTheGuideAndTheOthersCarryTheirNumbers) {
    open_grid(0);
    EXPECT_EQ(shown_cells(), names(1, 12));
    // The first cell's label holds language text 33, which the fixture's language file writes as
    // "t33", where the other cells hold their number.
    EXPECT_EQ(
        cells().child(0).object().find_child("level_num")->get_component<engine::UiLabel>()->text(),
        "t33");
    EXPECT_EQ(text_at(cell_path("7") + "/level_num"), "7");
}

class LevelCountTest : public LevelSelectTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelCountTest, AtMostTwelveLevelsShowAndFewerLeaveTheOtherCellsHidden) {
    const int count = GetParam();
    open_grid(0, count);
    // The grid has twelve cell objects for 20 levels and for 5 alike; with 5, only "Guide" and "2"
    // to "5" are active.
    EXPECT_EQ(cells().children().size(), 12u);
    EXPECT_EQ(shown_cells(), names(1, count < 12 ? count : 12));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCountTest, ::testing::Values(20, 5));

TEST_F(LevelSelectTest, ThePageButtonsWalkThroughTheLevelsBeyondTwelve) {
    open_grid(0, 20);
    press("login/Level_Select/background/right");
    EXPECT_EQ(shown_cells(), names(13, 20));
    // Levels 13 to 20 are the last page, so another press changes nothing and does not wrap round
    // to the first. The same holds for "lift" on the first page below.
    press("login/Level_Select/background/right");
    EXPECT_EQ(shown_cells(), names(13, 20));
    press("login/Level_Select/background/lift");
    EXPECT_EQ(shown_cells(), names(1, 12));
    press("login/Level_Select/background/lift");
    EXPECT_EQ(shown_cells(), names(1, 12));
}

TEST_F(LevelSelectTest, ALockedLevelPromptsAndStartsNothing) {
    open_grid(0);
    press(cell_path("2"));
    // The frames give a wrongly posted start time to reach the log; without them the empty list
    // below would prove nothing.
    step(3);
    EXPECT_EQ(prompt_log.prompts, (std::vector<int>{23}));
    EXPECT_EQ(delivered(), Strings{});
    EXPECT_TRUE(shown("login/Level_Select"));
}

// The director plays the tutorial's script while "start_game" names level 1's reference.
TEST_F(LevelSelectTest, TheGuideCellStartsTheTutorialInTheOrderTheLevelStartNeeds) {
    open_grid(0);
    // The game is paused and its clock stopped beforehand, so the checks below show that the press
    // itself undoes both. They run before any step(), which means the press must do this at once
    // and not through a message.
    game->m_pause = true;
    world.clock().set_time_scale(0.0f);
    press(cell_path("Guide"));
    EXPECT_TRUE(wait->active_self());
    EXPECT_FALSE(game->m_pause);
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(game->get_now_level(), 1);
    step(2);
    ASSERT_EQ(heard("start_game").size(), 1u);
    // The message names level 1 although the Guide script is the one played: level1.xml would post
    // "AllLevelNum" with 1, while Guide.xml posts 0.
    EXPECT_EQ(heard("start_game")[0].strings, (Strings{"level1,start", "1"}));
    ASSERT_EQ(heard("vistel_start_game").size(), 1u);
    EXPECT_EQ(heard("vistel_start_game")[0].ints, (std::vector<int>{1}));
    // The Guide script posts "AllLevelNum" with 0.
    ASSERT_EQ(heard("AllLevelNum").size(), 1u);
    EXPECT_EQ(heard("AllLevelNum")[0].strings, (Strings{"0"}));
    EXPECT_EQ(game->m_now_level_director, "level1,start");
    EXPECT_FALSE(shown("login"));
    // shown() would be false anyway under a hidden "login". The grid's own flag must be off too,
    // or the grid would reappear along with the menu.
    EXPECT_FALSE(at("login/Level_Select").active_self());
}

TEST_F(LevelSelectTest, AnOpenLevelStartsItsOwnScript) {
    // With two levels won, level 3 is the next one and open, though it is not yet won.
    open_grid(2);
    press(cell_path("3"));
    step(2);
    // The level start's two posts arrive in the next frame, in which the director runs the
    // script's first part, whose post arrives a frame later with the menu's answer.
    EXPECT_EQ(delivered(),
              (Strings{"start_game", "vistel_start_game", "show_battle_ui", "AllLevelNum"}));
    EXPECT_EQ(heard("start_game")[0].strings, (Strings{"level3,start", "3"}));
    EXPECT_EQ(heard("AllLevelNum")[0].strings, (Strings{"3"}));
    EXPECT_EQ(game->get_now_level(), 3);
}

TEST_F(LevelSelectTest, WithTheHighestStoredLevelEveryLevelStarts) {
    // Adding one to this won level would overflow an int, so the check for an open level has to
    // cope with the largest value.
    open_grid(std::numeric_limits<int>::max());
    press(cell_path("12"));
    step(2);
    EXPECT_EQ(prompt_log.prompts, std::vector<int>{});
    ASSERT_EQ(heard("start_game").size(), 1u);
    EXPECT_EQ(heard("start_game")[0].strings, (Strings{"level12,start", "12"}));
}

TEST_F(LevelSelectTest, TheMaskClosesTheGrid) {
    open_grid(0);
    // A press on the panel behind the cells must leave the grid open; only the mask closes it.
    press("login/Level_Select/background");
    EXPECT_TRUE(shown("login/Level_Select"));
    press("login/Level_Select/mask");
    EXPECT_FALSE(shown("login/Level_Select"));
    EXPECT_TRUE(shown("login"));
}

class CharacterDialogTest : public testing::MenuTest {
protected:
    select_character& dialog() { return *at("select_character").get_component<select_character>(); }
    // The marker is a sibling of the heads, so their local positions can be compared directly.
    engine::Vec3 marker() {
        return at("select_character/heads/select").transform().local_position();
    }
    engine::Vec3 head(const char* name) {
        return at(std::string("select_character/heads/") + name).transform().local_position();
    }
    void open() {
        post("select_character");
        step(2);
        ASSERT_TRUE(shown("select_character"));
    }
};

TEST_F(CharacterDialogTest, AFreshStoreGetsTheDefaultsAndTheScreenKeepsItsState) {
    start();
    open();
    EXPECT_EQ(prefs().get_string("player_name"), "Wasteland Ranger");
    // The fallback of -1 keeps a missing entry from passing as the stored choice 0.
    EXPECT_EQ(prefs().get_int("select_character", -1), 0);
    EXPECT_EQ(marker(), head("0"));
}

TEST_F(CharacterDialogTest, TheStoredNameAndChoiceShowWhenTheDialogOpens) {
    start();
    // The values are stored after start() and before open(), so the dialog has to read the store
    // when it opens.
    prefs().set_string("player_name", "Ada");
    prefs().set_int("select_character", 2);
    open();
    EXPECT_EQ(text_at("select_character/name"), "Ada");
    EXPECT_EQ(marker(), head("2"));
}

TEST_F(CharacterDialogTest, AStoredChoiceThatNamesNoHeadLeavesTheMarkerWhereItIs) {
    start();
    prefs().set_string("player_name", "Ada");
    prefs().set_int("select_character", 7);
    open();
    // Head 0 is where the marker stands when no stored choice has moved it.
    EXPECT_EQ(marker(), head("0"));
    EXPECT_TRUE(log.contains("select_character: no head 7"));
}

// The choice goes out as a start with the head's name and no level (the bridges skip it).
TEST_F(CharacterDialogTest, AHeadPressStoresTheChoiceReportsItAndKeepsTheDialogOpen) {
    start();
    open();
    delivered();
    press("select_character/heads/1");
    step(2);
    EXPECT_EQ(marker(), head("1"));
    EXPECT_EQ(prefs().get_int("select_character", -1), 1);
    EXPECT_TRUE(shown("select_character"));
    EXPECT_EQ(delivered(), Strings{"vistel_start_game"});
    const auto starts = heard("vistel_start_game");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].strings, Strings{"1"});
    // A level start carries its number in ints, as the Guide test shows with 1; here the empty
    // list is what marks the message as a choice of character.
    EXPECT_TRUE(starts[0].ints.empty());
}

TEST_F(CharacterDialogTest, OkStoresTheNameAndBothButtonsReturnToTheMenu) {
    start();
    open();
    // Setting the label's text takes the place of typing a name. Closing must drop it, so the
    // store still holds the default written when the dialog first opened.
    at("select_character/name").get_component<engine::UiLabel>()->set_text("Bo");
    press("select_character/close");
    EXPECT_FALSE(shown("select_character"));
    step(2);
    EXPECT_EQ(prefs().get_string("player_name"), "Wasteland Ranger");
    EXPECT_TRUE(shown("login"));
    open();
    at("select_character/name").get_component<engine::UiLabel>()->set_text("Bo");
    delivered();
    press("select_character/ok");
    step();
    EXPECT_EQ(prefs().get_string("player_name"), "Bo");
    EXPECT_EQ(delivered(), Strings{"login"});
    EXPECT_FALSE(shown("select_character"));
}

// The start button's badge flies in when the menu shows, pulses its glow and turns its sweep
// while it stays; pressing start sends its pieces back out.
TEST_F(LevelSelectTest, TheStartBadgeFliesInPulsesAndFliesOutWhenStartIsPressed) {
    start();
    // Stepping one frame at a time stops on the first frame that shows the menu, so the positions
    // read next belong to the start of the flight.
    while (!shown("login")) {
        step();
    }
    const engine::Vec3 ring_from = at("login/start/radar/ring").transform().local_position();
    EXPECT_GT(ring_from.y, 30.0f);
    const float glow = at("login/start/radar/light").get_component<engine::UiSprite>()->alpha();
    const float sweep = at("login/start/radar/sweep").transform().local_euler_angles().z;
    step(36);
    for (const char* part : {"ring", "bar", "mark"}) {
        const engine::Vec3 rest =
            at(std::string("login/start/radar/") + part).transform().local_position();
        EXPECT_LT(rest.magnitude(), 1e-3f) << part;
    }
    EXPECT_LT(at("login/start/radar/light").get_component<engine::UiSprite>()->alpha(),
              glow - 0.3f);
    // 180 degrees a second, clockwise.
    const float turned = std::fmod(
        sweep - at("login/start/radar/sweep").transform().local_euler_angles().z + 360.0f, 360.0f);
    // 36 frames at 60 a second are 0.6 s, or 108 degrees. Turning clockwise lowers z, and the
    // added 360 with fmod covers a wrap past zero: from 10 to 262 gives 10 - 262 + 360 = 108.
    EXPECT_NEAR(turned, 180.0f * 36.0f / 60.0f, 0.5f);

    press("login/start");
    EXPECT_TRUE(shown("login/Level_Select"));
    // The grid opens at once, while the pieces need these frames to reach their end positions: the
    // ring along y, the bar and the mark along x.
    step(40);
    EXPECT_NEAR(at("login/start/radar/ring").transform().local_position().y, 59.0f, 1e-3f);
    EXPECT_NEAR(at("login/start/radar/bar").transform().local_position().x, 61.0f, 1e-3f);
    EXPECT_NEAR(at("login/start/radar/mark").transform().local_position().x, 150.0f, 1e-3f);
}

// Each head shows its character's portrait, drawn from the art; the marker frames the chosen
// one from beneath, so that the portrait stays in plain sight.
TEST_F(CharacterDialogTest, EachHeadIsAPortraitAndTheMarkerFramesItFromBeneath) {
    start();
    open();
    // Without the variable the art is looked for under the current directory, so the test must
    // then run from the source root.
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    const std::filesystem::path icons =
        std::filesystem::path(source ? source : ".") / "content" / "assets" / "icon";
    const auto& frame = *at("select_character/heads/select").get_component<engine::UiSprite>();
    for (const char* name : {"0", "1", "2"}) {
        const auto& face =
            *at(std::string("select_character/heads/") + name).get_component<engine::UiSprite>();
        EXPECT_EQ(face.sprite_name(), std::string("head_") + name);
        // A sprite name can be set without any picture behind it, so the file is checked as well.
        EXPECT_TRUE(std::filesystem::exists(icons / (face.sprite_name() + ".png"))) << name;
        EXPECT_LT(frame.depth(), face.depth()) << name;
        // Lying beneath the portrait, the marker can only be seen where it reaches past the edges,
        // so it must be wider.
        EXPECT_GT(frame.width(), face.width()) << name;
    }
}

}  // namespace
}  // namespace bulwark
