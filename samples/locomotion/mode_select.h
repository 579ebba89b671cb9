#pragma once

#include "engine/scene/component.h"

namespace engine {
class NavAgent;
}

namespace bulwark {

// A key test of the navigation agent: releasing S sends the agent to `taget` and logs how the
// path came out.
class mode_select : public engine::Component {
    BULWARK_COMPONENT(mode_select)
public:
    engine::Ref<engine::NavAgent> m_NavMeshAgent;
    engine::Ref<engine::SceneObject> taget;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void update() override;
};

}  // namespace bulwark
