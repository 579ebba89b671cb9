#pragma once

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class SceneObject;
struct Color;
}  // namespace engine

namespace bulwark {

// Draws a texture through a material into the target texture of the camera on its object,
// once a frame after the game's per-frame work; the UI camera takes that camera's field of
// view.
class ui_post_render : public engine::Component {
    BULWARK_COMPONENT(ui_post_render)

public:
    engine::TexturePtr m_textrue;
    engine::MaterialPtr m_mat;
    engine::Ref<engine::Camera> m_ui_cam;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void late_update() override;
};

// A screen's feed: a camera on the object that draws nothing itself, into a texture of the
// source camera's size, just after the source; and the post render that draws the source's
// picture into it through a plain material of the tint. A monitor shows the feed's texture.
ui_post_render& add_tinted_feed(engine::SceneObject& object, const engine::Camera& source,
                                engine::Color tint);

}  // namespace bulwark
