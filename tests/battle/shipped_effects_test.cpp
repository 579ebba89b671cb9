#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/effects/effect_motion.h"
#include "battle/effects/timed_effects.h"
#include "battle/units/unit_ex.h"
#include "battle/weapons/grenade.h"
#include "content/battle/timed_expiry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "tests/battle/shipped_level.h"

namespace bulwark {
namespace {

using engine::Vec3;

class ShippedEffectsTest : public testing::ShippedLevelTest {
protected:
    std::vector<engine::SceneObject*> named(engine::SceneObject& root, const std::string& name) {
        std::vector<engine::SceneObject*> found;
        for (engine::Transform* child : root.transform().children()) {
            if (child->object().name() == name && !child->object().is_destroying()) {
                found.push_back(&child->object());
            }
        }
        return found;
    }
};

// A healed character shows the heal effect: its motes fly in to the chest and are gone on
// arrival, the ring under its feet hides itself, and the sparks drift at their slow pace.
TEST_F(ShippedEffectsTest, TheHealsMotesFlyIntoTheCharactersChestAndItsRingHidesItself) {
    load_level();
    engine::SceneObject& player = *game->m_player;
    player.get_component<unit_ex>()->AddHp();
    step();
    engine::SceneObject* heal = player.find_child("WarpGreen(Clone)");
    ASSERT_NE(heal, nullptr);
    const Vec3 chest = heal->find_child("heart")->transform().position();
    std::vector<engine::SceneObject*> motes = named(*heal, "mote");
    ASSERT_EQ(motes.size(), 6u);
    const float start = (motes[0]->transform().position() - chest).magnitude();
    step(6);
    const float later = (motes[0]->transform().position() - chest).magnitude();
    EXPECT_NEAR(start - later, 5.0f * 6.0f * frame_time, 0.02f);
    EXPECT_NEAR(
        heal->find_child("sparks")->get_component<engine::ParticleSystem>()->simulation_speed, 0.6f,
        1e-6f);
    EXPECT_TRUE(heal->find_child("ring")->active_self());

    step(17);
    EXPECT_TRUE(named(*heal, "mote").empty());
    EXPECT_FALSE(heal->find_child("ring")->active_self());
}

// The grenade's and the mine's blast flashes white towards the camera and hides the flash
// while the fire still burns; its bang follows a tenth of a second after it appears.
TEST_F(ShippedEffectsTest, TheBlastFacesItsFlashToTheCameraHidesItAndBangsATenthLater) {
    load_level();
    engine::SceneObject* blast = world.templates().get("effect/zombie_blast");
    ASSERT_NE(blast, nullptr);
    engine::SceneObject& grenade_template = *world.templates().get("item/grenade");
    EXPECT_EQ(grenade_template.get_component<grenade>()->m_explosion.get(), blast);

    engine::SceneObject& copy = world.instantiate(*blast);
    copy.transform().set_position(Vec3(2.0f, 0.0f, 6.0f));
    step();
    engine::SceneObject* flash = copy.find_child("flash");
    ASSERT_NE(flash, nullptr);
    const engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    const Vec3 towards =
        (camera->transform().position() - flash->transform().position()).normalized();
    EXPECT_GT(Vec3::dot(flash->transform().forward(), towards), 0.999f);
    EXPECT_EQ(playing("sound/explosion"), 0);

    step(6);
    EXPECT_EQ(playing("sound/explosion"), 1);
    step(3);
    EXPECT_FALSE(flash->active_self());
    EXPECT_TRUE(copy.active_self());
}

// The pooled explosion of the air strike and the line's fall bangs again each time the pool
// hands it out.
TEST_F(ShippedEffectsTest, ThePooledExplosionBangsEachTimeItIsShown) {
    engine::SceneObject& pool = world.create_object("pool");
    engine::SceneObject& explosion = pool.create_child("Explosion");
    explosion.set_active(false);
    content::build_explosion(explosion);
    for (int shown = 1; shown <= 2; ++shown) {
        explosion.set_active(true);
        step(2);
        EXPECT_EQ(playing("sound/explosion"), shown - 1) << shown;
        step(6);
        EXPECT_EQ(playing("sound/explosion"), shown) << shown;
        explosion.set_active(false);
    }
}

// The trip mine's beam runs from post to post, and keeps doing so once the mine is turned
// and moved on the field.
TEST_F(ShippedEffectsTest, TheTripMinesBeamSpansItsPostsWhereverTheMineStands) {
    engine::SceneObject* prototype = world.templates().get("item/FortTiaolei");
    ASSERT_NE(prototype, nullptr);
    engine::SceneObject& mine = world.instantiate(*prototype);
    for (const auto& [at, turn] :
         {std::pair{Vec3(0.0f, 0.0f, 0.0f), 0.0f}, std::pair{Vec3(3.0f, 0.0f, -5.0f), 90.0f}}) {
        mine.transform().set_position(at);
        mine.transform().set_euler_angles(Vec3(0.0f, turn, 0.0f));
        step();
        const Vec3 left = mine.find_child("beam_left")->transform().position();
        const Vec3 right = mine.find_child("beam_right")->transform().position();
        engine::SceneObject* beam = mine.find_child("beam");
        ASSERT_NE(beam, nullptr);
        EXPECT_LT((beam->transform().position() - left).magnitude(), 1e-4f) << turn;
        const Vec3 far_end = beam->transform().transform_point(Vec3(0.0f, 0.0f, 1.0f));
        EXPECT_LT((far_end - right).magnitude(), 1e-3f) << turn;
    }
}

}  // namespace
}  // namespace bulwark
