// A level left for the main menu, by each way a player leaves one: the menu shows its own view
// over the field the level was left on, and a lesson left half-way does not stay over it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_follow_target.h"
#include "tests/support/headless_run.h"

namespace bulwark::app {
namespace {

// Drives a GameHost inside the test process, stepping its world by hand in fixed frames, and
// inspects the scene after each way out of a level. Each test gets a fresh host from the same seed
// and clock. post() and click() both run some frames after acting, so the game has reacted by the
// time the next line looks at it. The checks then read the world directly: which objects are
// active, which cameras draw to the screen, and which bars follow the player.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBackdropView = "UI Root (2D)/login/backdrop/mount/view";
constexpr const char* kLesson = "UI Root (2D)/Camera/layer3/GameGuideUI";

class MenuReturn : public ::testing::Test {
protected:
    // config() is static because it is called while the host is still being built.
    MenuReturn() : host(config()) {}

    static GameHost::Config config() {
        GameHost::Config c;
        c.assets_root = testing::game_assets();
        c.seed = 3;
        c.local_time_ms = 1767268800000;
        return c;
    }
    void SetUp() override {
        ASSERT_TRUE(host.start());
        run(1.0f);
    }
    // Time here is game time counted in frames: 0.5 s is about 30 steps, however long they take to
    // compute. Input opens its frame before each step.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            host.input().begin_frame();
            host.world().step(kFrame);
        }
    }
    void post(const std::string& type, std::vector<std::string> strings = {}) {
        ScenarioPayload payload;
        payload.strings = std::move(strings);
        host.post(type, payload);
        run(0.3f);
    }
    void click(const std::string& path) {
        host.click("UI Root (2D)/" + path);
        run(0.5f);
    }
    // A path that leads to no object counts as not shown, so a check for false holds whether the
    // panel was hidden or removed.
    bool shown(const std::string& path) {
        const engine::SceneObject* object = host.world().find_path(path);
        return object && object->active_in_hierarchy();
    }
    // The cameras that draw onto the screen, in the order they draw.
    std::vector<const engine::Camera*> screen_cameras() {
        std::vector<const engine::Camera*> drawn;
        for (const engine::Camera* camera : engine::Camera::all_cameras(host.world())) {
            // A camera with a target texture draws into that texture, so it has no place in the
            // screen's order.
            if (!camera->target_texture) {
                drawn.push_back(camera);
            }
        }
        return drawn;
    }

    static bool character_bar(const engine::UiFollowTarget* bar) {
        // A bar may have no target, which has to be ruled out before its tag is read.
        return bar->target() && bar->target()->compare_tag("player");
    }

    GameHost host;
};

struct Leaving {
    const char* name;
    std::function<void()> leave;
};

TEST_F(MenuReturn, TheMenusViewIsDrawnOverTheFieldItWasLeftOn) {
    // The ways run one after another on the same host, so each later level starts from the menu
    // that the way before it returned to.
    const Leaving ways[] = {
        {"a win",
         [&] {
             post("game_win");
             click("GameEndUI/winning/main");
         }},
        {"the pause panel",
         [&] {
             post("game_pause");
             click("game_pause/main");
         }},
        {"a defeat after a revive",
         [&] {
             post("add_live");
             post("game_over");
             click("game_over/agen/ads");
             // Gives the ad and the revive time to pass before the second defeat, whose page has
             // the button back to the menu.
             run(4.0f);
             post("game_over");
             click("game_over/fail/main");
         }},
    };
    for (const Leaving& way : ways) {
        post("start_game", {"level1,start", "1"});
        post("play_director", {"level1,start"});
        run(3.0f);
        way.leave();
        ASSERT_TRUE(shown("UI Root (2D)/login")) << way.name;
        const std::vector<const engine::Camera*> drawn = screen_cameras();
        // With a single camera the check of the last one drawn would say nothing about the field
        // below it.
        ASSERT_GE(drawn.size(), 2u) << way.name << ": the battle's camera runs on under the menu";
        // Compares addresses, so a view that is missing from the scene fails here too.
        EXPECT_TRUE(&drawn.back()->object() == host.world().find_path(kBackdropView))
            << way.name << ": drawn last is " << drawn.back()->object().name();
        EXPECT_EQ(drawn.back()->clear_mode, engine::ClearMode::color) << way.name;
        for (const engine::UiFollowTarget* bar :
             host.world().find_components<engine::UiFollowTarget>(engine::IncludeInactive::no)) {
            EXPECT_FALSE(character_bar(bar)) << way.name << ": the character's bar over the menu";
        }
    }
    // Playing once more shows that leaving only put the bar away. The count must be exactly one:
    // zero means it never came back, two that an old one stayed beside the new.
    post("start_game", {"level1,start", "1"});
    post("play_director", {"level1,start"});
    run(1.0f);
    int bars = 0;
    for (const engine::UiFollowTarget* bar :
         host.world().find_components<engine::UiFollowTarget>(engine::IncludeInactive::no)) {
        bars += character_bar(bar) ? 1 : 0;
    }
    EXPECT_EQ(bars, 1) << "the next level shows the character's bar again";
}

TEST_F(MenuReturn, ALessonLeftHalfWayGoesWithItsLevel) {
    click("login/start");
    click("login/Level_Select/background/Grid/Guide");
    run(2.0f);
    // The lesson must be up before leaving, or its absence afterwards would pass without testing
    // anything.
    ASSERT_TRUE(shown(kLesson)) << "the lesson's first step waits";
    post("game_pause");
    click("game_pause/main");
    EXPECT_FALSE(shown(kLesson));
    click("login/start");
    EXPECT_TRUE(shown("UI Root (2D)/login/Level_Select")) << "the menu answers again";

    // The level selection is still open from the click above, so the lesson can be chosen again
    // directly.
    click("login/Level_Select/background/Grid/Guide");
    run(2.0f);
    EXPECT_TRUE(shown(kLesson)) << "the lesson starts over";
}

}  // namespace
}  // namespace bulwark::app
