#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/base/guard.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

template <class T>
void add_once(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void remove_from(std::vector<T*>& list, T& item) {
    std::replace(list.begin(), list.end(), &item, static_cast<T*>(nullptr));
}

// Advances the entries present when the walk starts; entries removed meanwhile are skipped.
template <class T>
void advance_all(std::vector<T*>& list, float dt, const char* what) {
    std::erase(list, nullptr);
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (T* item = list[i]) {
            guarded([&] { return std::string(what) + " on '" + item->object().name() + "'"; },
                    [&] { item->advance(dt); });
        }
    }
}

}  // namespace

RenderSystem::RenderSystem(World& world) : m_world(world), m_decals(world.clock()) {
    world.provide<Screen>(&m_screen);
    world.provide<RenderSettings>(&m_settings);
    world.provide<DecalPainter>(&m_decals);
    world.provide<Graphics>(&m_graphics);
    world.provide<RenderSystem>(this);
    world.add_system(*this);
    // Components already running when the system arrives.
    for (ParticleSystem* system : world.find_components<ParticleSystem>()) {
        if (system->is_active_and_enabled()) {
            add(*system);
        }
    }
    for (TrailRenderer* trail : world.find_components<TrailRenderer>()) {
        if (trail->is_active_and_enabled()) {
            add(*trail);
        }
    }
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
    add_once(m_particles, system);
}
void RenderSystem::remove(ParticleSystem& system) {
    remove_from(m_particles, system);
}
void RenderSystem::add(TrailRenderer& trail) {
    add_once(m_trails, trail);
}
void RenderSystem::remove(TrailRenderer& trail) {
    remove_from(m_trails, trail);
}

void RenderSystem::animate(float dt) {
    advance_all(m_particles, dt, "particle system");
    advance_all(m_trails, dt, "trail");
}

}  // namespace engine
