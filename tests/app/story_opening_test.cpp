// The story scene opens from black: no frame shows the yard lit before the fade starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_host.h"
#include "content/start_scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "screens/story/mask.h"

namespace bulwark::app {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(StoryOpening, TheYardStartsBlackAndTheOpeningFadesItIn) {
    GameHost::Config config;
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    config.assets_root = std::filesystem::path(source ? source : ".") / "content/assets";
    GameHost host(config);
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(host.world().load_scene("story_gate"));
    content::remove_main_menu(host.world());
    const engine::SceneObject* black = host.world().find_path("Main Camera/mask/black");
    ASSERT_NE(black, nullptr);
    const auto strength = [black] {
        return black->active_in_hierarchy() ? black->get_component<engine::MeshRenderer>()
                                                  ->material()
                                                  .get_color(mask::kTint)
                                                  .a
                                            : 0.0f;
    };
    // Before the first frame is drawn, and through the frames until the fade has begun.
    EXPECT_GE(strength(), 1.0f);
    for (int frame = 0; frame < 3; ++frame) {
        host.world().step(kDt);
        EXPECT_GT(strength(), 0.95f) << "frame " << frame;
    }
    // The opening's fade from black lasts 2 s.
    for (int frame = 0; frame < 150; ++frame) {
        host.world().step(kDt);
    }
    EXPECT_FALSE(black->active_in_hierarchy());
}

}  // namespace
}  // namespace bulwark::app
