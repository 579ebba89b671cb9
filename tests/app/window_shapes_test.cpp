// The game's panels in the window shapes it shows whole, from 16:9 to 4:3 (a 900x700 window
// shows a 900x675 picture): a modal panel's backdrop and the main menu's background cover the
// whole screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"
#include "tests/support/headless_run.h"

namespace bulwark::app {
namespace {

// Runs the whole game without a window at several screen sizes and compares where the UI lands
// with what the screen shows. The fixture sizes the screen, then SetUp starts the host and lets it
// settle; tests drive it by posting messages and stepping frames of a sixtieth of a second.
// Positions meet in screen pixels: UI objects go through the root's layout space, field objects
// through the main camera. The lesson test replays a recorded scenario instead of posting, and
// keeps its own clock for it.
constexpr float kDt = 1.0f / 60.0f;

struct Shape {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shape;
// failures then show 900x675 instead of raw bytes.
void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class WindowShapes : public ::testing::TestWithParam<Shape> {
protected:
    // config() runs while host is being constructed, so it is static and reads no member. The size
    // is set on both the device and the render screen, and before SetUp calls start().
    WindowShapes() : host(config()) {
        host.device().set_screen_size(GetParam().width, GetParam().height);
        host.render().screen().width = GetParam().width;
        host.render().screen().height = GetParam().height;
    }

    // The fixed local time keeps runs independent of the machine's clock. Without
    // BULWARK_SOURCE_DIR the assets are looked up from the working directory.
    static GameHost::Config config() {
        GameHost::Config c;
        const char* source = std::getenv("BULWARK_SOURCE_DIR");
        c.assets_root = std::filesystem::path(source ? source : ".") / "content/assets";
        c.local_time_ms = parse_local_time("2026-01-01T12:00:00");
        return c;
    }

    void SetUp() override {
        ASSERT_TRUE(host.start());
        run(0.5f);
    }
    // Steps whole frames until the time is reached, so 0.5 s is about 30 frames. It leaves played
    // alone, which counts scenario time only.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            host.input().begin_frame();
            host.world().step(kDt);
        }
    }
    void post(const std::string& type, std::vector<std::string> strings = {}) {
        ScenarioPayload payload;
        payload.strings = std::move(strings);
        host.post(type, payload);
    }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* object = host.world().find_path("UI Root (2D)/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    const engine::UiRoot& root() {
        return *host.world().find_path("UI Root (2D)")->get_component<engine::UiRoot>();
    }
    // The screen point of an object's origin.
    engine::Vec2 on_screen(engine::SceneObject& object) {
        // World position to the root's local space, which is the layout space; z is dropped before
        // the conversion to pixels.
        const engine::Vec3 local =
            root().transform().inverse_transform_point(object.transform().position());
        return root().layout_to_screen({local.x, local.y});
    }
    // The panel itself counts as under it. A null object gives false, so a press that hits nothing
    // fails the test too.
    static bool under(const engine::SceneObject* object, const engine::SceneObject& panel) {
        for (; object; object = object->parent()) {
            if (object == &panel) {
                return true;
            }
        }
        return false;
    }

    GameHost host;
    // Seconds of the scenario already played; successive play_to calls continue from here.
    double played = 0.0;
};

// The HUD's page buttons and pause button sit at the screen's edges, beyond a 720-unit-high
// backdrop at 4:3.
TEST_P(WindowShapes, ThePausePanelTakesAPressOnTheHudButtonsUnderIt) {
    post("start_game", {"level1,start", "1"});
    post("play_director", {"level1,start"});
    run(2.0f);
    post("game_pause");
    run(0.2f);
    engine::SceneObject& pause = at("game_pause");
    ASSERT_TRUE(pause.active_in_hierarchy());
    const auto* events = host.world().find_service<engine::UiEventSystem>();
    for (const char* button :
         {"bottom_right/OpenFort", "bottom_right/OpenWeapoom", "top_right/pause"}) {
        engine::SceneObject& hud_button = at(std::string("battle_ui/") + button);
        ASSERT_TRUE(hud_button.active_in_hierarchy()) << button;
        EXPECT_TRUE(under(events->hit_test(on_screen(hud_button)), pause)) << button;
    }
}

TEST_P(WindowShapes, TheMainMenusBackgroundCoversTheScreen) {
    const engine::UiWidget& background = *at("login/background").get_component<engine::UiWidget>();
    const engine::Vec2 visible = root().visible_size();
    EXPECT_GE(background.width(), visible.x);
    EXPECT_GE(background.height(), visible.y);
}

// The lesson's frames on the field are put where the main camera shows what they frame: the
// character's gun (a little above it) and the lit cell the fence goes to.
TEST_P(WindowShapes, TheLessonsFramesOnTheFieldSitOnWhatTheyFrame) {
    ScenarioParse lesson =
        load_scenario(testing::source_dir() / "tests" / "levels" / "guide_followed.scenario");
    ASSERT_FALSE(lesson.error);
    ScenarioPlayer player(std::move(lesson.actions), host);
    const auto play_to = [&](double until) {
        const double frame = static_cast<double>(kDt);
        // The player gets the time at the end of the coming frame, and acts before the world steps
        // through it. Playing to 5.0 and then to 34.3 runs only the remaining 29.3 s the second
        // time.
        for (; played < until; played += frame) {
            host.input().begin_frame();
            player.before_frame(played + frame);
            host.world().step(kDt);
        }
    };
    // Scenario time in seconds, the object framed by then, and how far above its origin the frame
    // sits, in layout units.
    const struct {
        double at;
        const char* target;
        float lift;
    } steps[] = {{5.0, "gun_base", 20.0f}, {34.3, "fort_plane(Clone)", 0.0f}};
    for (const auto& step : steps) {
        play_to(step.at);
        const engine::SceneObject* target = host.world().find(step.target);
        ASSERT_NE(target, nullptr) << step.target;
        const engine::Vec3 seen = engine::Camera::main(host.world())
                                      ->world_to_screen_point(target->transform().position());
        const engine::UiRect hole = at("Camera/layer3/GameGuideUI/Container/Mask/Mian")
                                        .get_component<engine::UiWidget>()
                                        ->rect_in(root().transform());
        const engine::Vec2 centre = root().layout_to_screen((hole.min + hole.max) * 0.5f);
        // The lift is scaled to pixels to match the camera's point: at a scale of 0.75, 20 units
        // become 15 pixels.
        const float lift = step.lift * root().scale();
        EXPECT_NEAR(centre.x, seen.x, 2.0f) << step.target;
        EXPECT_NEAR(centre.y, seen.y + lift, 2.0f) << step.target;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{1280, 720}, Shape{960, 720}, Shape{900, 675}),
                         [](const auto& case_info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // plain x, as in 1280x720.
                             return std::to_string(case_info.param.width) + "x" +
                                    std::to_string(case_info.param.height);
                         });

}  // namespace
}  // namespace bulwark::app
