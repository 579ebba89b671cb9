#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/joystick.h"
#include "content/battle/battle_content.h"
#include "content/start_scene.h"
#include "core/director.h"
#include "core/message.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"
#include "screens/game_guide_ui.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

std::filesystem::path content_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

struct ShapeCase {
    int width;
    int height;
};

constexpr const char* kOverlay = "Camera/layer3/GameGuideUI";
constexpr const char* kHole = "Camera/layer3/GameGuideUI/Container/Mask/Mian";
const char* const kHudButtons[] = {
    "battle_ui/bottom_right/OpenWeapoom",   "battle_ui/bottom_right/OpenFort",
    "battle_ui/bottom_right/OpenSurviving", "battle_ui/bottom_right/OpenPlayer",
    "battle_ui/bottom_right/grenade",       "battle_ui/bottom_right/landmine"};

// The start scene on the game's own assets in a window of the given shape, the battle HUD
// shown, and the lesson's steps played from the shipped tutorial script.
class GuideStepsTest : public testing::WorldTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        setenv("LANGUAGE", "en_US", 1);
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        device = std::make_unique<engine::Device>();
        world.provide<engine::Screen>(&screen);
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(device.get());
        world.provide<engine::PrefStore>(prefs.get());
        content::register_scenes(world);
        world.scenes().add(content::kLevelScene, [](engine::World&) {});
        ASSERT_TRUE(world.load_scene(content::kStartScene));
        step(2);
        game = sys::instance();
        ui = game->m_Orlo_root.get();
        cmessage_center::post(make_message("show_battle_ui"));
        step(2);
    }

    // Plays one step of the tutorial script until it holds for the player (a step held
    // before is let go first).
    void play_step(const char* script) {
        game->ContinueDirector();
        director::GetInstance()->play_director(std::string("Guide,") + script);
        step(20);
    }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* found = ui->find_child(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The object's rectangle in screen pixels.
    engine::UiRect on_screen(const std::string& path) {
        const engine::UiRect layout =
            at(path).get_component<engine::UiWidget>()->rect_in(ui->transform());
        const auto& root = *ui->get_component<engine::UiRoot>();
        return {root.layout_to_screen(layout.min), root.layout_to_screen(layout.max)};
    }
    bool inside_screen(const engine::UiRect& r) const {
        return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= static_cast<float>(screen.width) &&
               r.max.y <= static_cast<float>(screen.height);
    }
    static bool covers(const engine::UiRect& outer, const engine::UiRect& inner) {
        return outer.contains(inner.min) && outer.contains(inner.max);
    }
    static bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    engine::Vec2 centre(const std::string& path) {
        const engine::UiRect r = on_screen(path);
        return (r.min + r.max) * 0.5f;
    }
    engine::SceneObject* first_hit(engine::Vec2 pixel) {
        const auto hits = world.service<engine::UiEventSystem>().ui_hits(pixel);
        return hits.empty() ? nullptr : &hits.front()->object();
    }

    engine::Screen screen;
    engine::Assets assets{content_assets()};
    std::unique_ptr<engine::Device> device;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
    sys* game = nullptr;
    engine::SceneObject* ui = nullptr;
};

// The steps that point at a HUD button: its lit frame holds the whole button and stays on the
// screen, as do the hand and the text with its go-on line, and the go-on line covers none of
// the HUD's buttons.
TEST_P(GuideStepsTest, EveryFrameOnAButtonHoldsItAndTheHandAndTextStayOnTheScreen) {
    for (const auto& [script, target] : {std::pair{"fort", "battle_ui/bottom_right/OpenFort"},
                                         std::pair{"grenade", "battle_ui/bottom_right/grenade"}}) {
        play_step(script);
        const engine::UiRect hole = on_screen(kHole);
        EXPECT_TRUE(covers(hole, on_screen(target))) << script;
        EXPECT_TRUE(inside_screen(hole)) << script;
        for (const char* part : {"Hand/Hand/finger", "Hand/Hand/palm", "Hand/Hand/cuff",
                                 "Text/back", GameGuideUI::kNextPath}) {
            EXPECT_TRUE(inside_screen(on_screen(std::string(kOverlay) + "/" + part)))
                << script << ": " << part;
        }
        const engine::UiRect next = on_screen(std::string(kOverlay) + "/" + GameGuideUI::kNextPath);
        for (const char* button : kHudButtons) {
            EXPECT_FALSE(overlap(next, on_screen(button))) << script << ": " << button;
        }
    }
}

