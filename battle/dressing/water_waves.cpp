/*
 * Emits ring particles where a downward ray meets the water at a wading point. Each update
 * compares the point's horizontal position with the last one and runs down a cooldown; when that
 * expires, ring casts the ray and hands the hit point to Emit, which overwrites the particles it
 * has just spawned. The spray systems are found in the scene by name, and m_bMoving picks the pair
 * to use.
 */
#include "battle/dressing/water_waves.h"

#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kRayLift = 2.0f;
constexpr float kRayLength = 3.0f;
constexpr float kMovedFarther = 0.01f;

}  // namespace

void ParticleSystemController::Emit(engine::ParticleSystem* system, engine::Vec3 position,
                                    float angle, float size, int count) {
    if (!system || count <= 0) {
        return;
    }
    engine::Transform& turned = system->transform();
    const engine::Quat old = turned.rotation();
    // Turned only for the emission: without the old rotation put back at the end, the angles would
    // add up from call to call.
    turned.set_rotation(engine::Quat::euler(0.0f, angle, 0.0f) * old);
    system->emit(count);
    std::vector<engine::Particle> particles = system->get_particles();
    // The last count entries are taken as the new ones: with 12 particles and a count of 2,
    // indices 10 and 11 change. A system holding no more than count has all of them changed, and
    // the subtraction cannot wrap.
    const std::size_t first =
        particles.size() > static_cast<std::size_t>(count) ? particles.size() - count : 0;
    for (std::size_t i = first; i < particles.size(); ++i) {
        particles[i].position = position;
        particles[i].size = system->start_size * size;
        particles[i].rotation = angle;
    }
    system->set_particles(std::move(particles));
    system->play();
    turned.set_rotation(old);
}

void WaterWaveSystem::visit_refs(engine::RefVisitor& v) {
    ParticleSystemController::visit_refs(v);
    v(RayStart);
    v(goStandWaterEffect);
    v(goMoveWaterEffect);
    v(StandRings);
    v(StandRings2);
    v(WalkRings);
    v(WalkRings2);
}

// Looked up once; a missing spray stops the rings for good.
bool WaterWaveSystem::find_sprays() {
    if (goStandWaterEffect && goMoveWaterEffect) {
        return true;
    }
    goStandWaterEffect = world().find("scene_StandSpray");
    goMoveWaterEffect = world().find("scene_MoveSpray");
    if (!goStandWaterEffect || !goMoveWaterEffect) {
        // With RayStart cleared, update returns at once, so the search by name is not repeated
        // every frame.
        RayStart = nullptr;
        return false;
    }
    auto pick = [](engine::SceneObject& spray, engine::Ref<engine::ParticleSystem>& first,
                   engine::Ref<engine::ParticleSystem>& second) {
        const auto systems =
            spray.get_components_in_children<engine::ParticleSystem>(engine::IncludeInactive::yes);
        // A spray with fewer than two systems leaves null references, which Emit ignores.
        first = systems.size() > 0 ? systems[0] : nullptr;
        second = systems.size() > 1 ? systems[1] : nullptr;
    };
    pick(*goStandWaterEffect, StandRings, StandRings2);
    pick(*goMoveWaterEffect, WalkRings, WalkRings2);
    return true;
}

void WaterWaveSystem::update() {
    if (!RayStart || !find_sprays()) {
        return;
    }
    const engine::Vec3 at = RayStart->transform().position();
    const engine::Vec2 p(at.x, at.z);
    m_bMoving = (p - OldPos).magnitude() > kMovedFarther;
    OldPos = p;
    const float dt = world().clock().delta_time();
    // The cooldown is counted in standing time and drains faster on the move: with 1.5 and 0.3 it
    // runs five times as fast, so a full 1.5 lasts 0.3 seconds.
    fWaveCoolDownTime -= m_bMoving ? dt * fStandWavingTime / fMovingWavingTime : dt;
    if (fWaveCoolDownTime < 0.0f) {
        fWaveCoolDownTime = fStandWavingTime;
        ring();
    }
}

void WaterWaveSystem::ring() {
    auto* physics = world().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return;
    }
    nWater = physics->layers().name_to_layer("Water");
    if (nWater < 0) {
        return;
    }
    // The ray starts 2 above the point and is 3 long, so for a point at height 0 it finds water
    // between 2 and -1.
    const engine::Vec3 from = RayStart->transform().position() + engine::Vec3(0.0f, kRayLift, 0.0f);
    const auto hit = physics->raycast(from, engine::Vec3(0.0f, -1.0f, 0.0f), kRayLength,
                                      engine::layer_bit(nWater));
    if (!hit || !hit->object || hit->object->layer() != nWater) {
        return;
    }
    const engine::Vec3 point = hit->point + engine::Vec3(0.0f, yUp, 0.0f);
    const float angle = transform().root().euler_angles().y;
    engine::ParticleSystem* first = m_bMoving ? WalkRings.get() : StandRings.get();
    engine::ParticleSystem* second = m_bMoving ? WalkRings2.get() : StandRings2.get();
    Emit(first, point, angle, 1.0f, 1);
    Emit(second, point, angle, 1.0f, 1);
}

}  // namespace bulwark
