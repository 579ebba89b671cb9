#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// Holds the three display objects of a grenade in the character's presentation.
class grenade_show : public engine::Component {
    BULWARK_COMPONENT(grenade_show)

public:
    engine::Ref<engine::SceneObject> m_item1;
    engine::Ref<engine::SceneObject> m_item2;
    engine::Ref<engine::SceneObject> m_item3;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_item1);
        v(m_item2);
        v(m_item3);
    }
};

}  // namespace bulwark
