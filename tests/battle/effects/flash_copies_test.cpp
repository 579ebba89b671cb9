#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/effects/fx_lifetime.h"
#include "battle/effects/muzzle_flash.h"
#include "content/battle/effect_content.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"

namespace bulwark::testing {
namespace {

using engine::SceneObject;

constexpr float kFrame = 1.0f / 60.0f;

// A gun with the shipped muzzle flash, in a world of its own seeded alike: the flash's blinks
// draw on the world's random numbers.
struct Gun {
    engine::World world{7};
    SceneObject* gun = nullptr;
    SceneObject* muzzle = nullptr;
    SceneObject* flash = nullptr;

    Gun() {
        gun = &world.create_object("gun");
        muzzle = &gun->create_child("muzzle");
        muzzle->transform().set_local_position({0.0f, 0.0f, 0.6f});
        flash = &content::add_muzzle_flash(*muzzle, true);
    }
    // The next random number: equal in two worlds that drew alike so far.
    float probe() { return world.random().value(); }
};

// A shot's flash as it was shown before the copies were pooled: a new copy under the muzzle,
// destroyed once the copy's time is up.
void show_new_copy(Gun& gun) {
    SceneObject& copy = gun.world.instantiate(*gun.flash, gun.muzzle);
    copy.transform().set_position(gun.flash->transform().position());
    copy.transform().set_rotation(gun.flash->transform().rotation());
    const float seconds = copy.get_component<MuzzleFlashAnimateEx>()->m_copy_seconds;
    copy.add_component<FX_LifeTime>().LifeTime = seconds;
    copy.set_active(true);
}

// Shots close together (the copies overlap), far apart (a copy put away is shown again) and
// in the frame before the gun is hidden for a while, as a weapon change hides it (a hidden gun
// does not fire); at frame times where a blink falls due in the frame a copy's time runs out
// and where none does.
void expect_blinks_of_new_copies(float frame_time) {
    const std::set<int> shots = {0, 3, 6, 30, 31, 60, 100, 150, 152};
    Gun fresh;
    Gun pooled;
    flash_copies copies;
    std::set<SceneObject*> shown;
    for (int frame = 0; frame < 200; ++frame) {
        if (shots.count(frame)) {
            show_new_copy(fresh);
            shown.insert(copies.show(pooled.world, pooled.flash, pooled.muzzle));
        }
        const bool hidden = frame >= 101 && frame < 120;
        fresh.gun->set_active(!hidden);
        pooled.gun->set_active(!hidden);
        fresh.world.step(frame_time);
        pooled.world.step(frame_time);
        ASSERT_EQ(fresh.probe(), pooled.probe()) << "frame " << frame;
    }
    EXPECT_LE(shown.size(), 4u) << "the copies put away were not shown again";
}

TEST(FlashCopies, APooledFlashBlinksInTheFramesAndDrawsTheNumbersOfANewCopy) {
    for (const float frame_time : {1.0f / 60.0f, 0.04f, 1.0f / 30.0f}) {
        SCOPED_TRACE(frame_time);
        expect_blinks_of_new_copies(frame_time);
    }
}

// A copy shown again looks as a new copy does: under the muzzle, at the flash's pose, with the
// light and the variants as on the flash.
TEST(FlashCopies, ACopyShownAgainStandsAtTheMuzzleAsTheFlashIs) {
    Gun pooled;
    flash_copies copies;
    SceneObject* first = copies.show(pooled.world, pooled.flash, pooled.muzzle);
    for (int frame = 0; frame < 30; ++frame) {
        pooled.world.step(kFrame);
    }
    EXPECT_FALSE(first->active_self());
    pooled.gun->transform().set_position({3.0f, 0.0f, -2.0f});
    SceneObject* again = copies.show(pooled.world, pooled.flash, pooled.muzzle);
    ASSERT_EQ(again, first);
    EXPECT_TRUE(again->active_in_hierarchy());
    EXPECT_EQ(again->parent(), pooled.muzzle);
    EXPECT_NEAR((again->transform().position() - pooled.flash->transform().position()).magnitude(),
                0.0f, 1e-5f);
    const auto& blink = *again->get_component<MuzzleFlashAnimateEx>();
    const auto& original = *pooled.flash->get_component<MuzzleFlashAnimateEx>();
    EXPECT_EQ(blink.m_light->active_self(), original.m_light->active_self());
    for (std::size_t i = 0; i < blink.m_bullet.size(); ++i) {
        EXPECT_EQ(blink.m_bullet[i]->active_self(), original.m_bullet[i]->active_self()) << i;
    }
    EXPECT_EQ(again->get_component<engine::Light>()->range,
              pooled.flash->get_component<engine::Light>()->range);
}

}  // namespace
}  // namespace bulwark::testing