// While the Defences step waits, a tap elsewhere on the HUD reaches no button, and the tap in
// the frame opens the defences' list as the button itself does.
TEST_P(GuideStepsTest, WhileAStepWaitsOnlyWhatItFramesAnswersAndTheTapPressesIt) {
    play_step("fort");
    EXPECT_EQ(first_hit(centre(kHole)), &at(kHole));
    for (const char* button : kHudButtons) {
        if (std::string(button) != "battle_ui/bottom_right/OpenFort") {
            EXPECT_NE(first_hit(centre(button)), &at(button)) << button;
        }
    }
    world.service<engine::UiEventSystem>().click(at(kHole));
    step(3);
    EXPECT_TRUE(at("weapon_list").active_self());
}

// The arsenal opened between two steps is closed by the next step that points at the HUD, and
// the HUD shown again, so that the frame is never drawn over a page.
TEST_P(GuideStepsTest, AStepOnTheHudClosesAPageOpenedBetweenSteps) {
    world.service<engine::UiEventSystem>().click(at("battle_ui/bottom_right/OpenWeapoom"));
    step(3);
    ASSERT_TRUE(at("weapon_list").active_self());
    ASSERT_FALSE(at("battle_ui").active_self());
    play_step("grenade");
    EXPECT_FALSE(at("weapon_list").active_self());
    EXPECT_TRUE(at("battle_ui").active_self());
}

// The step on the fence's price keeps in sight what it talks about: its text covers neither
// the fence's card nor the list's title.
TEST_P(GuideStepsTest, ThePriceStepsTextLeavesTheCardAndTheListsTitleInSight) {
    play_step("fort");
    world.service<engine::UiEventSystem>().click(at(kHole));
    step(20);
    ASSERT_TRUE(at("weapon_list").active_self());
    const engine::UiRect text = on_screen(std::string(kOverlay) + "/Text/back");
    for (const char* kept :
         {"weapon_list/background/scroll/Grid/6", "weapon_list/background/slogan/slogan"}) {
        EXPECT_FALSE(overlap(text, on_screen(kept))) << kept;
    }
}

// The gold step lights the stick's pad: a finger pressed in the frame holds the stick and
// lifting it lets the stick go, and a tap in the frame alone does not end the step.
TEST_P(GuideStepsTest, TheGoldStepsFrameHoldsTheStickAndATapDoesNotEndIt) {
    play_step("coins");
    EXPECT_TRUE(covers(on_screen(kHole), on_screen("battle_ui/joystick/MT")));
    EXPECT_TRUE(inside_screen(on_screen(kHole)));
    const auto& stick = *at("battle_ui/joystick").get_component<joystick>();
    auto& frame = *at(kHole).get_component<engine::UiEventBinding>();
    frame.on_pointer_press(true);
    EXPECT_TRUE(stick.m_mouse_down);
    frame.on_pointer_press(false);
    EXPECT_FALSE(stick.m_mouse_down);
    // Leaving the lesson with the finger down lets the stick go too.
    frame.on_pointer_press(true);
    game->m_GameGuideUI->HideGuideUI(true);
    EXPECT_FALSE(stick.m_mouse_down);
    world.service<engine::UiEventSystem>().click(at(kHole));
    step(30);
    EXPECT_TRUE(game->m_pause);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideStepsTest,
                         ::testing::Values(ShapeCase{1280, 720}, ShapeCase{960, 720}));

// The lit cell reads the same by day and at night: every part of its marker is drawn unlit,
// opaque and bright.
TEST_P(GuideStepsTest, TheLitCellsMarkerIsUnlitOpaqueAndBright) {
    engine::SceneObject* prototype = world.templates().get("item/fort_plane");
    ASSERT_NE(prototype, nullptr);
    engine::SceneObject& marker = world.instantiate(*prototype);
    const auto parts = marker.get_components_in_children<engine::MeshRenderer>();
    ASSERT_FALSE(parts.empty());
    for (const engine::MeshRenderer* part : parts) {
        const engine::Material& look = *part->shared_material();
        EXPECT_EQ(look.shader(), "unlit") << part->object().name();
        EXPECT_EQ(look.color().a, 1.0f) << part->object().name();
        EXPECT_GT(look.color().r + look.color().g, 1.6f) << part->object().name();
    }
}

}  // namespace
}  // namespace bulwark
