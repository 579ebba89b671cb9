#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The bonus drone of the intermission: it sweeps from edge to edge of its parent for a while,
// then flies off and goes back to its pool. Tapping it opens the gold-doubling offer.
class Drone : public engine::Component {
    BULWARK_COMPONENT(Drone)
    BULWARK_METHODS()

public:
    float m_border = 0.0f;
    float m_speed = 0.0f;
    float m_time = 10.0f;
    engine::Vec3 m_taget_pos;
    float m_lerp_pos = 0.0f;
    bool isLeft = true;
    bool isEnd = false;
    float m_localPosition_z = 0.0f;
    // The interface element whose depth the drone follows.
    engine::Ref<engine::SceneObject> m_taget_transform;

    void visit_refs(engine::RefVisitor& v) override;

    // Starts a sweep tracking the target element; without a target nothing happens.
    void Pos(engine::Transform* target);
    // Gives the drone back to the object pool on its parent (once per start).
    void ReturnObject();
    // The drone's button: posts "show_double_glod" and gives the drone back.
    void OnClick(engine::SceneObject* sender);
    // Works out the depth of the glide targets from the tracked element's screen point.
    void UpdatePosY();

protected:
    void update() override;
};

}  // namespace bulwark
