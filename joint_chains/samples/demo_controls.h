#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "joint_chains/quiver.h"
#include "joint_chains/target_look_set.h"

namespace bulwark {

// The pointer of the demo scenes: touch 0 when there are touches, else the mouse; press and
// release are the first mouse button going down or up this frame.
struct Pointer {
    engine::Vec2 position;
    bool press = false;
    bool release = false;
};
Pointer read_pointer(const engine::World& world);

// A named set of chains gathered from objects.
class DemoDataSet : public engine::Component {
    BULWARK_COMPONENT(DemoDataSet)
public:
    std::vector<engine::Ref<engine::SceneObject>> DataComponent;
    std::string EffectName;
    std::vector<engine::Ref<Quiver>> chains;

    const std::vector<engine::Ref<Quiver>>& Chains() const { return chains; }

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
};

// Drags the camera in y and z, within bounds, while its mode is on.
class CameraOperation : public engine::Component {
    BULWARK_COMPONENT(CameraOperation)
public:
    engine::Vec3 MaxPosition;
    engine::Vec3 MiniPosition;
    engine::Vec2 MouseSensibility{1.0f, 1.0f};
    engine::Vec3 oldMousePos;
    bool cameraMode = false;
    bool mouseF = false;
    engine::Ref<engine::Camera> cam;

    bool CameraModeF() const { return cameraMode; }
    void CameraModeF(bool on) { cameraMode = on; }

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;
};

// Turns an object about y by dragging while its mode is on.
class RotationTest : public engine::Component {
    BULWARK_COMPONENT(RotationTest)
public:
    engine::Ref<engine::SceneObject> TargetObj;
    engine::Ref<engine::SceneObject> TestObj;
    float RotSpeed = 1.0f;
    engine::Ref<engine::Camera> cam;
    bool RotationTestMode = false;
    bool mouseF = false;
    engine::Vec3 oldmousePos;
    engine::Vec3 mousePos;

    bool RotationTestF() const { return RotationTestMode; }
    void RotationTestF(bool on) { RotationTestMode = on; }
    void turn_step();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;

private:
    engine::Vec3 pointer_in_world() const;
};

// The demo character's controller: animation commands from the buttons, the wind switch,
// camera or object dragging, and a look at the camera every few seconds.
class DemoButtonSet : public engine::Component {
    BULWARK_COMPONENT(DemoButtonSet)
    BULWARK_METHODS()
public:
    engine::Ref<engine::SceneObject> AnimatorObject;
    engine::Ref<engine::SceneObject> LookTarget;
    engine::Ref<TargetLookSet> TLSObject;
    engine::Vec3 WindEffectVec;
    engine::Vec3 WindPendulum;
    float WindEffectSp = 0.0f;
    bool LookMode = false;
    bool windOnOff = false;
    engine::Ref<engine::Animator> animator;
    std::string animMode;
    engine::Ref<CameraOperation> CamOpe;
    engine::Ref<RotationTest> RotTes;
    engine::Ref<engine::CanvasText> infoText;
    float expression = 0.0f;
    float timeData = 0.0f;
    std::vector<engine::Ref<Quiver>> wind_chains;
    std::vector<engine::Ref<DemoDataSet>> ddSst;
    engine::Vec3 oldLookPos;
    engine::Ref<engine::SceneObject> camTra;
    engine::Ref<TargetLookSet> targetlS;

    void AnimatorSet(const std::string& command);
    void WindEffectSet(bool on);
    void StopLE(bool on);
    void LookEventSet(bool look);
    void EyesAnimatorSet();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bulwark
