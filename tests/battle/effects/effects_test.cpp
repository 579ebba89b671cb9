/*
 * Checks the small effect components: those that end, hide or follow up an effect, those that move
 * or turn it, those that drive lights, and those that start a sound or set the particle speed. A
 * test builds a bare object, adds the component, fills in its public fields and advances the world
 * in frames of a chosen length, so the expected values follow from counting frames. Timed
 * behaviour is looked at shortly before its limit and again after it. Objects that should vanish
 * are watched through a Ref, since a plain pointer to them would dangle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "battle/effects/billboards.h"
#include "battle/effects/effect_lights.h"
#include "battle/effects/effect_motion.h"
#include "battle/effects/fx_lifetime.h"
#include "battle/effects/muzzle_flash.h"
#include "battle/effects/timed_effects.h"
#include "core/game_player.h"
#include "core/object_pool.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/silent_wav.h"

namespace bulwark::testing {
namespace {

using bulwark::testing::silent_wav;
using engine::Vec3;

constexpr float kTenth = 0.1f;

class EffectsTest : public BattleTest {
protected:
    EffectsTest() {
        assets_dir.write("sound/boom.wav", silent_wav(2000));
        m_audio.attach(world);
        // game_player is one shared instance, so the sound setting is made anew for each test and
        // does not depend on what an earlier one left behind.
        game_player::_instance().set_sound(1);
    }
    // Empties the world while m_audio still exists: members are destroyed after this body, and the
    // base class that holds the world only after them.
    ~EffectsTest() override { world.clear(); }

    engine::SceneObject& effect(const char* name = "effect",
                                engine::SceneObject* parent = nullptr) {
        return world.create_object(name, parent);
    }
    // Sounds started on the game state (each a temporary source living past the test).
    int sounds() const {
        return static_cast<int>(game->object().get_components<engine::AudioSource>().size());
    }
    // A frame of no time: what was just made starts and its first timed calls are due.
    void start() { step_by(0.0f); }
    static bool alive(const engine::Ref<engine::SceneObject>& object) {
        return static_cast<bool>(object);
    }

private:
    // Initialised after the base class, whose world provides the Assets service, and before the
    // constructor body attaches it to that world.
    engine::AudioSystem m_audio{world.service<engine::Assets>()};
};

// ---- lifetimes -----------------------------------------------------------------------------

TEST_F(EffectsTest, LifetimeUnderAPooledParentReturnsToThePoolAndCanBeTakenAgain) {
    engine::SceneObject& holder = world.create_object("Explosion_pool");
    auto& pool = holder.add_component<ObjectPool>();
    engine::SceneObject& prefab = effect("blast");
    prefab.add_component<FX_LifeTime>();
    prefab.set_active(false);
    pool.SetPoolObj(&prefab);
    engine::SceneObject* blast = pool.GetObject();
    ASSERT_NE(blast, nullptr);
    blast->set_active(true);
    // 29 frames make 2.9 s, short of the 3 s life, and two more make 3.1 s, so rounding in the sum
    // of 0.1 s steps cannot decide the outcome.
    step_by(kTenth, 29);
    EXPECT_TRUE(blast->active_self());
    step_by(kTenth, 2);
    EXPECT_FALSE(blast->active_self());
    // One instance, handed out a second time below: the effect was hidden and not destroyed, which
    // is also why the plain pointer can still be read.
    ASSERT_EQ(pool.instances.size(), 1u);
    EXPECT_EQ(pool.GetObject(), blast);
}

TEST_F(EffectsTest, LifetimeWithoutAPoolDestroysTheEffectAfterThreeSeconds) {
    engine::SceneObject& blast = effect();
    blast.add_component<FX_LifeTime>();
    engine::Ref<engine::SceneObject> ref(&blast);
    step_by(kTenth, 29);
    EXPECT_TRUE(alive(ref));
    step_by(kTenth, 2);
    EXPECT_FALSE(alive(ref));
}

TEST_F(EffectsTest, SpawnAfterDeadPutsTheFollowUpWhereTheEffectEnded) {
    engine::SceneObject& smoke = effect("smoke");
    smoke.set_active(false);
    engine::SceneObject& blast = effect();
    auto& life = blast.add_component<FX_LifeTime>();
    life.LifeTime = 0.5f;
    life.SpawnAfterDead = &smoke;
    engine::Ref<engine::SceneObject> ref(&blast);
    for (int frame = 0; frame < 4; ++frame) {
        // The effect moves while it lives, so a follow-up placed where it was made or at an
        // earlier stop would be noticed.
        blast.transform().set_position(Vec3(static_cast<float>(frame), 0.0f, 2.0f));
        step_by(kTenth);
    }
    blast.transform().set_position(Vec3(7.0f, 1.0f, 2.0f));
    step_by(kTenth, 3);
    EXPECT_FALSE(alive(ref));
    int copies = 0;
    // The follow-up is looked for among the roots, so it must have no parent; the template has the
    // same name and is left out.
    for (engine::SceneObject* object : world.roots()) {
        if (object->name().starts_with("smoke") && object != &smoke) {
            ++copies;
            EXPECT_EQ(object->transform().position(), Vec3(7.0f, 1.0f, 2.0f));
        }
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(EffectsTest, HideTimeHidesAfterItsTimeAndZeroNeverHides) {
    engine::SceneObject& timed = effect("timed");
    engine::SceneObject& kept = effect("kept");
    for (auto [object, seconds] : {std::pair{&timed, 0.25f}, std::pair{&kept, 0.0f}}) {
        // Inactive while the component is added and m_time is set, so the time is already in place
        // when the object is enabled.
        object->set_active(false);
        object->add_component<hide_time>().m_time = seconds;
        object->set_active(true);
    }
    start();
    step_by(kTenth, 2);
    EXPECT_TRUE(timed.active_self());
    step_by(kTenth);
    EXPECT_FALSE(timed.active_self());
    // Enabling starts the count afresh: 0.2 s after it the object is still shown, and 0.3 s after
    // it the 0.25 s are over again.
    timed.set_active(true);
    step_by(kTenth, 2);
    EXPECT_TRUE(timed.active_self());
    step_by(kTenth);
    EXPECT_FALSE(timed.active_self());
    step_by(kTenth, 30);
    EXPECT_TRUE(kept.active_self());
}

// ---- motion --------------------------------------------------------------------------------

TEST_F(EffectsTest, CastFliesToItsTargetAndEndsInTheFrameItIsWithinAStep) {
    engine::SceneObject& target = effect("target");
    target.transform().set_position(Vec3(30.0f, 0.0f, 0.0f));
    engine::SceneObject& shot = effect("cast");
    shot.add_component<effect_cast>().m_target_pos = &target;
    engine::Ref<engine::SceneObject> ref(&shot);
    // Steps of 6 units: 24 covered after four frames, 6 left is not larger than the fifth.
    step_by(kTenth, 4);
    // Ends the test here if the shot is already gone, because the next lines read it through a
    // plain reference.
    ASSERT_TRUE(alive(ref));
    EXPECT_NEAR(shot.transform().position().x, 24.0f, 1e-4f);
    EXPECT_NEAR(shot.transform().forward().x, 1.0f, 1e-4f);
    step_by(kTenth);
    EXPECT_FALSE(alive(ref));
}

TEST_F(EffectsTest, CastWithoutATargetEndsAtOnce) {
    engine::SceneObject& shot = effect("cast");
    shot.add_component<effect_cast>();
    engine::Ref<engine::SceneObject> ref(&shot);
    step();
    EXPECT_FALSE(alive(ref));
}

TEST_F(EffectsTest, LinkSpansItsTwoEnds) {
    engine::SceneObject& from = effect("from");
    from.transform().set_position(Vec3(1.0f, 0.0f, 0.0f));
    engine::SceneObject& to = effect("to");
    to.transform().set_position(Vec3(1.0f, 0.0f, 10.0f));
    engine::SceneObject& beam = effect("beam");
    beam.transform().set_local_scale(Vec3(0.5f, 2.0f, 1.0f));
    auto& link = beam.add_component<effect_link>();
    link.m_length = 2.0f;
    step();
    // Without its two ends the link must leave the scale it was given alone.
    EXPECT_EQ(beam.transform().local_scale(), Vec3(0.5f, 2.0f, 1.0f));
    link.m_src = &from;
    link.m_target = &to;
    step();
    EXPECT_EQ(beam.transform().position(), Vec3(1.0f, 0.0f, 0.0f));
    // The ends are 10 apart and m_length is 2, so z is scaled to 10 / 2 = 5, while forward points
    // from the source to the target along +z.
    EXPECT_NEAR(beam.transform().local_scale().z, 5.0f, 1e-5f);
    EXPECT_NEAR(beam.transform().forward().z, 1.0f, 1e-5f);
}

TEST_F(EffectsTest, BillboardsFaceTheMainCamera) {
    engine::SceneObject& eye = effect("camera");
    eye.set_tag(engine::Camera::main_tag);
    eye.add_component<engine::Camera>();
    eye.transform().set_position(Vec3(0.0f, 10.0f, -10.0f));
    eye.transform().look_at(Vec3::zero());
    engine::SceneObject& same_way = effect("same_way");
    same_way.transform().set_position(Vec3(5.0f, 0.0f, 0.0f));
    same_way.add_component<LookAtMainCamera>();
    engine::SceneObject& facing = effect("facing");
    facing.add_component<effect_billboard>();
    step();
    const Vec3 view = eye.transform().forward();
    // same_way stands 5 units off the camera's line of sight, so matching the view shows that it
    // copies the camera's direction and does not aim at its position. facing stands at the point
    // looked at and must point the opposite way, hence the sum instead of the difference.
    EXPECT_NEAR((same_way.transform().forward() - view).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((facing.transform().forward() + view).magnitude(), 0.0f, 1e-4f);
}

// ---- lights --------------------------------------------------------------------------------

TEST_F(EffectsTest, GunLightTogglesBetweenOffAndFullEveryMaxTime) {
    engine::SceneObject& flash = effect();
    auto& light = flash.add_component<engine::Light>();
    // Neither 0 nor 1, so the frames before the first toggle show up as a dash.
    light.intensity = 0.4f;
    flash.add_component<gun_light>().m_max_time = 0.1f;
    start();
    std::string seen;
    // One frame of 0.055 s stays below 0.1 and two make 0.11, so the light toggles on frames 2, 4,
    // 6 and so on. The time has to restart from zero at each toggle: carrying the extra 0.01 along
    // would reach 0.105 in frame 11 and toggle one frame early.
    for (int frame = 0; frame < 12; ++frame) {
        step_by(0.055f);
        seen += light.intensity == 0.0f ? '0' : light.intensity == 1.0f ? '1' : '-';
    }
    // The time passes 0.1 on every second frame: off first (it was above 0), then full.
    EXPECT_EQ(seen, "-00110011001");
}

TEST_F(EffectsTest, ExplosionLightFollowsItsGradientAndKeepsItsAgeAcrossEnables) {
    engine::SceneObject& blast = effect();
    auto& light = blast.add_component<engine::Light>();
    auto& flare = blast.add_component<explosion_light>();
    flare.m_speed = 2.0f;
    flare.m_color.set_keys({{engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.0f},
                            {engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f}},
                           {});
    step_by(0.25f);
    EXPECT_NEAR(light.color.r, 0.5f, 1e-4f);
    // At speed 2 the first 0.25 s reached 0.5 on the gradient, and 0.125 s more adds 0.25, giving
    // 0.75 and red 0.25. If enabling reset the age, the next frame would stand at 0.25 with red
    // 0.75.
    blast.set_active(false);
    blast.set_active(true);
    step_by(0.125f);
    EXPECT_NEAR(light.color.r, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(flare.m_time, 0.75f);
}

TEST_F(EffectsTest, MuzzleFlashBlinksItsLightAndShowsOneVariantAtATime) {
    engine::SceneObject& flash = effect("flash");
    auto& light = flash.add_component<engine::Light>();
    light.range = 3.0f;
    auto& blink = flash.add_component<MuzzleFlashAnimateEx>();
    engine::SceneObject& glow = effect("glow", &flash);
    glow.set_active(false);
    blink.m_light = &glow;
    for (int i = 0; i < 3; ++i) {
        blink.m_bullet.emplace_back(&effect("variant", &flash));
    }
    start();
    std::string blinks;
    for (int frame = 0; frame < 6; ++frame) {
        step_by(0.05f);
        blinks += glow.active_self() ? '1' : '0';
        // The range must change together with the glow, 10 while it is on and 0 while it is off,
        // so its starting value of 3 is replaced from the first frame on.
        EXPECT_FLOAT_EQ(light.range, glow.active_self() ? 10.0f : 0.0f);
        int shown = 0;
        for (auto& variant : blink.m_bullet) {
            shown += variant->active_self() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1) << "frame " << frame;
    }
    EXPECT_EQ(blinks, "101010");
}

TEST_F(EffectsTest, MuzzleFlashWithoutALightStaysIdle) {
    engine::SceneObject& flash = effect("flash");
    auto& light = flash.add_component<engine::Light>();
    light.range = 3.0f;
    flash.add_component<MuzzleFlashAnimateEx>();
    step_by(0.05f, 4);
    // m_light was never set, so the range keeps its 3 where the blinking flash above would have
    // made it 10 or 0.
    EXPECT_FLOAT_EQ(light.range, 3.0f);
}

// ---- sound and particles -------------------------------------------------------------------

struct SoundCase {
    const char* name;
    float delay;
    // Sounds after 0.05 s, after 0.25 s, and after a second enable and 0.25 s more.
    int soon;
    int later;
    int again;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.name;
}

const SoundCase kSoundCases[] = {
    {"no_delay_plays_once_per_enable", 0.0f, 1, 1, 2},
    {"delay_plays_when_it_runs_out", 0.2f, 0, 1, 2},
};

class EffectSoundTest : public EffectsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(EffectSoundTest, PlaysOncePerEnable) {
    engine::SceneObject& blast = effect();
    blast.set_active(false);
    auto& sound = blast.add_component<effect_sound>();
    sound.m_sound_name = "sound/boom";
    sound.m_delay = GetParam().delay;
    blast.set_active(true);
    start();
    step_by(0.05f);
    EXPECT_EQ(sounds(), GetParam().soon);
    // Five frames make 0.25 s in all, past the 0.2 s delay; the case without a delay must not have
    // played a second time.
    step_by(0.05f, 4);
    EXPECT_EQ(sounds(), GetParam().later);
    blast.set_active(false);
    blast.set_active(true);
    // Sources from the first enable are still on the game object, so the count adds up: one sound
    // for each of the two enables makes 2.
    step_by(0.05f, 5);
    EXPECT_EQ(sounds(), GetParam().again);
}

INSTANTIATE_TEST_SUITE_P(Delays, EffectSoundTest, ::testing::ValuesIn(kSoundCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(EffectsTest, ParticleSetGivesThePlaybackSpeed) {
    engine::SceneObject& smoke = effect();
    auto& particles = smoke.add_component<engine::ParticleSystem>();
    smoke.add_component<effect_particle_set>().m_speed = 2.5f;
    step();
    EXPECT_FLOAT_EQ(particles.simulation_speed, 2.5f);
}

}  // namespace
}  // namespace bulwark::testing
