/*
 * Drives a ParticleSystem either directly, through simulate() with a time in seconds, or through
 * the world's frames, and compares the living particles with counts and lifetimes worked out by
 * hand. The two ways share one state: simulate() leaves the system paused, so a test calls play()
 * before frames move it again. Without RestartFirst::no, simulate() starts over from time zero, so
 * its argument is then a point in time and not a further step.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

// Still particles (speed 0), 10 per second living 1 s: the k-th is born at k / 10 s, so at
// time t the particles alive are those born in (t - 1, t], and each has 1 - (t - birth) left.
class ParticleTest : public bulwark::testing::WorldTest {
protected:
    ParticleTest() {
        system.start_speed = 0.0f;
        system.start_lifetime = 1.0f;
        system.emission_rate = 10.0f;
    }

    // Keeps the system's own order, which is oldest first for emitted particles, so the expected
    // lists rise from the shortest life left to the longest.
    std::vector<float> remaining() const {
        std::vector<float> out;
        for (const engine::Particle& p : system.particles()) {
            out.push_back(p.remaining_lifetime);
        }
        return out;
    }

    // The size check guards the indexing below. As ASSERT_EQ returns from this helper alone, the
    // calling test goes on after a mismatch.
    void expect_remaining(const std::vector<float>& expected) const {
        const std::vector<float> actual = remaining();
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(expected[i], actual[i], 1e-4f) << "particle " << i;
        }
    }

    // Declared before the component, so the render system stands on the world when the particle
    // system is added. The constructor body runs after both and sets up a component that already
    // exists.
    engine::RenderSystem render{world};
    ParticleSystem& system = world.create_object("fx").add_component<ParticleSystem>();
};

TEST_F(ParticleTest, SimulateEmitsAtTheRateAndAgesFromBirth) {
    // A time between two births keeps float rounding from deciding the count. The oldest, born at
    // 0.1, has 1 - (0.55 - 0.1) = 0.55 s left.
    system.simulate(0.55f);
    // Born 0.1 .. 0.5.
    expect_remaining({0.55f, 0.65f, 0.75f, 0.85f, 0.95f});
    // Starts over, so the system is at 1.55 s and not at 0.55 + 1.55 = 2.1 s, where the oldest
    // would have 0.1 s left instead of 0.05.
    system.simulate(1.55f);
    // Born 0.6 .. 1.5 survive; the one born at 0.5 is 1.05 s old.
    EXPECT_EQ(10, system.particle_count());
    EXPECT_NEAR(0.05f, system.particles().front().remaining_lifetime, 1e-4f);
}

TEST_F(ParticleTest, FramesAndOneLongStepAgree) {
    // Playing on awake; eleven frames of 0.05 s are 0.55 s.
    step_by(0.05f, 11);
    expect_remaining({0.55f, 0.65f, 0.75f, 0.85f, 0.95f});
    const std::vector<float> by_frames = remaining();
    // The first call rewinds and runs to 0.3 s; the second keeps that state and goes on to 0.55 s,
    // where the eleven frames ended.
    system.simulate(0.3f);
    system.simulate(0.25f, engine::WithChildren::yes, engine::RestartFirst::no);
    EXPECT_EQ(by_frames.size(), remaining().size());
    expect_remaining(by_frames);
}

// Five frames pass while the system is paused. Had they counted, it would stand at 1.05 s with ten
// particles instead of five.
TEST_F(ParticleTest, SimulateLeavesTheSystemPaused) {
    system.simulate(0.55f);
    EXPECT_TRUE(system.is_paused());
    step_by(0.1f, 5);
    EXPECT_EQ(5, system.particle_count());
    system.play();
    step_by(0.1f, 5);
    // Resumed at 0.55 s: births at 0.6 .. 1.0; the first one (born 0.1) lives to 1.1.
    EXPECT_EQ(10, system.particle_count());
}

// The running times are 0.8, 1.05, 1.15, 1.45 and 1.55 s. Stopping ends is_playing() at once,
// though the particles live out their time.
TEST_F(ParticleTest, StopTimeline) {
    struct Step {
        float dt;
        int count;
        bool playing;
    };
    system.simulate(0.55f);
    system.play();
    system.stop();
    // Stopped at 0.55 s: nothing new, the five born at 0.1 .. 0.5 die at 1.1 .. 1.5.
    const Step timeline[] = {
        {0.25f, 5, false}, {0.25f, 5, false}, {0.1f, 4, false}, {0.3f, 1, false}, {0.1f, 0, false}};
    for (const Step& s : timeline) {
        step_by(s.dt);
        EXPECT_EQ(s.count, system.particle_count()) << "at " << world.clock().time();
        EXPECT_EQ(s.playing, system.is_playing());
    }
    // After a stop, play() begins again at time zero, so going on by 0.35 s gives the births at
    // 0.1, 0.2 and 0.3.
    system.play();
    EXPECT_FLOAT_EQ(0.0f, system.time());
    system.simulate(0.35f, engine::WithChildren::yes, engine::RestartFirst::no);
    EXPECT_EQ(3, system.particle_count());
    system.stop(engine::WithChildren::yes, engine::StopMode::stop_emitting_and_clear);
    EXPECT_EQ(0, system.particle_count());
}

TEST_F(ParticleTest, OneShotStopsAfterItsLastParticle) {
    system.loop = false;
    system.duration = 0.3f;
    system.simulate(0.35f);
    system.play();
    // Born 0.1, 0.2, 0.3; nothing after the duration; the last dies at 1.3.
    EXPECT_EQ(3, system.particle_count());
    // Two frames of 0.25 s and not one of 0.5 s, because the clock counts at most a third of a
    // second for a frame. This reaches 0.85 s: emission is over, but living particles keep the
    // system playing.
    step_by(0.25f, 2);
    EXPECT_EQ(3, system.particle_count());
    EXPECT_TRUE(system.is_playing());
    step_by(0.25f, 2);
    EXPECT_EQ(0, system.particle_count());
    EXPECT_FALSE(system.is_playing());
}

// At this rate 1 s would give ten particles. The cap holds for the timed births and for a direct
// emit() on a full system alike.
TEST_F(ParticleTest, MaxParticlesCaps) {
    system.max_particles = 3;
    system.simulate(1.0f);
    EXPECT_EQ(3, system.particle_count());
    system.emit(5);
    EXPECT_EQ(3, system.particle_count());
}

// Two steps of 0.5 s tell exact integration from a simple one: the drops are 1.22625 and 3.67875,
// together 4.905, while adding the speed first and then moving would give 7.3575.
TEST_F(ParticleTest, GravityIsIntegratedExactly) {
    system.emission_rate = 0.0f;
    system.gravity_modifier = 1.0f;
    system.simulation_space = engine::SimulationSpace::world;
    system.transform().set_position({1.0f, 2.0f, 3.0f});
    system.simulate(0.0f);
    system.emit(1);
    system.simulate(0.5f, engine::WithChildren::yes, engine::RestartFirst::no);
    system.simulate(0.5f, engine::WithChildren::yes, engine::RestartFirst::no);
    // From rest: y drops by g t^2 / 2 = 4.905 in 1 s and the speed is g.
    const engine::Particle& p = system.particles().front();
    EXPECT_NEAR(2.0f - 4.905f, p.position.y, 1e-4f);
    EXPECT_NEAR(-9.81f, p.velocity.y, 1e-4f);
    EXPECT_NEAR(1.0f, p.position.x, 1e-6f);
}

// A restart takes the random sequence from the seed again, so the second run must give equal
// velocities, compared without tolerance. They are copied out first because that run replaces the
// particles.
TEST_F(ParticleTest, DirectionsStayInsideTheConeAndRepeatWithTheSeed) {
    system.start_speed = 2.0f;
    system.shape_angle = 30.0f;
    system.random_seed = 7;
    system.simulate(1.0f);
    std::vector<Vec3> first;
    for (const engine::Particle& p : system.particles()) {
        EXPECT_LE(Vec3::angle(Vec3::forward(), p.velocity), 30.0f + 1e-3f);
        EXPECT_NEAR(2.0f, p.velocity.magnitude(), 1e-4f);
        first.push_back(p.velocity);
    }
    system.simulate(1.0f);
    ASSERT_EQ(first.size(), system.particles().size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], system.particles()[i].velocity);
    }
}

TEST_F(ParticleTest, ParticlesCanBeRewritten) {
    system.emission_rate = 0.0f;
    system.emit(2);
    // A copy: the edits reach the system through set_particles(). The one with no life left is
    // dropped there, which moves the rewritten last particle to index 0.
    auto particles = system.get_particles();
    particles.back().position = {4.0f, 0.5f, 4.0f};
    particles.back().size = 3.0f;
    particles.back().rotation = 45.0f;
    particles.front().remaining_lifetime = 0.0f;
    system.set_particles(particles);
    ASSERT_EQ(1, system.particle_count());
    EXPECT_EQ((Vec3{4.0f, 0.5f, 4.0f}), system.particles()[0].position);
    EXPECT_FLOAT_EQ(3.0f, system.particles()[0].size);
    EXPECT_FLOAT_EQ(45.0f, system.particles()[0].rotation);
}

// The child has its own rate and lifetime but is simulated along with its parent.
TEST_F(ParticleTest, ChildrenFollowAndTimeScaleZeroHolds) {
    auto& child = world.create_object("sparks", &system.object()).add_component<ParticleSystem>();
    child.start_lifetime = 1.0f;
    child.emission_rate = 10.0f;
    system.simulate(0.55f);
    EXPECT_EQ(5, child.particle_count());
    system.play();
    world.clock().set_time_scale(0.0f);
    step_by(0.1f, 3);
    EXPECT_EQ(5, system.particle_count());
    EXPECT_EQ(5, child.particle_count());
    system.simulation_speed = 2.0f;
    world.clock().set_time_scale(1.0f);
    step_by(0.05f);
    // 0.05 s of game time runs 0.1 s of the system: one more birth, at 0.6.
    EXPECT_EQ(6, system.particle_count());
}

}  // namespace
