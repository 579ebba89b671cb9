/*
 * Places a panel over a 3D object by taking the target's position from world to screen, to the
 * root's layout, back to world and into the parent's space.
 */
#include "engine/ui/ui_follow_target.h"

#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace engine {

void UiFollowTarget::follow() {
    const SceneObject* target = m_target.get();
    const Camera* camera = m_camera ? m_camera.get() : Camera::main(world());
    const UiRoot* root = m_root.of(object());
    if (!target || !target->active_in_hierarchy() || target->is_destroying()) {
        set_culled(true);
        return;
    }
    // Without a camera or root, both the place and the culled state stay as they were.
    if (!camera || !root) {
        return;
    }
    const Vec3 screen = camera->world_to_screen_point(target->transform().position() + m_offset);
    // Also shows the panel again once the target is back in front.
    set_culled(!(screen.z > 0.0f));
    if (culled()) {
        return;
    }
    const Vec2 layout = root->screen_to_layout({screen.x, screen.y});
    const Vec3 world_point = root->transform().transform_point({layout.x, layout.y, 0.0f});
    const Transform* parent = transform().parent();
    // The position is set relative to the parent, so the world point is converted first.
    Vec3 local = parent ? parent->inverse_transform_point(world_point) : world_point;
    local.z = transform().local_position().z;
    transform().set_local_position(local);
}

void UiFollowTarget::visit_refs(RefVisitor& v) {
    UiPanel::visit_refs(v);
    v(m_target);
    v(m_camera);
}

}  // namespace engine
