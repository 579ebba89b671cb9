/*
 * Steps through frames on a timer and shows each one on the object's material. on_start cuts the
 * texture into cell offsets unless a texture list was supplied, and update_anim advances
 * m_anim_cur through whichever of the two is in use. The timer runs only while the component is
 * enabled, and the index survives a pause.
 */
#include "screens/widgets/texture_anim.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/method_table.h"

namespace bulwark {

const engine::MethodTable& texture_anim::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("update_anim", &texture_anim::update_anim);
    return table;
}

engine::Material* texture_anim::material() const {
    auto* renderer = get_component<engine::MeshRenderer>();
    return renderer ? &renderer->material() : nullptr;
}

// The cells are laid out column by column, bounds included, at most m_anim_num + 1 of them.
void texture_anim::on_start() {
    engine::Material* mat = material();
    if (!m_textures.empty() || !mat || !mat->main_texture()) {
        return;
    }
    const auto width = static_cast<float>(mat->main_texture()->width);
    const auto height = static_cast<float>(mat->main_texture()->height);
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    // Above 1, the cut values are numbers of cells: a width of 256 cut by 4 gives 64. Otherwise
    // m_width and m_height are used as cell sizes in pixels.
    if (m_cut_height > 1.0f || m_cut_width > 1.0f) {
        m_height = height / m_cut_height;
        m_width = width / m_cut_width;
    }
    int i = 0;
    for (float x = 0.0f; x <= width; x += m_width) {
        for (float y = 0.0f; y <= height && i <= m_anim_num; y += m_height) {
            m_anims.emplace_back(x / width, y / height);
            ++i;
        }
    }
    // The scale shrinks the view to one cell, for example 64 / 256 = 0.25 of the width.
    mat->set_main_texture_scale(engine::Vec2(m_width / width, m_height / height));
}

void texture_anim::on_enable() {
    invoke_repeating("update_anim", m_dur, m_dur);
}

void texture_anim::on_disable() {
    cancel_invoke("update_anim");
}

void texture_anim::update_anim() {
    const bool textures = !m_textures.empty();
    const int count = static_cast<int>(textures ? m_textures.size() : m_anims.size());
    // The index moves before the frame is shown, so four looping frames starting at 0 appear as 1,
    // 2, 3, 0. Without m_loop the last frame stays.
    if (m_anim_cur < count - 1) {
        ++m_anim_cur;
    } else if (m_loop) {
        m_anim_cur = 0;
    }
    engine::Material* mat = material();
    // An empty list must stop here, before index 0 is read.
    if (!mat || count == 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(m_anim_cur);
    if (textures) {
        mat->set_main_texture(m_textures[index]);
    } else {
        mat->set_main_texture_offset(m_anims[index]);
    }
}

}  // namespace bulwark
