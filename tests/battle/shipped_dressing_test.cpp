#include <gtest/gtest.h>

#include <string>

#include "battle/dressing/water_waves.h"
#include "content/battle/dressing_content.h"
#include "core/message.h"
#include "core/message_center.h"
#include "engine/physics/cloth.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "tests/battle/shipped_level.h"

namespace bulwark {
namespace {

using engine::Vec3;

class ShippedDressingTest : public testing::ShippedLevelTest {
protected:
    // The level scene as the level's script loads it.
    void load_level_of(const std::string& script) {
        game->m_now_level_director = script;
        load_level();
    }
    std::size_t rings(const char* spray) {
        std::size_t n = 0;
        for (auto* system : world.find(spray)->get_components_in_children<engine::ParticleSystem>(
                 engine::IncludeInactive::yes)) {
            n += system->get_particles().size();
        }
        return n;
    }
};

TEST_F(ShippedDressingTest, AStreamCrossesTheFieldOfSomeLevelsOnly) {
    const struct {
        const char* script;
        bool stream;
    } cases[] = {{"level1,start", false},
                 {"level2,start", true},
                 {"level5,start", true},
                 {"level12,start", false},
                 {"Guide,start", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(content::level_has_stream(c.script), c.stream) << c.script;
    }
}

// On a level with a stream its ripples move on a frame every 0.15 s, and a character wading
// through it leaves rings: one every 1.5 s standing, and more often walking.
TEST_F(ShippedDressingTest, TheStreamsRipplesMoveAndAWadingCharacterLeavesRings) {
    load_level_of("level2,start");
    engine::SceneObject* stream = world.find_path("terrain/stream");
    ASSERT_NE(stream, nullptr);
    auto& surface = stream->get_component<engine::MeshRenderer>()->material();
    const std::string first = surface.main_texture()->name;
    step(10);
    const std::string next = surface.main_texture()->name;
    EXPECT_NE(next, first);
    EXPECT_EQ(next.rfind("texture/water_", 0), 0u);

    engine::SceneObject& player = *game->m_player;
    player.transform().set_position(Vec3(0.0f, 0.5f, 12.0f));
    step(2);
    const std::size_t standing = rings("scene_StandSpray");
    step(100);
    EXPECT_GT(rings("scene_StandSpray"), standing);
    EXPECT_EQ(rings("scene_MoveSpray"), 0u);
    for (int i = 0; i < 30; ++i) {
        player.transform().set_position(player.transform().position() + Vec3(0.05f, 0.0f, 0.0f));
        step();
    }
    EXPECT_GE(rings("scene_MoveSpray"), 2u);
}

// On a dry level the rings find no sprays and stop for good.
TEST_F(ShippedDressingTest, OnADryFieldTheWadersRingsStopForGood) {
    load_level_of("level1,start");
    EXPECT_EQ(world.find_path("terrain/stream"), nullptr);
    step();
    EXPECT_FALSE(game->m_player->get_component<WaterWaveSystem>()->RayStart);
}

// The long-haired survivor, the archer, wears a braid of cloth in place of its solid tail;
// the braid hangs from the back of its head once it stands on the field.
TEST_F(ShippedDressingTest, TheArchersBraidOfClothHangsFromTheBackOfItsHead) {
    engine::SceneObject* prototype = world.templates().get("item/SurvuvingBow");
    ASSERT_NE(prototype, nullptr);
    engine::SceneObject& archer = world.instantiate(*prototype);
    archer.transform().set_position(Vec3(2.0f, 0.0f, -4.0f));
    step(30);
    engine::SceneObject* braid = archer.find_child("model/body/head/braid");
    ASSERT_NE(braid, nullptr);
    EXPECT_FALSE(archer.find_child("model/body/head/tail")->active_self());
    auto* cloth = braid->get_component<engine::Cloth>();
    ASSERT_TRUE(cloth->simulating());
    EXPECT_LT(cloth->node_positions().back().y, braid->transform().position().y - 0.3f);
}

}  // namespace
}  // namespace bulwark
