#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/defences/aircraft_bombing.h"
#include "content/battle/defence_content.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

// The level's strike as the content builds it, with an animation system to fly the plane.
class AirStrikeTest : public DefenceTest {
protected:
    void SetUp() override {
        content::build_defences(world);
        strike = game->m_aircraftBombing.get();
        ASSERT_NE(strike, nullptr);
        step();
    }

    int end_of_flight_events() const {
        const auto* clip = strike->m_animator->controller()->clip(AircraftBombing::kFlight);
        return static_cast<int>(std::count_if(
            clip->events().begin(), clip->events().end(),
            [](const auto& event) { return event.operation == AircraftBombing::kEndOfFlight; }));
    }

    // Flies one strike with the game stopped; the frames of real time it took.
    int fly() {
        world.clock().set_time_scale(0.0f);
        strike->Move();
        int frames = 0;
        while (world.clock().time_scale() == 0.0f && frames < 600) {
            step();
            ++frames;
        }
        return frames;
    }

    engine::AnimationSystem animation{world};
    AircraftBombing* strike = nullptr;
};

// The flight clip is 3 s long and runs on real time while the game stands still; its end
// lets the game run and kills every zombie on the field.
TEST_F(AirStrikeTest, TheFlightRunsOnRealTimeAndItsEndRestartsTheGameAndKillsTheZombies) {
    make_player();
    create_zombie& spawner = make_spawner({engine::Vec3(0.0f, 0.0f, 25.0f)});
    pools->InitLevelEnemyNum(1, 1);
    spawner.InstantiateZombie(1, 0, 0, 0, 0, 0);
    zombie& walker = *last_spawned(spawner);
    step();
    ASSERT_GT(walker.m_cur_hp, 0);

    const int frames = fly();
    EXPECT_NEAR(static_cast<float>(frames) * frame_time, 3.0f, 2.0f * frame_time);
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
    EXPECT_FALSE(strike->startLastTime);
    EXPECT_LE(walker.m_cur_hp, 0);
}

// The plane's particles follow real time while the game stands still.
TEST_F(AirStrikeTest, ThePlanesParticlesAdvanceOnRealTimeDuringTheFlight) {
    world.clock().set_time_scale(0.0f);
    strike->Move();
    const float before = strike->particle->time();
    step(30);
    EXPECT_NEAR(strike->particle->time() - before, 0.5f, 2.0f * frame_time);
}

// Twenty blasts 0.2 s apart, z from -21 to 17 in steps of 2, x = a + b - 7 with a and b from
// 1 to 5; then the plane hides. A second strike adds no second end-of-flight event.
TEST_F(AirStrikeTest, EachStrikeSweepsTwentyBlastsDownTheFieldOnce) {
    for (int strike_number = 0; strike_number < 2; ++strike_number) {
        blasts.clear();
        fly();
        step(5 * 60);
        SCOPED_TRACE(strike_number);
        ASSERT_EQ(blasts.size(), 20u);
        EXPECT_EQ(end_of_flight_events(), 1);
        for (std::size_t i = 0; i < blasts.size(); ++i) {
            const engine::Vec3 at = blasts[i].position;
            EXPECT_EQ(at.z, -21.0f + 2.0f * static_cast<float>(i));
            EXPECT_EQ(at.x, std::floor(at.x));
            EXPECT_GE(at.x, -5.0f);
            EXPECT_LE(at.x, 3.0f);
            EXPECT_EQ(at.y, 0.0f);
            if (i > 0) {
                EXPECT_NEAR(blasts[i].time - blasts[i - 1].time, 0.2f, 1.5f * frame_time);
            }
        }
        EXPECT_FALSE(strike->m_animator->object().active_self());
    }
}

}  // namespace
}  // namespace bulwark
