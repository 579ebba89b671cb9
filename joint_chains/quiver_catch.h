#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "joint_chains/quiver.h"

namespace bulwark {

// Catching for IK chains: when a chain's IK joint touches a sphere, its target is moved to the
// contact (riding on the sphere's parent unless WorldPos) and pulls unconditionally; once the
// catch is cleared and the joint is free, the target goes back to the world pose it had at
// start, taken off any parent unless WorldPos. Per-chain arrays are indexed [chain][target].
class QuiverCatch : public engine::Component {
    BULWARK_COMPONENT(QuiverCatch)
public:
    template <class T>
    using Table = std::vector<std::vector<T>>;

    bool QVAutoSetOn = false;
    std::vector<engine::Ref<engine::SceneObject>> QuiverObj;
    bool QuiverCatchOn = true;
    bool AvoidanceOn = true;
    bool RangeOutOn = false;
    bool WorldPos = false;
    float Friction = 0.99f;
    bool AddRandom = false;
    engine::Vec3 AddRand{1.0f, 1.0f, 1.0f};
    Table<bool> Catch;
    std::vector<engine::Ref<Quiver>> QVList;
    Table<engine::Vec3> basePos;
    Table<engine::Vec3> baseScale;
    Table<engine::Quat> baseRot;
    Table<engine::Vec3> oldPos;
    Table<bool> rndF;
    Table<bool> hitF;

    Table<bool>& CatchSet() { return Catch; }

    // Clears every catch flag of every registered chain.
    void CatchAllClear();
    // The development editor's check; registers the chains of QuiverObj when QVAutoSetOn.
    void validate();
    void Init();
    void BasePosSet();
    void confirmation();
    static engine::Vec3 HitTest(engine::Vec3 C, engine::Vec3 p, float Rs, float Rj);
    void BaseReturnSet(Quiver& chain, int c, int t);

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override { BasePosSet(); }
    void update() override;

private:
    void catch_target(Quiver& chain, int c, int t, engine::Vec3 hp);
    engine::Vec3 random_catch_point(const QuiverColliderClass& S, engine::Vec3 hp);
};

class QuiverCatch_j : public QuiverCatch {
    BULWARK_COMPONENT(QuiverCatch_j)
};

}  // namespace bulwark
