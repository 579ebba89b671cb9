/*
 * Blends a face mesh between two source meshes and plays face animations named by bus messages.
 * on_create checks the sources and sets m_ready only when all checks pass; until then update does
 * no morphing. Afterwards each frame passes m_src_id, m_dst_id and m_lerp to SetComplexMorph,
 * which rewrites the vertices of m_Mesh when one of them has changed.
 */
#include "battle/dressing/expression.h"

#include <string>

#include "core/message_center.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

void expression::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_base);
}

void expression::on_create() {
    auto* filter = m_base ? m_base->get_component<engine::MeshFilter>() : nullptr;
    for (std::size_t i = 0; i < m_Meshes.size(); ++i) {
        if (!m_Meshes[i]) {
            engine::DebugLog::write("MeshMorpher mesh  " + std::to_string(i) +
                                    " has not been setup correctly");
            return;
        }
    }
    if (m_Meshes.size() < 2) {
        engine::DebugLog::write("The mesh morpher needs at least 2 source meshes");
        return;
    }
    if (!filter) {
        return;
    }
    filter->set_shared_mesh(m_Meshes[0]);
    m_Mesh = &filter->mesh();
    // Vertices are blended pair by pair by index, so one source with a different count keeps the
    // morph off.
    for (std::size_t i = 1; i < m_Meshes.size(); ++i) {
        if (m_Meshes[i]->vertex_count() != m_Meshes[0]->vertex_count()) {
            engine::DebugLog::write("Mesh " + std::to_string(i) +
                                    " doesn't have the same number of vertices as the first mesh");
            return;
        }
    }
    m_ready = true;
}

void expression::on_start() {
    if (auto* bus = cmessage_center::instance()) {
        bus->add_handle(this);
        m_registered = true;
    }
}

void expression::on_destroy() {
    if (auto* bus = cmessage_center::instance(); bus && m_registered) {
        bus->remove_handle(this);
    }
}

void expression::message(const s_message& message) {
    if (message.m_type != "face_ex_name" || message.m_string.empty()) {
        return;
    }
    const std::string& name = message.m_string[0];
    // Only a name found among m_anims reaches the animator; an unknown one is ignored.
    for (const auto& clip : m_anims) {
        if (clip && clip->name() == name) {
            if (auto* states = get_component<engine::Animator>()) {
                states->play(name);
            }
            return;
        }
    }
}

void expression::set_target(int dst) {
    // A new target always starts from mesh 0, the base; m_lerp is left as it is.
    m_src_id = 0;
    m_dst_id = dst;
}

void expression::update() {
    if (m_ready && !m_Meshes.empty()) {
        SetComplexMorph(m_src_id, m_dst_id, m_lerp);
    }
}

void expression::SetComplexMorph(int src, int dst, float t) {
    const auto count = static_cast<int>(m_Meshes.size());
    if (!m_ready || !m_Mesh || src < 0 || dst < 0 || src >= count || dst >= count) {
        return;
    }
    // The exact comparison of t is enough here: it only spares the work when nothing was changed
    // since the last call.
    if (src == m_old_srcIndex && dst == m_old_dstIndex && t == m_old_t) {
        return;
    }
    m_old_srcIndex = src;
    m_old_dstIndex = dst;
    m_old_t = t;
    // The two buffers take turns, so the vertices of the previous morph stay untouched while the
    // new ones are written.
    std::vector<engine::Vec3>& buffer = m_flag ? m_vest2 : m_vest1;
    m_flag = !m_flag;
    const auto& from = m_Meshes[static_cast<std::size_t>(src)]->vertices();
    const auto& to = m_Meshes[static_cast<std::size_t>(dst)]->vertices();
    buffer.resize(static_cast<std::size_t>(m_Mesh->vertex_count()));
    for (std::size_t i = 0; i < buffer.size() && i < from.size() && i < to.size(); ++i) {
        // With 2 in the source, 6 in the target and t at 0.25 this gives 3. t is not clamped: 1.5
        // goes past the target to 8.
        buffer[i] = from[i] + (to[i] - from[i]) * t;
    }
    m_Mesh->set_vertices(buffer);
    // Bounds come after the vertices, since they are worked out from the new shape.
    m_Mesh->recalculate_bounds();
}

}  // namespace bulwark
