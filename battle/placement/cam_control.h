#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class ModelDrage;

// The battle camera rig (the scene object "cam_control"): follows its target with lag, adds
// the camera shake that sys::cam_shake starts, keeps its position inside the rectangle of the
// configuration section "rect_camera", and switches the edit mode of its drag component.
class cam_control : public engine::Component {
    BULWARK_COMPONENT(cam_control)

public:
    static constexpr const char* kEditCameraPath = "FortEditCam";
    static constexpr const char* kRectSection = "rect_camera";
    // The shake amplitude falls by this much per second of frame time.
    static constexpr float kShakeFall = 3.0f;

    engine::Ref<engine::SceneObject> m_unit;
    float m_speed = 1.0f;
    // The smoothed follow position, never clamped.
    engine::Vec3 m_pos;
    engine::Vec3 m_add;
    // x minimum x, y maximum x, z minimum z, w maximum z.
    engine::Vec4 m_rect;
    engine::Ref<ModelDrage> m_ModelCamera;

    void visit_refs(engine::RefVisitor& v) override;

    // A missing object is ignored.
    void SetTaget(engine::SceneObject* obj);
    void StartEditModel();
    void EndEditModel();
    engine::SceneObject* GetFort() const;
    engine::SceneObject* GetDestroy() const;
    // A missing or malformed key throws, which abandons the rest of the reading.
    void SetCameraRect(const std::string& section);

protected:
    void on_create() override;
    void on_start() override;
    void late_update() override;
};

}  // namespace bulwark
