#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// An effect that flies to a target at m_speed units per second, facing it, and is removed
// on arrival (or at once when it has no target).
class effect_cast : public engine::Component {
    BULWARK_COMPONENT(effect_cast)

public:
    engine::Ref<engine::SceneObject> m_target_pos;
    float m_speed = 60.0f;
    // Set by the editor; nothing reads them.
    std::string m_target_unit;
    std::string m_effect;
    std::string m_action;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

// An effect stretched between two objects: it sits at m_src, faces m_target and is scaled
// along z so that its length at scale 1 (m_length) spans the distance.
class effect_link : public engine::Component {
    BULWARK_COMPONENT(effect_link)

public:
    engine::Ref<engine::SceneObject> m_src;
    engine::Ref<engine::SceneObject> m_target;
    float m_length = 1.0f;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

}  // namespace bulwark
