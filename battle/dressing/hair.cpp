/*
 * Turns the object's child hierarchy into physics bones. At start it walks each chain from the top
 * down, joins every bone to the body of its parent and collects the bones in m_joint. Once all
 * chains are built, the collected bones move under one separate root. Enabling, disabling or
 * destroying the component then acts on that root.
 */
#include "battle/dressing/hair.h"

#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kBaseDepth = 1.5f;
constexpr float kSwingX = 10.0f;
constexpr float kSwingZ = 10.0f;

// 1.5 plus the run of jointed ancestors right above the bone.
float depth_of(const engine::SceneObject& bone) {
    // The bone's own joint is not counted. With no joint on the hair object, its direct child
    // gives 1.5 and the next bone 2.5, so an m_depth of 2.5 starts the colliders at the second
    // bone.
    float depth = kBaseDepth;
    for (engine::SceneObject* up = bone.parent();
         up && up->get_component<engine::ConfigurableJoint>(); up = up->parent()) {
        depth += 1.0f;
    }
    return depth;
}

}  // namespace

void hair::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_hair_root);
    v(m_joint);
}

void hair::on_start() {
    m_hair_root = &world().create_object("hair_root");
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < transform().child_count(); ++i) {
        children.push_back(&transform().child(i).object());
    }
    for (engine::SceneObject* child : children) {
        make_bone(*child, object());
        m_joint.emplace_back(child);
    }
    // Reparenting waits until all chains are built, because make_bone follows the child lists and
    // depth_of the parent links that it breaks.
    for (auto& bone : m_joint) {
        if (bone) {
            bone->transform().set_parent(&m_hair_root->transform(), engine::KeepWorldPose::yes);
        }
    }
}

void hair::make_bone(engine::SceneObject& bone, engine::SceneObject& parent_body) {
    auto& joint = bone.add_component<engine::ConfigurableJoint>();
    auto* renderer = bone.get_component<engine::MeshRenderer>();
    if (depth_of(bone) >= m_depth && renderer && renderer->enabled() &&
        !bone.get_component<engine::BoxCollider>()) {
        bone.add_component<engine::BoxCollider>();
        if (auto* body = bone.get_component<engine::Rigidbody>()) {
            body->set_mass(bone_mass);
        }
    }
    // Comes after the collider test, which reads whether the renderer is enabled.
    if (renderer) {
        renderer->set_enabled(false);
    }
    // A parent without a body gets a kinematic one, so the joint hangs from something physics does
    // not move; a body already there keeps its settings.
    auto* parent_rigid = parent_body.get_component<engine::Rigidbody>();
    if (!parent_rigid) {
        parent_rigid = &parent_body.add_component<engine::Rigidbody>();
        parent_rigid->set_kinematic(true);
    }
    joint.set_connected_body(parent_rigid);
    joint.set_x_motion(engine::JointMotion::locked);
    joint.set_y_motion(engine::JointMotion::locked);
    joint.set_z_motion(engine::JointMotion::locked);
    joint.set_angular_y_motion(engine::JointMotion::locked);
    joint.set_angular_x_motion(engine::JointMotion::limited);
    joint.set_angular_x_limits(-kSwingX, kSwingX);
    joint.set_angular_z_motion(engine::JointMotion::limited);
    joint.set_angular_z_limit(kSwingZ);
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < bone.transform().child_count(); ++i) {
        children.push_back(&bone.transform().child(i).object());
    }
    for (engine::SceneObject* child : children) {
        make_bone(*child, bone);
        m_joint.emplace_back(child);
    }
}

void hair::on_enable() {
    if (m_hair_root) {
        m_hair_root->set_active(true);
    }
}

void hair::on_disable() {
    if (m_hair_root) {
        m_hair_root->set_active(false);
    }
}

void hair::on_destroy() {
    // The bones have left this object's hierarchy, so the root that holds them has to be destroyed
    // separately.
    if (m_hair_root) {
        world().destroy(*m_hair_root);
    }
}

}  // namespace bulwark
