#pragma once

#include <vector>

#include "core/message.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A face: its mesh morphs between source meshes by m_lerp, and a bus message can switch its
// animator to one of the allowed face states.
class expression : public engine::Component, public IMessage {
    BULWARK_COMPONENT(expression)

public:
    engine::Ref<engine::SceneObject> m_base;
    std::vector<engine::MeshPtr> m_Meshes;
    // The mesh filter's own copy, which the morph writes.
    engine::Mesh* m_Mesh = nullptr;
    float m_lerp = 0.0f;
    int m_src_id = 0;
    int m_dst_id = 0;
    std::vector<engine::AnimationClipPtr> m_anims;
    std::vector<engine::Vec3> m_vest1;
    std::vector<engine::Vec3> m_vest2;
    bool m_flag = false;
    int m_old_srcIndex = -1;
    int m_old_dstIndex = -1;
    float m_old_t = -1.0f;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    void set_target(int dst);
    void SetComplexMorph(int src, int dst, float t);
    // False when the set-up failed (logged) and the face stays as it is.
    bool ready() const { return m_ready; }

protected:
    void on_create() override;
    void on_start() override;
    void update() override;
    void on_destroy() override;

private:
    bool m_ready = false;
    bool m_registered = false;
};

}  // namespace bulwark
