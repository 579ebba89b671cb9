#pragma once

#include "engine/math/vec.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"

namespace engine {

// Keeps its widget tree over a 3D object: in the late pass the target's position plus a
// world offset goes through the camera (the given one, else the main camera) to the screen
// and from there to the root's layout, and the object is placed there (its local z kept).
// Behind the camera the panel is culled: hidden and not hit until the target is in front. It
// is culled too while the target is hidden, being destroyed or gone.
class UiFollowTarget : public UiPanel {
    BULWARK_COMPONENT(UiFollowTarget)
public:
    SceneObject* target() const { return m_target.get(); }
    void set_target(SceneObject* target) { m_target = target; }
    Vec3 world_offset() const { return m_offset; }
    void set_world_offset(Vec3 offset) { m_offset = offset; }
    Camera* camera() const { return m_camera.get(); }
    void set_camera(Camera* camera) { m_camera = camera; }

    // Places it now.
    void follow();

    void visit_refs(RefVisitor& v) override;

protected:
    void late_update() override { follow(); }

private:
    Ref<SceneObject> m_target;
    Vec3 m_offset;
    Ref<Camera> m_camera;
    // Asked every frame: the search of the components up the hierarchy runs only when the
    // way up changes.
    UiRootLookup m_root;
};

}  // namespace engine
