#include "screens/widgets/ui_post_render.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/world.h"

namespace bulwark {

void ui_post_render::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_ui_cam);
}

void ui_post_render::on_start() {
    if (auto* camera = get_component<engine::Camera>(); camera && m_ui_cam) {
        m_ui_cam->field_of_view = camera->field_of_view;
    }
}

void ui_post_render::late_update() {
    auto* camera = get_component<engine::Camera>();
    auto* graphics = world().find_service<engine::Graphics>();
    if (camera && camera->target_texture && graphics && m_textrue) {
        graphics->blit(m_textrue, camera->target_texture, m_mat);
    }
}

}  // namespace bulwark
