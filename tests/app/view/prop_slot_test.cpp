// A prop bought in one level and the level won: the next level's prop slots, emptied for it,
// draw nothing.

#include <gtest/gtest.h>

#include <string>

#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "app/view/ui_draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"
#include "tests/support/headless_run.h"

namespace bulwark::view {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kSlots = "UI Root (2D)/battle_ui/MT/right_base";

// The walk starts at the object itself, so an object counts as being under itself.
bool under(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

TEST(PropSlots, AfterAWonLevelTheNextLevelsEmptiedSlotsDrawNothing) {
    app::GameHost::Config config;
    config.assets_root = testing::game_assets();
    // A fixed local time keeps the run independent of the machine's clock.
    config.local_time_ms = app::parse_local_time("2026-01-01T12:00:00");
    app::GameHost host(config);
    ASSERT_TRUE(host.start());
    app::ScenarioParse parsed = app::parse_scenario(
        "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
        "at 0.1 post play_director s:\"level1,start\"\n"
        "at 2.0 click \"UI Root (2D)/battle_ui/bottom_right/OpenWeapoom\"\n"
        "at 2.5 click \"UI Root (2D)/weapon_list/background/scroll/Grid/2/buy\"\n"
        "at 3.0 click \"UI Root (2D)/weapon_list/background/close\"\n"
        "at 3.5 post game_win\n"
        "at 5.0 click \"UI Root (2D)/GameEndUI/winning/main\"\n"
        "at 6.0 post start_game s:\"level2,start\" s:\"2\"\n"
        "at 6.0 post play_director s:\"level2,start\"\n",
        "test");
    ASSERT_FALSE(parsed.error) << parsed.error->str();
    app::ScenarioPlayer player(std::move(parsed.actions), host);
    // Looked up once and used in every frame, so the test relies on this object outliving the
    // change of level.
    const engine::SceneObject& slots = *host.world().find_path(kSlots);
    bool held = false;
    // Eight seconds at 60 frames a second: two seconds remain after the second level is started at
    // 6.0.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        // The new frame is opened before the player acts, and the world steps last, so an action
        // that has come due is handled in the same frame.
        host.input().begin_frame();
        // The time passed is that of the frame's end, so frame 359 stands for 6.0 seconds, when
        // the second level starts. The limit of 6 * 60 below therefore allows a picture up to that
        // frame and none after it.
        player.before_frame(static_cast<double>(frame + 1) * static_cast<double>(kDt));
        host.world().step(kDt);
        const auto* root = host.world().find_path("UI Root (2D)")->get_component<engine::UiRoot>();
        // The list is built afresh after each step, so it shows what this frame would draw.
        for (const UiDrawItem& item : ui_draw_list(*root)) {
            if (under(item.widget->object(), slots) && item.kind == UiItemKind::texture) {
                // Drawn while the grenade waits in its slot, and only then.
                held = true;
                EXPECT_LT(frame, 6 * 60) << "a slot's picture still drawn in the next level";
            }
        }
    }
    // Without this the test would also pass if the purchase had failed and no picture had ever
    // been drawn.
    EXPECT_TRUE(held) << "the grenade never showed in its slot";
    // The battle UI is still active, so the slots are blank because they are empty and not because
    // a parent is hidden.
    EXPECT_TRUE(host.world().find_path("UI Root (2D)/battle_ui")->active_in_hierarchy());
}

}  // namespace
}  // namespace bulwark::view
