#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "joint_chains/quiver.h"
#include "joint_chains/quiver_catch.h"

namespace bulwark {

// Extends a chain by offsetting its joints' local positions and switches the chain's solver
// off while extending and back on once out: at rest -> extending -> extended (solver weight
// grows) -> returning (joints blend back to their start rotations) -> at rest.
class MoveLPosSet : public engine::Component {
    BULWARK_COMPONENT(MoveLPosSet)
public:
    bool ChildAutoSetOn = false;
    engine::Ref<engine::SceneObject> RootObj;
    std::vector<engine::Ref<engine::SceneObject>> JointObj;
    engine::Ref<Quiver> QuiverObj;
    engine::Ref<QuiverCatch> QVCatchObj;
    bool StartMPS = false;
    bool MovePower = false;
    engine::Vec3 MoveVec;
    float ShotMoveSpeed = 0.2f;
    float ReturnMoveSpeed = 0.005f;
    float EndRange = 1.0f;
    std::vector<engine::Vec3> basePos;
    std::vector<engine::Quat> baseRot;
    float sysTime = 0.02f;
    float fpsTime = 1.0f;
    float vecData = 0.0f;
    float powd = 1.0f;
    float movRes = 0.0f;
    float solver_weight = 0.0f;
    float gravity = 0.0f;
    bool setQV = false;
    bool hitIK = false;

    // The development editor's check: fills JointObj from RootObj when ChildAutoSetOn.
    void ChildAutoSet();
    void MoveObjSet(bool extending);
    void QVDataSet(bool on);

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void on_start() override;
    void update() override;
};

class MoveLPosSet_j : public MoveLPosSet {
    BULWARK_COMPONENT(MoveLPosSet_j)
};

}  // namespace bulwark
