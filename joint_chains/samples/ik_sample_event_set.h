#pragma once

#include "engine/canvas/canvas.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "joint_chains/samples/move_lpos_set.h"

namespace bulwark {

// The IK scene's controller: two sliders turn the target holders, two buttons extend or
// return the chains, one toggles a rigid body's gravity.
class IKSampleEventSet : public engine::Component {
    BULWARK_COMPONENT(IKSampleEventSet)
    BULWARK_METHODS()
public:
    engine::Ref<engine::SceneObject> MLPaObj;
    engine::Ref<engine::SceneObject> MLPbObj;
    engine::Ref<engine::SceneObject> OpaObj;
    engine::Ref<engine::SceneObject> OpbObj;
    engine::Ref<engine::SceneObject> sliderA;
    engine::Ref<engine::SceneObject> sliderB;
    engine::Ref<engine::SceneObject> OpcObj;
    engine::Ref<MoveLPosSet> mlpa;
    engine::Ref<MoveLPosSet> mlpb;
    bool mplaf = false;
    bool mplbf = false;
    engine::Quat oldqa;
    engine::Quat oldqb;
    engine::Ref<engine::CanvasSlider> slia;
    engine::Ref<engine::CanvasSlider> slib;
    engine::Ref<engine::Rigidbody> rig;

    // second: the second chain (b), else the first (a).
    void StartMLPSet(bool second);
    void StopRigidbody();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void update() override;
};

}  // namespace bulwark
