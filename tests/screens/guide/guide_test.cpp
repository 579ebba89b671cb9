#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/guide_panel.h"
#include "core/drop_calls.h"
#include "core/fort_calls.h"
#include "core/sys.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "screens/game_guide_ui.h"
#include "tests/support/sys_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kLanguage =
    "<root><part type=\"3401\" v0=\"-\" v1=\"Line one\\nline two\" v2=\"-\"/>"
    "<part type=\"3402\" v0=\"-\" v1=\"Tap to go on\" v2=\"-\"/></root>";

// The battle's side, noted: the edit buttons switched per object, the coins sent to the
// character, and whether a pickup still lies on the field.
class FakeForts : public fort_calls {
public:
    void find_fort_pools(sys&) override {}
    void find_air_strike(sys&) override {}
    engine::SceneObject* take(sys&, int, bool) override { return nullptr; }
    int push(sys&, engine::SceneObject&, bool) override { return 0; }
    void restart_pools(sys&) override {}
    bool init_fort(engine::SceneObject&, int) override { return false; }
    void scene_define(engine::SceneObject& fort) override { defined.push_back(fort.name()); }
    void set_behaviour(engine::SceneObject&, bool) override {}
    void hide_hud(engine::SceneObject& fort) override {
        hud_steps.push_back(fort.name() + " hidden");
    }
    void set_edit_hud(engine::SceneObject& fort, bool on) override {
        edit_hud.push_back(fort.name() + (on ? " on" : " off"));
        hud_steps.push_back(edit_hud.back());
    }
    bool init_bottom_line(sys&, int) override { return false; }
    Strings defined;
    Strings edit_hud;
    // The edit buttons switched and the HUDs hidden, in order.
    Strings hud_steps;
};

class FakeDrops : public drop_calls {
public:
    void InitPickup(engine::SceneObject&, int, bool) override {}
    bool AnyPickupOnField(const engine::World&) override { return on_field; }
    void SetCoinDirector(engine::World&) override { ++sent; }
    void SetCoinReceive(engine::World&) override { ++sent_within_reach; }
    bool on_field = false;
    int sent = 0;
    int sent_within_reach = 0;
};

// The game state with the content's tutorial overlay under its UI root, a character, and the
// battle's side faked.
class GuideTest : public testing::SysTest {
protected:
    void SetUp() override {
        assets_dir.write("config/language.xml", kLanguage);
        ui = &world.create_object("UI Root (2D)");
        ui->add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
        game = &make_state();
        world.provide<fort_calls>(&forts);
        world.provide<drop_calls>(&drops);
        content::build_guide_overlay(*game, *ui);
        game->m_player = &world.create_object("player");
        step();
    }

    void guide(Strings args) { game->GameGuide(args); }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* found = world.find_path("UI Root (2D)/Camera/layer3/GameGuideUI" +
                                                     (path.empty() ? "" : "/" + path));
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    GameGuideUI& overlay() { return *at("").get_component<GameGuideUI>(); }
    bool shown(const std::string& path) { return at(path).active_self(); }
    std::vector<engine::SceneObject*> markers() {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* root : world.roots()) {
            if (root->name() == "fort_plane(Clone)" && !root->is_destroying()) {
                out.push_back(root);
            }
        }
        return out;
    }
    engine::SceneObject& placing(engine::Vec3 at) {
        engine::SceneObject& fence = fort_root->create_child("fence");
        fence.transform().set_position(at);
        game->m_now_edit_fort = &fence;
        return fence;
    }
    // The main action set, the director held, and a press on the frame's button.
    void press_main() { overlay().OnClick(&at("Container/Mask/Mian")); }

    engine::SceneObject* ui = nullptr;
    sys* game = nullptr;
    FakeForts forts;
    FakeDrops drops;
};

