#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/hud_base.h"
#include "battle/hud/hud_fort.h"
#include "battle/hud/hud_player.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_label.h"
#include "tests/battle/hud/hud_fixture.h"
#include "tests/support/case_name.h"

namespace bulwark {
namespace {

class HudTest : public testing::HudTest {
protected:
    static constexpr float kFrame = 0.25f;

    bool reload_shown(const HudBase& hud) const {
        return hud.object().find_child("reload")->active_self();
    }
    float reload_value(const HudBase& hud) const { return bar(hud, "reload").value(); }
    float hp_value(const HudBase& hud) const { return bar(hud, "Sprite").value(); }
};

struct KindCase {
    const char* type;
    const char* component;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.type;
}

class HudKindTest : public HudTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(HudKindTest, TheUnitsObjectNameChoosesTheHudComponent) {
    engine::SceneObject* hud = game->AddUnitHUD(GetParam().type);
    ASSERT_NE(hud, nullptr);
    std::vector<HudBase*> huds = hud->get_components<HudBase>();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_STREQ(huds[0]->type_name(), GetParam().component);
    EXPECT_EQ(hud->name(), GetParam().type);
    EXPECT_TRUE(hud->active_in_hierarchy());
    EXPECT_EQ(hud->parent(), game->m_HUD_root.get());
    // The references are the copy's own children, found on creation.
    EXPECT_EQ(huds[0]->m_slier.get(),
              hud->find_child("Sprite")->get_component<engine::UiProgressBar>());
    EXPECT_EQ(huds[0]->m_reload_label.get(),
              hud->find_child("reload/Label")->get_component<engine::UiLabel>());
    EXPECT_EQ(huds[0]->m_hud_text.get(), hud->get_component<engine::UiFloatingText>());
}

INSTANTIATE_TEST_SUITE_P(
    Types, HudKindTest,
    ::testing::Values(KindCase{"player", "HUDPlayer"}, KindCase{"fort", "HUDFort"},
                      KindCase{"zombie_walker", "HudBase"}, KindCase{"surviving_1", "HudBase"},
                      KindCase{"Player", "HudBase"}, KindCase{"player(Clone)", "HudBase"}),
    [](const auto& case_info) { return testing::case_name(case_info.param.type); });

struct BarCase {
    int max_hp;
    int now_hp;
    float expected;
};

void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.now_hp << " of " << c.max_hp << " hp";
}

class HudBarTest : public HudTest, public ::testing::WithParamInterface<BarCase> {};

// Each form with the maximum first sets now / max, clamped to 0..1 by the bar; a maximum of 0
// shows an empty bar instead of dividing by it.
TEST_P(HudBarTest, TheBarShowsHitPointsOverTheMaximum) {
    HudBase& hud = unit_hud();
    hud.InitHUD(GetParam().max_hp);
    hud.UpdateHPSliderAndText(GetParam().max_hp, GetParam().now_hp);
    EXPECT_FLOAT_EQ(hp_value(hud), GetParam().expected);
    hud.InitHUD(GetParam().max_hp);
    hud.UpdateHPSliderAndText(GetParam().max_hp, GetParam().now_hp, -7);
    EXPECT_FLOAT_EQ(hp_value(hud), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(HitPoints, HudBarTest,
                         ::testing::Values(BarCase{120, 30, 0.25f}, BarCase{120, -5, 0.0f},
                                           BarCase{120, 120, 1.0f}, BarCase{100, 150, 1.0f},
                                           BarCase{0, 10, 0.0f}, BarCase{0, 0, 0.0f},
                                           BarCase{0, -3, 0.0f}));

TEST_F(HudTest, InitFillsTheBarAndTheFloatFormSetsItDirectly) {
    HudBase& hud = unit_hud();
    hud.UpdateHPSliderAndText(0.4f, 12);
    EXPECT_FLOAT_EQ(hp_value(hud), 0.4f);
    hud.InitHUD(0);
    EXPECT_FLOAT_EQ(hp_value(hud), 1.0f);
    hud.UpdateHPSlider(0.75f);
    EXPECT_FLOAT_EQ(hp_value(hud), 0.75f);
}

TEST_F(HudTest, HidingTheHitPointsHidesOnlyTheBar) {
    HudBase& hud = unit_hud();
    hud.HideHpHUD();
    EXPECT_FALSE(hud.object().find_child("Sprite")->active_self());
    EXPECT_TRUE(hud.object().active_self());
}

// 2 s in frames of 0.25 s: the frame of the call counts, so the bar shows 0.125 at once,
// k frames later (k + 1) x 0.125, full after 7, hidden in the frame after that.
TEST_F(HudTest, AReloadFillsItsBarOverItsTimeAndThenHides) {
    HudBase& hud = unit_hud("player");
    step_by(kFrame);
    hud.ShowReload(2.0f);
    EXPECT_EQ(hud.m_reload_label->text(), "Reloading");
    EXPECT_TRUE(reload_shown(hud));
    EXPECT_FLOAT_EQ(reload_value(hud), 0.125f);
    step_by(kFrame, 3);
    EXPECT_FLOAT_EQ(reload_value(hud), 0.5f);
    step_by(kFrame, 4);
    EXPECT_FLOAT_EQ(reload_value(hud), 1.0f);
    EXPECT_TRUE(reload_shown(hud));
    step_by(kFrame);
    EXPECT_FALSE(reload_shown(hud));
}

TEST_F(HudTest, TheReloadCaptionIsTheTextOfTheGivenLanguageId) {
    HudBase& hud = unit_hud();
    hud.ShowReload(42, 1.0f);
    EXPECT_EQ(hud.m_reload_label->text(), "Loading");
}

TEST_F(HudTest, AtTimeScaleZeroTheReloadHolds) {
    HudBase& hud = unit_hud("player");
    step_by(kFrame);
    hud.ShowReload(2.0f);
    world.clock().set_time_scale(0.0f);
    step_by(kFrame, 20);
    EXPECT_FLOAT_EQ(reload_value(hud), 0.125f);
    EXPECT_TRUE(reload_shown(hud));
    world.clock().set_time_scale(1.0f);
    step_by(kFrame);
    EXPECT_FLOAT_EQ(reload_value(hud), 0.25f);
}

// A 1 s reload, then after one frame a 2 s one. Run side by side, the first would fill and
// then hide the bar 4 frames after it began, in the middle of the second. Restarted, the bar
// follows the second alone: 0.125 at its call, +0.125 a frame, hidden 8 frames later.
TEST_F(HudTest, ANewReloadRestartsTheRunningOne) {
    HudBase& hud = unit_hud("player");
    step_by(kFrame);
    hud.ShowReload(1.0f);
    EXPECT_FLOAT_EQ(reload_value(hud), 0.25f);
    step_by(kFrame);
    hud.ShowReload(2.0f);
    EXPECT_FLOAT_EQ(reload_value(hud), 0.125f);
    step_by(kFrame, 3);
    EXPECT_TRUE(reload_shown(hud));
    EXPECT_FLOAT_EQ(reload_value(hud), 0.5f);
    step_by(kFrame, 4);
    EXPECT_TRUE(reload_shown(hud));
    EXPECT_FLOAT_EQ(reload_value(hud), 1.0f);
    step_by(kFrame);
    EXPECT_FALSE(reload_shown(hud));
}

TEST_F(HudTest, AHudWithoutItsReloadChildrenIgnoresReloads) {
    game->m_HUD_item->find_child("reload")->set_name("elsewhere");
    HudBase& hud = unit_hud();
    EXPECT_FALSE(hud.m_reload_slider);
    EXPECT_FALSE(hud.m_reload_label);
    hud.ShowReload(1.0f);
    step_by(kFrame, 6);
    EXPECT_FALSE(hud.object().find_child("elsewhere")->active_self());
}

struct TextCase {
    const char* form;
    engine::Color colour;
    float seconds;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.form;
}

class HudTextTest : public HudTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(HudTextTest, NumbersFloatOverTheHudInTheirColourForTheirTime) {
    HudBase& hud = unit_hud();
    const TextCase& c = GetParam();
    const std::string form = c.form;
    if (form == "red") {
        hud.ShowHudText(15, c.seconds);
    } else if (form == "colour") {
        hud.ShowHudText(15, c.colour, c.seconds);
    } else {
        hud.ShowHudText(15, c.colour);
    }
    engine::SceneObject* text = hud.object().find_child("FloatingText");
    ASSERT_NE(text, nullptr);
    const auto& label = *text->get_component<engine::UiLabel>();
    EXPECT_EQ(label.text(), "15");
    EXPECT_FLOAT_EQ(label.color().r, c.colour.r);
    EXPECT_FLOAT_EQ(label.color().g, c.colour.g);
    EXPECT_FLOAT_EQ(label.color().b, c.colour.b);
    const int half = static_cast<int>(c.seconds / kFrame) / 2;
    step_by(kFrame, half);
    EXPECT_EQ(hud.m_hud_text->shown_count(), 1u);
    step_by(kFrame, half + 1);
    EXPECT_EQ(hud.m_hud_text->shown_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, HudTextTest,
                         ::testing::Values(TextCase{"red", {1.0f, 0.0f, 0.0f, 1.0f}, 2.0f},
                                           TextCase{"colour", {0.0f, 1.0f, 0.0f, 1.0f}, 3.0f},
                                           TextCase{"one second", {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f}),
                         [](const auto& case_info) {
                             return testing::case_name(case_info.param.form);
                         });

class HudFortTest : public HudTest {
protected:
    HUDFort& fort_hud() { return *game->AddUnitHUD("fort")->get_component<HUDFort>(); }
    bool shown(const HUDFort& hud, const char* child) const {
        return hud.object().find_child(child)->active_self();
    }
};

TEST_F(HudFortTest, ItsButtonsStartHiddenWheneverItIsEnabled) {
    game->m_HUD_item->create_child("edit");
    game->m_HUD_item->create_child("destroy");
    HUDFort& hud = fort_hud();
    EXPECT_FALSE(shown(hud, "edit"));
    EXPECT_FALSE(shown(hud, "destroy"));
    hud.OpenEditUI();
    hud.object().set_active(false);
    hud.object().set_active(true);
    EXPECT_FALSE(shown(hud, "edit"));
}

TEST_F(HudFortTest, EachButtonOperationShowsItsButtonsAndABarChangeHidesThem) {
    game->m_HUD_item->create_child("edit");
    game->m_HUD_item->create_child("destroy");
    game->m_HUD_item->create_child("info");
    HUDFort& hud = fort_hud();
    hud.OpenEditUI();
    EXPECT_TRUE(shown(hud, "edit"));
    EXPECT_FALSE(shown(hud, "destroy"));
    hud.OpenDestroyUI();
    EXPECT_FALSE(shown(hud, "edit"));
    EXPECT_TRUE(shown(hud, "destroy"));
    hud.UpdateHPSliderAndText(200, 50);
    EXPECT_FLOAT_EQ(hp_value(hud), 0.25f);
    EXPECT_FALSE(shown(hud, "destroy"));
    hud.OpenEditUI();
    hud.HideUI();
    EXPECT_FALSE(shown(hud, "edit"));
    hud.HideSliderUI();
    EXPECT_FALSE(shown(hud, "Sprite"));
    EXPECT_FALSE(shown(hud, "info"));
    EXPECT_FALSE(shown(hud, "edit"));
}

TEST_F(HudFortTest, TheFortHudTemplateAlwaysGetsTheFortHud) {
    engine::SceneObject* hud = game->AddFortHUD("turret");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->name(), "turret");
    ASSERT_NE(hud->get_component<HUDFort>(), nullptr);
    EXPECT_NE(hud->find_child("info"), nullptr);
    EXPECT_FALSE(hud->find_child("edit")->active_self());
}

}  // namespace
}  // namespace bulwark
