// The tilting view behind the main menu.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/dressing/presentation.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "tests/screens/menus/menu_fixture.h"

namespace bulwark {
namespace {

using engine::Quat;
using engine::Vec3;

class MenuBackdropTest : public testing::MenuTest {
protected:
    engine::Transform& view() { return at("login/backdrop/mount/view").transform(); }
    void show_menu() {
        start();
        while (!shown("login")) {
            step();
        }
    }
};

// A device lying flat looks straight down on the field; the view draws only the backdrop's own
// layer, and only while the menu is shown.
TEST_F(MenuBackdropTest, LyingFlatTheViewLooksDownOnTheFieldAndDrawsOnlyWhileTheMenuShows) {
    show_menu();
    step(70);
    EXPECT_NEAR(view().forward().y, -1.0f, 1e-4f);
    auto* camera = view().object().get_component<engine::Camera>();
    EXPECT_EQ(engine::Camera::all_cameras(world).size(), 1u);
    EXPECT_EQ(camera->culling_mask, 1u << at("login/backdrop/ground").layer());
    at("login").set_active(false);
    EXPECT_TRUE(engine::Camera::all_cameras(world).empty());
}

// Held up and turned, the device turns the view with it; a tap on the menu's free space takes
// the heading back and keeps the tilt.
TEST_F(MenuBackdropTest, HeldUpTheViewFollowsTheDeviceAndATapTakesTheHeadingBack) {
    show_menu();
    step(70);
    // The attitude whose view looks 45 degrees down, turned 30 degrees off the mount's heading.
    input.set_gyro_attitude(Quat::euler(-90.0f, 0.0f, 0.0f) * Quat::euler(0.0f, 30.0f, 0.0f) *
                            Quat::euler(45.0f, 0.0f, 0.0f));
    step();
    const Vec3 turned = view().forward();
    EXPECT_NEAR(turned.y, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(std::abs(turned.x), std::sqrt(0.5f) * 0.5f, 1e-3f);

    press("login/background");
    step();
    const Vec3 back = view().forward();
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, -std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace bulwark
