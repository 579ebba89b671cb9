#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace bulwark {

// Puts particles of a system where they are wanted: at a point, turned about the vertical.
class ParticleSystemController : public engine::Component {
    BULWARK_COMPONENT(ParticleSystemController)

public:
    // count particles of the system at the position, turned by angle degrees about the
    // vertical, sized by the system's start size times size.
    static void Emit(engine::ParticleSystem* system, engine::Vec3 position, float angle, float size,
                     int count);
};

// Rings on the water round a wading object: one every fMovingWavingTime seconds while it
// moves, every fStandWavingTime while it stands, from the scene's spray systems.
class WaterWaveSystem : public ParticleSystemController {
    BULWARK_COMPONENT(WaterWaveSystem)

public:
    // The wading point (its object's transform).
    engine::Ref<engine::SceneObject> RayStart;
    float yUp = 0.02f;
    float fStandWavingTime = 1.5f;
    float fMovingWavingTime = 0.3f;
    float fWaveCoolDownTime = 0.0f;
    engine::Vec2 OldPos;
    bool m_bMoving = false;
    int nWater = -1;
    engine::Ref<engine::SceneObject> goStandWaterEffect;
    engine::Ref<engine::SceneObject> goMoveWaterEffect;
    engine::Ref<engine::ParticleSystem> StandRings;
    engine::Ref<engine::ParticleSystem> StandRings2;
    engine::Ref<engine::ParticleSystem> WalkRings;
    engine::Ref<engine::ParticleSystem> WalkRings2;
    // Set by the editor; nothing reads them.
    float soundTime = 0.3f;
    float fLastSoundTime = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;

private:
    bool find_sprays();
    void ring();
};

}  // namespace bulwark
