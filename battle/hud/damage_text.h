#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A floating damage number taken from the pool "damage_text": it pops up over its unit's
// centre to a random height, falls back through it and drifts sideways, then goes back to
// its pool after half a second of game time, or at once when the unit is gone. Positions are
// in the numbers' root, whose units are screen pixels times 640 / screen width.
class damage_text : public engine::Component {
    BULWARK_COMPONENT(damage_text)

public:
    static constexpr float kPhaseEnd = 4.0f;
    // Radians per second: the phase reaches its end in 0.5 s.
    static constexpr float kPhaseSpeed = 8.0f;
    static constexpr float kRootWidth = 640.0f;
    static constexpr float kMaxDrift = 25.0f;
    static constexpr float kMinJump = 50.0f;
    static constexpr float kMaxJump = 90.0f;

    engine::Ref<engine::SceneObject> m_unit;
    // Where the unit's centre lies in the numbers' root.
    engine::Vec3 m_start_pos;
    // 0 to kPhaseEnd.
    float m_angle = 0.0f;
    // x: sideways drift per second; y: jump height.
    engine::Vec3 m_add;
    // Offset from m_start_pos.
    engine::Vec3 m_pos;
    // Screen pixels to root units, on both axes.
    float _scale_x = 1.0f;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_unit);
    }

    // Starts the animation anew with a new drift and jump.
    void init();

protected:
    void on_enable() override { init(); }
    void update() override;

private:
    // The unit's centre: a survivor's box collider, any other unit's character controller.
    static engine::Vec3 anchor(const engine::SceneObject& unit);
    void return_to_pool();
};

}  // namespace bulwark