TEST_F(GuideTest, TheGameStatesWordsSetTheFlagAndSendTheCoinsAndEveryListReachesTheOverlay) {
    guide({"StartGuide"});
    EXPECT_TRUE(game->isGuide);
    EXPECT_EQ(game->m_GameGuideUI.get(), &overlay());
    guide({"SetCoinDirector"});
    EXPECT_EQ(drops.sent, 1);
    guide({"EndGuide"});
    EXPECT_FALSE(game->isGuide);

    guide({"ShowText", "3401", "10", "20"});
    EXPECT_TRUE(shown("Text"));
    EXPECT_EQ(at("Text").get_component<engine::UiLabel>()->text(), "Line one\nline two");
    EXPECT_EQ(at("Text").transform().local_position(), engine::Vec3(10.0f, 20.0f, 0.0f));
    guide({"ShowNextUI", "3402"});
    EXPECT_EQ(at(GameGuideUI::kNextPath).get_component<engine::UiLabel>()->text(), "Tap to go on");
    // An unknown word and an empty list do nothing on either side.
    guide({"Dance"});
    guide({});
    EXPECT_TRUE(game->m_pause == false);
}

TEST_F(GuideTest, AMalformedTargetNeverReachesTheOverlayAndAMalformedCommandChangesNothing) {
    testing::TraceCapture trace;
    placing({1.0f, 0.0f, -9.0f});
    for (const Strings& bad :
         {Strings{"SetMoveTagetPos", "1", "0"}, Strings{"SetMoveTagetPos", "1", "zero", "-15"}}) {
        guide(bad);
        EXPECT_FALSE(game->isGuideMoveTagetObj);
        EXPECT_TRUE(markers().empty());
    }
    guide({"ShowHand", "45", "x", "0"});
    guide({"SetGuideMainFuntion", "ContinueDirector"});
    EXPECT_FALSE(shown("Hand"));
    EXPECT_TRUE(overlay().m_action.empty());
    EXPECT_EQ(trace.lines("log").size(), 4u);
}

// The gold step sends the drops to the character within their pick-up range (not from
// anywhere), and the director resumes only once the character has walked off and no drop is
// left; walking back does not undo the walk.
TEST_F(GuideTest, TheGoldStepWaitsForTheWalkAndTheLastDrop) {
    testing::TraceCapture trace;
    guide({"SetCoinWalk"});
    EXPECT_EQ(drops.sent_within_reach, 1);
    EXPECT_EQ(drops.sent, 0);
    game->m_pause = true;
    struct Moment {
        engine::Vec3 at;
        bool on_field;
        bool paused;
    };
    const Moment moments[] = {
        {{0.0f, 0.0f, 1.5f}, false, true},
        {{1.5f, 0.0f, 1.5f}, true, true},
        {{0.0f, 0.0f, 0.0f}, true, true},
        {{0.0f, 0.0f, 0.0f}, false, false},
    };
    for (std::size_t i = 0; i < std::size(moments); ++i) {
        game->m_player->transform().set_position(moments[i].at);
        drops.on_field = moments[i].on_field;
        step(3);
        EXPECT_EQ(game->m_pause, moments[i].paused) << "moment " << i;
    }
    EXPECT_NE(trace.lines("guide").back().second.find(R"("resume":"walk")"), std::string::npos);
    game->m_pause = true;
    step(3);
    EXPECT_TRUE(game->m_pause);
}

TEST_F(GuideTest, WithNothingBeingPlacedTheTargetShowsNoMarkerAndArmsNothing) {
    guide({"SetMoveTagetPos", "1", "0", "-15"});
    EXPECT_FALSE(game->isGuideMoveTagetObj);
    EXPECT_FALSE(game->GuideMoveTagetObj);
    EXPECT_TRUE(markers().empty());
}

// The director holds until the fence stands on the target's x and z (its y is not compared),
// and the frame it arrives in confirms it, resumes the director and takes the marker away.
TEST_F(GuideTest, TheDirectorWaitsForTheDragToTheTargetCell) {
    engine::SceneObject& fence = placing({1.0f, 0.0f, -9.0f});
    guide({"SetMoveTagetPos", "1", "7", "-15"});
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0]->transform().position(), engine::Vec3(1.0f, 7.0f, -15.0f));
    EXPECT_EQ(forts.edit_hud, Strings{"fence off"});
    game->m_pause = true;
    step(30);
    fence.transform().set_position({1.0f, 0.0f, -13.0f});
    step(30);
    EXPECT_TRUE(game->m_pause);
    EXPECT_TRUE(forts.defined.empty());

    fence.transform().set_position({1.0f, 0.0f, -15.0f});
    step();
    EXPECT_FALSE(game->m_pause);
    EXPECT_EQ(forts.defined, Strings{"fence"});
    EXPECT_EQ(forts.edit_hud, (Strings{"fence off", "fence on"}));
    // Confirmed, it shows no edit buttons to press again.
    EXPECT_EQ(forts.hud_steps.back(), "fence hidden");
    EXPECT_FALSE(game->isGuideMoveTagetObj);
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_TRUE(markers().empty());
}

