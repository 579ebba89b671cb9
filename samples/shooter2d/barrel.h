/*
 * Declares a barrel that takes damage through Damageable, with the values and references its
 * explosion uses.
 */
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "samples/shooter2d/shooter_common.h"

namespace engine {
class AudioSource;
}

namespace bulwark::shooter2d {

// Bursts once shot through: hurts and pushes whatever is "Alive" around it.
class Barrel : public engine::Component, public Damageable {
    BULWARK_COMPONENT(Barrel)
public:
    int durability = 3;
    int damage = 50;
    float explosionForce = 1000.0f;
    // Measured to an object's position, not its outline, with the edge included.
    float explosionRadius = 20.0f;
    engine::Ref<engine::SceneObject> explosion;
    std::string explosionSound;
    engine::Ref<engine::AudioSource> audio;

    // Only subtracts. update() notices when the value reaches zero or less, so the explosion
    // doesn't run inside the caller's hit.
    void Damaged(int dmg) override { durability -= dmg; }
    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;

private:
    engine::Routine Explode();
};

}  // namespace bulwark::shooter2d
