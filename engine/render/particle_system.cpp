/*
 * Runs a particle effect as a small state machine over a vector of particles. Frame time arrives
 * through advance and hand-given time through simulate; both lead to step, which ages the existing
 * particles, drops the dead and then lets emit_during add new ones. m_emission_due carries the
 * fraction of a particle left over between steps, and m_time decides when a system that does not
 * loop runs out. Calls that take WithChildren work on the list from family.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace engine {

std::vector<ParticleSystem*> ParticleSystem::family(WithChildren children) {
    std::vector<ParticleSystem*> out{this};
    if (children == WithChildren::yes) {
        // The search may return this system as well; listed twice, it would be stepped twice by
        // one simulate call.
        for (ParticleSystem* child : object().get_components_in_children<ParticleSystem>()) {
            if (child != this) {
                out.push_back(child);
            }
        }
    }
    return out;
}

// Room for the most it may hold, so that emitting during play never grows the list.
void ParticleSystem::reserve_room() {
    m_particles.reserve(static_cast<std::size_t>(std::max(max_particles, 0)));
}

void ParticleSystem::restart() {
    m_particles.clear();
    reserve_room();
    m_time = 0.0f;
    m_emission_due = 0.0f;
    m_random.seed(random_seed);
}

// Unlike restart, this leaves the particles that outlived a stop in the list. For a paused system
// just the state changes, so time, fraction and generator carry on.
void ParticleSystem::play(WithChildren children) {
    for (ParticleSystem* system : family(children)) {
        if (system->m_state == State::stopped) {
            system->m_time = 0.0f;
            system->m_emission_due = 0.0f;
            system->m_random.seed(system->random_seed);
        }
        system->m_state = State::playing;
    }
}

void ParticleSystem::stop(WithChildren children, StopMode mode) {
    for (ParticleSystem* system : family(children)) {
        system->m_state = State::stopped;
        if (mode == StopMode::stop_emitting_and_clear) {
            system->m_particles.clear();
        }
    }
}

void ParticleSystem::pause(WithChildren children) {
    for (ParticleSystem* system : family(children)) {
        system->m_state = State::paused;
    }
}

void ParticleSystem::clear(WithChildren children) {
    for (ParticleSystem* system : family(children)) {
        system->m_particles.clear();
    }
}

void ParticleSystem::simulate(float t, WithChildren children, RestartFirst restart_first) {
    for (ParticleSystem* system : family(children)) {
        if (restart_first == RestartFirst::yes) {
            system->restart();
        }
        // step emits only while playing, so the state is set for the call. A system that finished
        // inside step stays stopped; t is used as given, without simulation_speed.
        system->m_state = State::playing;
        system->step(t);
        if (system->m_state == State::playing) {
            system->m_state = State::paused;
        }
    }
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particle_count() < max_particles; ++i) {
        m_particles.push_back(spawn());
    }
}

void ParticleSystem::set_particles(std::vector<Particle> particles) {
    if (static_cast<int>(particles.size()) > max_particles) {
        particles.resize(static_cast<std::size_t>(std::max(max_particles, 0)));
    }
    m_particles = std::move(particles);
    remove_dead();
}

void ParticleSystem::advance(float dt) {
    if (m_state != State::paused) {
        step(dt * simulation_speed);
    }
}

void ParticleSystem::step(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Existing particles age before the births, because emit_during ages its own newborns; the
    // other order would age those twice.
    for (Particle& particle : m_particles) {
        age(particle, dt);
    }
    remove_dead();
    if (m_state != State::playing) {
        return;
    }
    emit_during(dt);
    m_time += dt;
    if (!loop && m_time >= duration && m_particles.empty()) {
        m_state = State::stopped;
    }
}

// Births fall where the running count of due particles passes a whole number; each new
// particle is aged from its birth to the end of the step.
void ParticleSystem::emit_during(float dt) {
    // m_time is still the start of the step here: with duration 5 and m_time 4.9, a step of 0.25
    // emits for 0.1 s.
    const float emitting = loop ? dt : math::clamp(duration - m_time, 0.0f, dt);
    if (emission_rate <= 0.0f || emitting <= 0.0f) {
        return;
    }
    // Room for as many as can live at once, so that the list grows once rather than as it
    // fills, and a pooled effect played again reuses it.
    const auto peak = static_cast<std::size_t>(std::clamp(
        static_cast<int>(std::ceil(emission_rate * start_lifetime)) + 1, 0, max_particles));
    if (m_particles.capacity() < peak) {
        m_particles.reserve(peak);
    }
    // At 10 per second from a count of 0, a step of 0.25 s makes the count 2.5: two births, at 0.1
    // and 0.2 s, aged 0.15 and 0.05 s, and 0.5 is carried over. The next such step reaches 3.0,
    // with births at 0.05, 0.15 and 0.25 s.
    const float due_before = m_emission_due;
    m_emission_due += emission_rate * emitting;
    const int births = static_cast<int>(std::floor(m_emission_due));
    m_emission_due -= static_cast<float>(births);
    for (int k = 1; k <= births; ++k) {
        const float born_at = (static_cast<float>(k) - due_before) / emission_rate;
        // A birth that finds the list full is lost, not postponed: its share has already left
        // m_emission_due, and no random draws are made for it.
        if (particle_count() >= max_particles) {
            continue;
        }
        Particle particle = spawn();
        age(particle, dt - born_at);
        if (particle.remaining_lifetime > 0.0f) {
            m_particles.push_back(particle);
        }
    }
}

Particle ParticleSystem::spawn() {
    const float turn = m_random.value() * 360.0f;
    const float tilt = m_random.value() * shape_angle;
    const Vec3 local_direction = Quat::angle_axis(turn, Vec3::forward()) *
                                 (Quat::angle_axis(tilt, Vec3::right()) * Vec3::forward());
    Particle particle;
    if (simulation_space == SimulationSpace::world) {
        particle.position = transform().position();
        particle.velocity = transform().rotation() * local_direction * start_speed;
    } else {
        particle.velocity = local_direction * start_speed;
    }
    particle.size = start_size;
    particle.rotation = start_rotation;
    particle.color = start_color;
    particle.remaining_lifetime = start_lifetime;
    particle.start_lifetime = start_lifetime;
    return particle;
}

// Local particles get gravity turned into the emitter's axes, so they still fall towards world
// down when the object is tilted.
Vec3 ParticleSystem::gravity_in_space() const {
    const Vec3 world_gravity = Vec3::down() * (gravity * gravity_modifier);
    return simulation_space == SimulationSpace::world
               ? world_gravity
               : transform().inverse_transform_direction(world_gravity);
}

// Position must be updated first, from the old velocity. From rest with a gravity of 9.81, one
// second falls 4.905 units; two half seconds give 1.226 and then 3.679, the same sum.
void ParticleSystem::age(Particle& particle, float seconds) const {
    const Vec3 g = gravity_in_space();
    particle.position += particle.velocity * seconds + g * (0.5f * seconds * seconds);
    particle.velocity += g * seconds;
    particle.remaining_lifetime -= seconds;
}

void ParticleSystem::remove_dead() {
    std::erase_if(m_particles, [](const Particle& p) { return p.remaining_lifetime <= 0.0f; });
}

void ParticleSystem::on_enable() {
    if (play_on_awake) {
        restart();
        m_state = State::playing;
    }
    if (auto* system = world().find_service<RenderSystem>()) {
        system->add(*this);
    }
}

void ParticleSystem::on_disable() {
    if (auto* system = world().find_service<RenderSystem>()) {
        system->remove(*this);
    }
}

}  // namespace engine
