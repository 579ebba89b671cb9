#pragma once

#include <vector>

#include "core/message.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// The terrain's trees and grid line: each restart puts the trees' own materials back, and the
// grid line shows while the defences are being edited.
class TerrainManager : public engine::Component, public IMessage {
    BULWARK_COMPONENT(TerrainManager)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_treeains;
    engine::MaterialPtr m_mat;
    std::vector<engine::Ref<engine::SceneObject>> m_treeains2;
    engine::MaterialPtr m_mat2;
    engine::Ref<engine::SceneObject> m_editor_line;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

protected:
    void on_start() override;
    void on_destroy() override;

private:
    bool m_registered = false;
};

}  // namespace bulwark
