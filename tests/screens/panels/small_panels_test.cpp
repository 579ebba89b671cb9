// The small panels as the start scene builds them, pressed through the UI event system.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/start_scene.h"
#include "core/message.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "engine/services/lives.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "screens/ad_time.h"
#include "screens/button_lock.h"
#include "screens/prompt_gui.h"
#include "screens/shop.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

// Without the variable the path is relative to the working directory, so the tests must then be
// started from the source root. The null check is needed because a path cannot be built from a
// null pointer.
std::filesystem::path content_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

class SmallPanelsTest : public testing::WorldTest {
protected:
    // The language is set before the device is made, since the tests compare English texts, and
    // the services are provided before the scene that uses them is loaded. A failed load ends
    // SetUp and gtest skips the test body, so no test runs with `game` still null.
    void SetUp() override {
        setenv("LANGUAGE", "en_US", 1);
        device = std::make_unique<engine::Device>();
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(device.get());
        world.provide<engine::PrefStore>(prefs.get());
        install_screen_prompt_calls(world);
        content::register_scenes(world);
        ASSERT_TRUE(world.load_scene(content::kStartScene));
        step();
        game = sys::instance();
    }
    // Takes paths below the UI root. ASSERT_NE cannot be used in a function that returns a value,
    // so EXPECT_NE names the missing path instead.
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* object = world.find_path("UI Root (2D)/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string label(const std::string& path) {
        return at(path).get_component<engine::UiLabel>()->text();
    }
    // Goes through the event system rather than calling a component's method, so the scene's own
    // link from button to panel is tested too.
    void press(const std::string& path) { world.service<engine::UiEventSystem>().click(at(path)); }

    engine::Assets assets{content_assets()};
    // Filled in SetUp and not here, because the language must be set first. The world gets only a
    // plain pointer; the fixture stays the owner.
    std::unique_ptr<engine::Device> device;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
    sys* game = nullptr;
};

TEST_F(SmallPanelsTest, ThePromptToastShowsItsTextFromTheLanguageTable) {
    // Without a toast the call below would only log, so this tells a scene that lacks one from a
    // wrong text.
    ASSERT_TRUE(game->m_promptGUI);
    game->ShowPromptGUI(29);
    EXPECT_TRUE(at("prompt").active_self());
    EXPECT_EQ(label("prompt/Sprite/Label"), "The ad failed");
}

// The defeat panel's way into the shop: the confirm box keeps "shop" for its OK.
TEST_F(SmallPanelsTest, TheConfirmBoxsOkOpensTheShopAndItsCloseButtonClosesIt) {
    game->double_box("Not enough lives to play!\nDo you need to buy?", *make_message("shop"));
    step();
    EXPECT_EQ(label("double_box/Sprite/ok/Label"), "OK");
    press("double_box/Sprite/ok");
    EXPECT_FALSE(at("double_box").active_self());
    // The bus delivers "shop" in the first frame and the panel starts in the second, which fills
    // in its labels.
    step(2);
    ASSERT_TRUE(at("shop").active_self());
    EXPECT_EQ(label("shop/frame/items/ad/gold/label"), "+500");
    // Compared with the game state's own amount, so the test does not depend on how much gold a
    // new game starts with.
    EXPECT_EQ(label("shop/frame/gold/Label"), std::to_string(game->m_gold));
    press("shop/frame/close");
    EXPECT_FALSE(at("shop").active_self());
}

TEST_F(SmallPanelsTest, TheOneButtonBoxClosesOnItsButton) {
    // Showing and closing both take effect within the call, so no frame is stepped here.
    game->single_box("Saved");
    EXPECT_EQ(label("single_box/Sprite/Label"), "Saved");
    press("single_box/Sprite/close");
    EXPECT_FALSE(at("single_box").active_self());
}

TEST_F(SmallPanelsTest, TheLivesPanelFollowsTheLivesManager) {
    cmessage_center::post(make_message("show_player_life"));
    step(2);
    ASSERT_TRUE(at("player_life").active_self());
    // One life spent from the full five leaves 4 and starts the 30-minute timer. The labels are
    // read without a step because the manager's notifications write them directly.
    game->m_LivesManager->consume_life();
    EXPECT_EQ(label("player_life/frame/life/Label"), "4");
    EXPECT_EQ(label("player_life/frame/time"), "30:00");
    // The button only posts a message, so the lives are filled after the bus has delivered it.
    press("player_life/frame/add");
    step(2);
    EXPECT_EQ(label("player_life/frame/life/Label"), "5");
}

