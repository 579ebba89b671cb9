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
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_label.h"
#include "screens/prompt_gui.h"
#include "screens/shop.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

std::filesystem::path content_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

class SmallPanelsTest : public testing::WorldTest {
protected:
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
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* object = world.find_path("UI Root (2D)/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string label(const std::string& path) {
        return at(path).get_component<engine::UiLabel>()->text();
    }
    void press(const std::string& path) { world.service<engine::UiEventSystem>().click(at(path)); }

    engine::Assets assets{content_assets()};
    std::unique_ptr<engine::Device> device;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
    sys* game = nullptr;
};

TEST_F(SmallPanelsTest, ThePromptToastShowsItsTextFromTheLanguageTable) {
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
    step(2);
    ASSERT_TRUE(at("shop").active_self());
    EXPECT_EQ(label("shop/frame/items/ad/gold/label"), "+500");
    EXPECT_EQ(label("shop/frame/gold/Label"), std::to_string(game->m_gold));
    press("shop/frame/close");
    EXPECT_FALSE(at("shop").active_self());
}

TEST_F(SmallPanelsTest, TheOneButtonBoxClosesOnItsButton) {
    game->single_box("Saved");
    EXPECT_EQ(label("single_box/Sprite/Label"), "Saved");
    press("single_box/Sprite/close");
    EXPECT_FALSE(at("single_box").active_self());
}

TEST_F(SmallPanelsTest, TheLivesPanelFollowsTheLivesManager) {
    cmessage_center::post(make_message("show_player_life"));
    step(2);
    ASSERT_TRUE(at("player_life").active_self());
    game->m_LivesManager->consume_life();
    EXPECT_EQ(label("player_life/frame/life/Label"), "4");
    EXPECT_EQ(label("player_life/frame/time"), "30:00");
    press("player_life/frame/add");
    step(2);
    EXPECT_EQ(label("player_life/frame/life/Label"), "5");
}

}  // namespace
}  // namespace bulwark
