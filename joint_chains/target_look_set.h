#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// Turns a head bone (and the bones that share its local rotation) toward a look target after
// animation: blended in whenever the look point moves, dropped while the target is behind,
// held within per-axis limits around the rest rotation.
class TargetLookSet : public engine::Component {
    BULWARK_COMPONENT(TargetLookSet)
public:
    engine::Ref<engine::SceneObject> RootObj;
    engine::Ref<engine::Camera> CameraObj;
    engine::Ref<engine::SceneObject> CenterObj;
    engine::Ref<engine::SceneObject> CenterObjGol;
    std::vector<engine::Ref<engine::SceneObject>> OperationObj;
    engine::Ref<engine::SceneObject> LookTargetObj;
    bool TargetLook = true;
    float LookRotSpeed = 0.01f;
    float AddRoll = 1.0f;
    bool FreeRoll = false;
    bool ResetRoll = true;
    bool RateDecline = true;
    engine::Vec3 OffsetTarget;
    bool FixX = false;
    bool FixY = false;
    bool FixZ = false;
    engine::Vec3 MaxRange;
    engine::Vec3 MiniRange;
    engine::Vec3 oldEyeTgt;
    engine::Vec3 oldPvd;
    float headrotAng = 0.0f;
    float sysTime = 0.02f;
    float fpsTime = 1.0f;
    float outDot = 0.0f;
    engine::Quat OldAng;
    engine::Quat OldRA;
    engine::Quat ctrqd;
    engine::Vec3 ltpos;

    void ReHeadRotationSet();
    void Init();
    void TargetPosSet();
    engine::Vec3 PosRotSet(engine::Vec3 od, engine::Vec3 md, engine::Vec3 td,
                           const engine::Transform& tra) const;
    engine::Quat fixingSet(const engine::Quat& q, const engine::Quat& base) const;
    // The look point: the target's position plus the offset scaled by its distance.
    engine::Vec3 look_point();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override { Init(); }
    void on_start() override;
    void late_update() override;
};

class TargetLookSet_j : public TargetLookSet {
    BULWARK_COMPONENT(TargetLookSet_j)
};

}  // namespace bulwark