// Each time the shop opens, its frame slides down 100 units into place and fades in over
// 0.6 s, to the same resting place every time.
TEST_F(SmallPanelsTest, TheShopsFrameSlidesDownAndFadesInEachTimeItOpens) {
    engine::SceneObject& frame = at("shop/frame");
    // Read before the first opening, while the frame is still in place. Both passes compare with
    // this value, so a slide that started from where the last one ended would show up as drift.
    const float rest = frame.transform().local_position().y;
    for (int opening = 0; opening < 2; ++opening) {
        cmessage_center::post(make_message("shop"));
        // The slide takes 36 frames at 60 a second. Two frames at an even speed would cover about
        // 5.6 of the 100 units, hence the bounds of 90 units and 0.1 alpha.
        step(2);
        ASSERT_TRUE(at("shop").active_self()) << opening;
        const auto* panel = frame.get_component<engine::UiPanel>();
        EXPECT_GT(frame.transform().local_position().y, rest + 90.0f) << opening;
        EXPECT_LT(panel->alpha(), 0.1f) << opening;
        // Frame 20 of 36, somewhere on the way; the bounds are wide so that they do not fix the
        // curve of the motion.
        step(18);
        EXPECT_GT(frame.transform().local_position().y, rest + 10.0f) << opening;
        EXPECT_LT(frame.transform().local_position().y, rest + 90.0f) << opening;
        // 44 frames in all, past the end of the slide, so place and alpha must be final.
        step(24);
        EXPECT_NEAR(frame.transform().local_position().y, rest, 1e-3f) << opening;
        EXPECT_NEAR(panel->alpha(), 1.0f, 1e-3f) << opening;
        press("shop/frame/close");
        step();
    }
}

// While the ad item cools down it shows its button greyed out, and the greyed button cannot
// be pressed.
TEST_F(SmallPanelsTest, TheCoolingAdItemShowsItsButtonGreyedOutAndUnpressable) {
    cmessage_center::post(make_message("shop"));
    step(2);
    // Starts the cooldown directly instead of pressing the button, so the test does not depend on
    // the ad or the payment.
    at("shop/frame/items/ad").get_component<ad_time>()->show_lock();
    step();
    // The greyed button is an object of its own that takes the place of "buy", which is hidden
    // meanwhile.
    engine::SceneObject& lock = at("shop/frame/items/ad/lock");
    ASSERT_TRUE(lock.active_self());
    EXPECT_FALSE(at("shop/frame/items/ad/buy").active_self());
    EXPECT_FLOAT_EQ(
        lock.get_component<engine::UiSprite>()->material_float(button_lock::kGreyParameter, -1.0f),
        1.0f);
    EXPECT_FALSE(lock.get_component<engine::UiCollider>()->enabled());
    // One frame of the hour has passed, and 3,599.98 s rounds down to 59:59.
    EXPECT_EQ(label("shop/frame/items/ad/lock/time"), "59:59");
}

// A list scrolled down is back at its top the next time its page opens.
TEST_F(SmallPanelsTest, TheUpgradeListIsBackAtItsTopWhenThePageOpensAgain) {
    cmessage_center::post(make_message("open_property"));
    step(2);
    ASSERT_TRUE(at("property").active_self());
    auto* view = at("property/background/scroll").get_component<engine::UiScrollView>();
    // A list that fitted its view could not scroll, and the final check would then pass without
    // any reset.
    ASSERT_GT(view->range(), 0.0f);
    view->set_scroll_value(1.0f);
    ASSERT_GT(view->offset(), 0.0f);
    // The page is hidden and the frames are run before it opens again, because the list goes back
    // to its start when it is enabled.
    cmessage_center::post(make_message("hide_property"));
    step(2);
    cmessage_center::post(make_message("open_property"));
    step(2);
    EXPECT_FLOAT_EQ(view->offset(), 0.0f);
}

}  // namespace
}  // namespace bulwark
