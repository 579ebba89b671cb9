/*
 * Reacts to bus messages by putting one material on each of two tree lists, or by switching the
 * editing line on or off. It listens from on_start until on_destroy and keeps nothing between
 * messages except whether it registered.
 */
#include "battle/dressing/terrain_manager.h"

#include "core/message_center.h"
#include "engine/render/mesh_renderer.h"

namespace bulwark {

namespace {

void dress(const std::vector<engine::Ref<engine::SceneObject>>& trees,
           const engine::MaterialPtr& material) {
    for (const auto& tree : trees) {
        // An empty reference or a tree without a mesh renderer is passed over, so it does not keep
        // the rest from being dressed.
        if (auto* renderer = tree ? tree->get_component<engine::MeshRenderer>() : nullptr) {
            renderer->set_shared_material(material);
        }
    }
}

}  // namespace

void TerrainManager::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_treeains);
    v(m_treeains2);
    v(m_editor_line);
}

void TerrainManager::on_start() {
    if (auto* bus = cmessage_center::instance()) {
        bus->add_handle(this);
        m_registered = true;
    }
}

void TerrainManager::on_destroy() {
    // If on_start found no bus, there is nothing to remove.
    if (auto* bus = cmessage_center::instance(); bus && m_registered) {
        bus->remove_handle(this);
    }
}

void TerrainManager::message(const s_message& message) {
    if (message.m_type == "restart_game" || message.m_type == "restart_treeains") {
        dress(m_treeains, m_mat);
        dress(m_treeains2, m_mat2);
    } else if (message.m_type == "start_edit_model" || message.m_type == "end_edit_model") {
        if (m_editor_line) {
            m_editor_line->set_active(message.m_type == "start_edit_model");
        }
    }
}

}  // namespace bulwark