TEST_F(GuideTest, ASecondTargetDestroysTheEarlierMarkerFirst) {
    placing({1.0f, 0.0f, -9.0f});
    guide({"SetMoveTagetPos", "1", "0", "-15"});
    guide({"SetMoveTagetPos", "3", "0", "-15"});
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0]->transform().position(), engine::Vec3(3.0f, 0.0f, -15.0f));
    EXPECT_EQ(game->GuideMoveTagetPos, engine::Vec3(3.0f, 0.0f, -15.0f));
}

TEST_F(GuideTest, GuideDefineFortConfirmsTheTarget) {
    placing({1.0f, 0.0f, -9.0f});
    guide({"SetMoveTagetPos", "1", "0", "-15"});
    game->GuideDefineFort();
    EXPECT_EQ(forts.defined, Strings{"fence"});
}

// Both intermissions look once a second and post the next script once the field is clear:
// of zombies, or of gold and diamonds.
TEST_F(GuideTest, TheIntermissionsPostTheNextScriptOnceTheFieldIsClear) {
    engine::SceneObject& zombie = world.create_object("zombie");
    game->add_unit(&zombie);
    game->add_unit(game->m_player.get());
    game->start_routine(game->GuideIntermission(0, true, "Guide,coins"));
    drops.on_field = true;
    game->start_routine(game->GuideGlodIntermission(0, false, "Guide,fort"));
    step(300);
    EXPECT_TRUE(received("play_director").empty());

    game->remove_unit(&zombie);
    step(65);
    ASSERT_EQ(received("play_director").size(), 1u);
    drops.on_field = false;
    step(65);
    EXPECT_EQ(received("play_director").size(), 2u);
}

TEST_F(GuideTest, AMaskTargetThatNamesNothingIsLoggedAndLeavesTheMaskAsItIs) {
    guide({"MoveMask", "1", "hud/OpenFort", "1", "0", "0"});
    EXPECT_FALSE(shown(""));
    engine::SceneObject& button = ui->create_child("hud").create_child("OpenFort");
    button.transform().set_local_position({300.0f, -200.0f, 0.0f});
    guide({"MoveMask", "1", "hud/OpenFort", "1", "10", "5"});
    ASSERT_TRUE(shown("Container/Mask"));
    const engine::Vec3 framed = at("Container/Mask").transform().position();

    testing::TraceCapture trace;
    for (const char* tag : {"1", "2"}) {
        guide({"MoveMask", tag, "nothing/here", "1", "0", "0"});
    }
    EXPECT_EQ(trace.lines("log").size(), 2u);
    EXPECT_TRUE(shown("Container/Mask"));
    EXPECT_EQ(at("Container/Mask").transform().position(), framed);
    // Tag 3 shows the mask where it last was.
    guide({"MoveMask", "3", "", "1", "40", "40"});
    EXPECT_EQ(at("Container/Mask").transform().position(), framed);
}

// The HUD's corners are anchored to the screen and settle after the window changes shape; the
// frame and the hand stay on a button that moves while the step waits.
TEST_F(GuideTest, TheFrameAndTheHandFollowAButtonThatMoves) {
    engine::SceneObject& button = ui->create_child("hud").create_child("OpenFort");
    button.transform().set_local_position({300.0f, -200.0f, 0.0f});
    guide({"MoveMask", "1", "hud/OpenFort", "1", "0", "0"});
    guide({"ShowHand", "0", "20", "-30"});
    button.transform().set_local_position({420.0f, -260.0f, 0.0f});
    step();
    EXPECT_EQ(at("Container/Mask").transform().position(), button.transform().position());
    EXPECT_EQ(at("Hand").transform().position(), button.transform().position());
}

