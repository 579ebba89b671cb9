#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A laid mine: the first zombie that enters its trigger sets it off.
class landmine : public engine::Component {
    BULWARK_COMPONENT(landmine)

public:
    engine::Ref<engine::SceneObject> m_explosion;
    int m_damage = 0;
    float m_range = 0.0f;
    std::string m_tag;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_explosion);
    }

    void on_trigger_enter(engine::Collider& other) override;

protected:
    // A mine laid again (taken back from its pool) is armed again.
    void on_enable() override { m_exploded = false; }
    void on_start() override;

private:
    // Several bodies may enter in one step; the mine goes off for the first only.
    bool m_exploded = false;
};

}  // namespace bulwark
