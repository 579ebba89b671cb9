#pragma once

#include <vector>

#include "engine/render/decal_painter.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/scene/running_list.h"
#include "engine/scene/world.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

// The render side of one world. Made once per world by the app (or a test), it provides the
// world's Screen, RenderSettings, DecalPainter and Graphics as services, and itself, and in the
// animation phase advances every running particle system and trail by the scaled frame time,
// in the order they were enabled. It must outlive no world it serves; it withdraws its
// services when destroyed.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Screen& screen() { return m_screen; }
    RenderSettings& settings() { return m_settings; }
    DecalPainter& decals() { return m_decals; }
    Graphics& graphics() { return m_graphics; }
    // Names of the pictures the next drawn frame is to be saved as; the player that draws the
    // frame writes each as a new PNG file in the save folder, named after it and never over a
    // file already there, and clears the list (a headless run draws nothing and keeps them).
    std::vector<std::string>& capture_requests() { return m_capture_requests; }

    // Called by the components as they start and stop running.
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void add(TrailRenderer& trail);
    void remove(TrailRenderer& trail);

    void animate(float dt) override;

private:
    World& m_world;
    Screen m_screen;
    RenderSettings m_settings;
    DecalPainter m_decals;
    Graphics m_graphics;
    RunningList<ParticleSystem> m_particles;
    RunningList<TrailRenderer> m_trails;
    std::vector<std::string> m_capture_requests;
};

}  // namespace engine
