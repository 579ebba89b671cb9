#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/random/random.h"
#include "engine/scene/component.h"

namespace engine {

// One particle, in the system's simulation space. Rotation is in degrees about the view axis.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float size = 1.0f;
    float rotation = 0.0f;
    Color color = Color::white();
    float remaining_lifetime = 0.0f;
    float start_lifetime = 0.0f;
};

enum class SimulationSpace { local, world };
enum class StopMode { stop_emitting, stop_emitting_and_clear };
// Whether a call on a system reaches the systems below it in the hierarchy too.
enum class WithChildren : bool { no, yes };
// Whether simulate starts again from time 0 with no particles or steps on from where it is.
enum class RestartFirst : bool { no, yes };

// Emits and moves particles; the player draws them as camera-facing quads.
//
// States: playing (emitting, particles move), paused (frozen) and stopped (no emission; the
// particles there still move and die). A playing system emits emission_rate particles per
// second of its own time, the k-th at k / emission_rate after play; a looping system goes on
// for ever, another stops emitting after duration and stops once its last particle died. Each
// particle starts at the emitter's origin, moving at start_speed along a direction inside a
// cone of shape_angle degrees about the emitter's +z, and falls with gravity_modifier times
// 9.81 units/s^2. Motion is integrated exactly for constant gravity and every particle born
// inside a step is aged from its birth instant, so one long step equals many short ones.
//
// RenderSystem advances every running system in the animation phase by the frame's scaled
// time times simulation_speed. simulate() steps it by hand.
//
// Randomness comes from the system's own generator seeded with random_seed (reseeded on every
// restart), never from the world's, so effects do not change the game's draws. Each new
// particle takes two draws: its direction's turn about +z, then its angle off +z.
class ParticleSystem : public Component {
    BULWARK_COMPONENT(ParticleSystem)
public:
    static constexpr float gravity = 9.81f;

    float duration = 5.0f;
    bool loop = true;
    float start_lifetime = 5.0f;
    float start_speed = 5.0f;
    float start_size = 1.0f;
    float start_rotation = 0.0f;
    Color start_color = Color::white();
    float gravity_modifier = 0.0f;
    SimulationSpace simulation_space = SimulationSpace::local;
    // Whether enabling the object restarts and plays the system.
    bool play_on_awake = true;
    int max_particles = 1000;
    float emission_rate = 10.0f;  // particles per second
    float simulation_speed = 1.0f;
    float shape_angle = 25.0f;
    std::uint32_t random_seed = 0;

    // Starts (from time 0 when stopped) or resumes (when paused).
    void play(WithChildren children = WithChildren::yes);
    void stop(WithChildren children = WithChildren::yes, StopMode mode = StopMode::stop_emitting);
    void pause(WithChildren children = WithChildren::yes);
    void clear(WithChildren children = WithChildren::yes);
    // Steps by t seconds as a playing system (after a restart from time 0 with no particles
    // when asked), then leaves it paused unless it finished.
    void simulate(float t, WithChildren children = WithChildren::yes,
                  RestartFirst restart_first = RestartFirst::yes);
    // Emits count particles now, in any state (up to max_particles).
    void emit(int count);

    bool is_playing() const { return m_state == State::playing; }
    bool is_paused() const { return m_state == State::paused; }
    bool is_stopped() const { return m_state == State::stopped; }
    // Playing, or particles left.
    bool is_alive() const { return is_playing() || !m_particles.empty(); }
    // Time since play, in the system's own seconds.
    float time() const { return m_time; }
    int particle_count() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    std::vector<Particle> get_particles() const { return m_particles; }
    // Replaces the particles (beyond max_particles dropped, dead ones removed).
    void set_particles(std::vector<Particle> particles);

    // One frame of the system's clock (RenderSystem calls it with the scaled frame time).
    void advance(float dt);
    void reserve_room() override;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    enum class State { stopped, playing, paused };

    std::vector<ParticleSystem*> family(WithChildren children);
    void restart();
    void step(float dt);
    void emit_during(float dt);
    Particle spawn();
    void age(Particle& particle, float seconds) const;
    Vec3 gravity_in_space() const;
    void remove_dead();

    State m_state = State::stopped;
    float m_time = 0.0f;
    float m_emission_due = 0.0f;
    std::vector<Particle> m_particles;
    Random m_random;
};

}  // namespace engine