// On a 640-unit layout and a screen 1280 pixels wide, an object seen at the screen's centre
// (640, 360) puts the mask at (320, 180) from the bottom-left corner, plus the offset.
TEST_F(GuideTest, AMaskOnASceneObjectStandsWhereTheCameraSeesIt) {
    engine::SceneObject& eye = world.create_object("eye");
    eye.set_tag(engine::Camera::main_tag);
    eye.add_component<engine::Camera>();
    world.create_object("crate").transform().set_position({0.0f, 0.0f, 10.0f});
    overlay().m_layout_width = 640.0f;
    overlay()._scale_x = 0.0f;
    step();
    guide({"MoveMask", "2", "crate", "1", "7", "-3"});
    const engine::Vec3 at_mask = at("Container/Mask").transform().local_position();
    EXPECT_NEAR(at_mask.x, 327.0f, 0.01f);
    EXPECT_NEAR(at_mask.y, 177.0f, 0.01f);
    EXPECT_EQ(at("Container").get_component<engine::UiWidget>()->pivot(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(GuideTest, EachHandTurnsItFurtherAndItsChildCarriesTheOffset) {
    guide({"ShowHand", "45", "12", "-8"});
    guide({"ShowHand", "45", "12", "-8"});
    EXPECT_TRUE(shown("Hand"));
    EXPECT_NEAR(at("Hand").transform().local_euler_angles().z, 90.0f, 0.01f);
    EXPECT_EQ(at("Hand/Hand").transform().local_position(), engine::Vec3(12.0f, -8.0f, 0.0f));
}

struct ClickCase {
    const char* name;
    bool main;
    bool other;
    bool on_main_button;
    int resumes;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class GuideClickTest : public GuideTest, public ::testing::WithParamInterface<ClickCase> {};

// A click on the frame's button runs the main action; any click runs the other action and
// then the main one. Each action runs once.
TEST_P(GuideClickTest, AClickRunsTheActionsItShould) {
    const ClickCase c = GetParam();
    testing::TraceCapture trace;
    if (c.main) {
        guide({"SetGuideMainFuntion", "ContinueDirector", "0"});
    }
    if (c.other) {
        guide({"SetGuideOtherFuntion", "ContinueDirector", "0"});
    }
    engine::SceneObject& elsewhere = world.create_object("elsewhere");
    for (int k = 0; k < 2; ++k) {
        overlay().OnClick(c.on_main_button ? &at("Container/Mask/Mian") : &elsewhere);
    }
    step(3);
    int resumes = 0;
    for (const auto& [frame, line] : trace.lines("guide")) {
        resumes += line.find("\"resume\"") != std::string::npos;
    }
    EXPECT_EQ(resumes, c.resumes);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideClickTest,
                         ::testing::Values(ClickCase{"main_elsewhere", true, false, false, 0},
                                           ClickCase{"main_on_button", true, false, true, 1},
                                           ClickCase{"other_elsewhere", false, true, false, 1},
                                           ClickCase{"both_elsewhere", true, true, false, 2}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(GuideTest, ContinueWithCloseHidesTheOverlayAndReleasesTheDirectorALittleLater) {
    engine::SceneObject& button = ui->create_child("OpenFort");
    guide({"MoveMask", "1", "OpenFort", "1", "0", "0"});
    guide({"ShowHand", "0", "0", "0"});
    guide({"ShowText", "3401", "0", "0"});
    guide({"ShowNextUI", "3402"});
    guide({"SetGuideMainFuntion", "ContinueDirector", "1"});
    game->m_pause = true;
    press_main();
    for (const char* part : {"Hand", "Text", GameGuideUI::kNextPath, "Container/Mask", ""}) {
        EXPECT_FALSE(shown(part)) << part;
    }
    EXPECT_TRUE(game->m_pause);
    step(2);
    EXPECT_FALSE(game->m_pause);
    (void)button;
}

TEST_F(GuideTest, WithoutCloseTheMaskStaysAfterTheAction) {
    ui->create_child("OpenFort");
    guide({"MoveMask", "1", "OpenFort", "1", "0", "0"});
    guide({"ShowText", "3401", "0", "0"});
    guide({"SetGuideMainFuntion", "ContinueDirector", "0"});
    game->m_pause = true;
    press_main();
    step(2);
    EXPECT_FALSE(game->m_pause);
    EXPECT_TRUE(shown("Container/Mask"));
    EXPECT_FALSE(shown("Text"));
}

}  // namespace
}  // namespace bulwark
