/*
 * Ties the particle and trail components of a world to its animation phase and hands the world
 * pointers to the render services this object holds. Components enter and leave the two lists
 * through add and remove; animate then steps particles before trails with the same time.
 */
#include "engine/render/render_system.h"

#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : m_world(world), m_decals(world.clock()) {
    world.provide<Screen>(&m_screen);
    world.provide<RenderSettings>(&m_settings);
    world.provide<DecalPainter>(&m_decals);
    world.provide<Graphics>(&m_graphics);
    world.provide<RenderSystem>(this);
    world.add_system(*this);
    // Components enabled earlier found no RenderSystem and could not add themselves, so they are
    // taken in here.
    m_particles.adopt_running(world);
    m_trails.adopt_running(world);
}

RenderSystem::~RenderSystem() {
    m_world.remove_system(*this);
    m_world.provide<Screen>(nullptr);
    m_world.provide<RenderSettings>(nullptr);
    m_world.provide<DecalPainter>(nullptr);
    m_world.provide<Graphics>(nullptr);
    m_world.provide<RenderSystem>(nullptr);
}

void RenderSystem::add(ParticleSystem& system) {
    m_particles.add(system);
}
void RenderSystem::remove(ParticleSystem& system) {
    m_particles.remove(system);
}
void RenderSystem::add(TrailRenderer& trail) {
    m_trails.add(trail);
}
void RenderSystem::remove(TrailRenderer& trail) {
    m_trails.remove(trail);
}

void RenderSystem::animate(float dt) {
    m_particles.step_all("particle system", [dt](ParticleSystem& p) { p.advance(dt); });
    m_trails.step_all("trail", [dt](TrailRenderer& t) { t.advance(dt); });
}

}  // namespace engine
