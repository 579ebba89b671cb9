/*
 * Copies a texture through a material into a camera's target each frame, and builds such a feed
 * from an existing camera.
 */
#include "screens/widgets/ui_post_render.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void ui_post_render::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_ui_cam);
}

void ui_post_render::on_start() {
    // The field of view is copied once, so later changes to this camera do not reach the UI
    // camera.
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

ui_post_render& add_tinted_feed(engine::SceneObject& object, const engine::Camera& source,
                                engine::Color tint) {
    auto& screen = object.add_component<engine::Camera>();
    // A depth one above the source makes this camera come after it, and the empty culling mask
    // keeps scene objects out of the picture.
    screen.depth = source.depth + 1.0f;
    screen.culling_mask = 0;
    screen.target_texture =
        std::make_shared<engine::RenderTexture>(source.pixel_width(), source.pixel_height());
    auto& feed = object.add_component<ui_post_render>();
    // The source needs its target texture before this call; with none, late_update has nothing to
    // draw.
    feed.m_textrue = source.target_texture;
    feed.m_mat = std::make_shared<engine::Material>();
    feed.m_mat->set_color(tint);
    return feed;
}

}  // namespace bulwark
