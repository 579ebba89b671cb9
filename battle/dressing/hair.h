#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody;
}

namespace bulwark {

// Hair of jointed bones: before the first frame every child chain of its object becomes bones
// hanging from joints (the deeper ones with colliders), moved under a root of their own. The
// root runs only while the hair does: bones whose head is switched off (a figure the
// character does not wear) would hang from nothing and fall for as long as the level lasts.
class hair : public engine::Component {
    BULWARK_COMPONENT(hair)

public:
    static constexpr float bone_mass = 0.2f;

    engine::Ref<engine::SceneObject> m_hair_root;
    std::vector<engine::Ref<engine::SceneObject>> m_joint;
    float m_depth = 2.5f;
    // Set by the editor; nothing reads them.
    float m_limit = 2.0f;
    float m_mass = 0.1f;
    float m_spring = 500.0f;
    float m_damper = 0.0f;
    float m_drift = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void make_bone(engine::SceneObject& bone, engine::SceneObject& parent_body);
};

}  // namespace bulwark
