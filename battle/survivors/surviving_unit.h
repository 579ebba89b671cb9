#pragma once

#include "battle/survivors/surviving_base.h"

namespace engine {
class CharacterController;
}

namespace bulwark {

// The melee survivor: walks out to the nearest living zombie within its guard range, hits it
// and up to kExtraHits more zombies within its reach and 45 degrees of its facing every
// attack_speed seconds, and walks back home once none is left in range.
class SurvivingUnit : public SurvivingBase {
    BULWARK_COMPONENT(SurvivingUnit)

public:
    static constexpr int kExtraHits = 2;
    static constexpr float kArcDegrees = 45.0f;
    static constexpr float kHomeTolerance = 0.25f;
    static constexpr float kWalkAnimSpeed = 0.5f;
    static constexpr const char* kSpeedParameter = "Speed_f";

    // Its own target, apart from the base's.
    engine::Ref<engine::SceneObject> _target_unit;
    // Until the next hit may land; runs only while in reach, kept across pool trips.
    float m_attack_timer = 2.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // The search: a target to turn to (true), or the walk home.
    bool AT() override;
    // True when the target is in reach; otherwise a step towards it, or a search.
    bool Move();
    void Attack() override;

protected:
    void update() override;

private:
    zombie* own_target() const;
    void walk_towards(engine::Vec3 point);
    void set_speed(float speed);
};

}  // namespace bulwark
