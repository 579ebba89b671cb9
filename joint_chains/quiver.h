#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "joint_chains/chain_math.h"
#include "joint_chains/quiver_collider.h"

namespace bulwark {

// Secondary motion for a chain of transforms (hair, tails, cloth strips). After animation
// posed the chain, each late pass turns joint i so that joint i+1 goes where lag, wind,
// springs, gravity, the centrifugal push and the pull of neighbour chains want it, clear of
// the collision spheres, held by angle limits and pulled by IK targets. Only joint rotations
// are written, plus, with squash and stretch, joint scales and child positions.
//
// The chain starts one frame late: Init in the first frame, solving from the second, IK goals
// from the third (Quiver_j starts at once).
class Quiver : public engine::Component {
    BULWARK_COMPONENT(Quiver)
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    Quiver() = default;

    // Settings.
    bool ChildAutoSetOn = false;
    ObjectRef RootObj;
    std::vector<ObjectRef> JointObj;
    ObjectRef Centroid;
    bool ColliderAutoSetOn = false;
    std::vector<ObjectRef> ColliderRootObj;
    bool JointCollisionOn = true;
    int AvoidTypu = 0;
    bool RadiusAllOn = false;
    float CollisionRadiusAll = 0.005f;
    std::vector<float> CollisionRadius;
    float SpeedCRange = 0.05f;
    float AddRadius = 1.0f;
    bool GroupAutoSetOn = false;
    std::vector<ObjectRef> SearchQVO;
    ObjectRef NexToQV_0;
    ObjectRef NexToQV_1;
    std::vector<engine::Ref<Quiver>> NexToQVData = std::vector<engine::Ref<Quiver>>(2);
    bool GroupOn = false;
    float AddGroup = 0.4f;
    float OffsetGroup = 1.0f;
    bool FixedTargetOn = false;
    std::vector<ObjectRef> FixedTarget;
    std::vector<int> FixedJointNo;
    std::vector<bool> IKRangeOn;
    float IKRange = 0.1f;
    float AddIKSpring = 0.1f;
    bool IKRangeDecline = true;
    bool FixRoot = true;
    bool DelayCorrection = true;
    float MovingResistance = 1.0f;
    float AddRectify = 0.0f;
    float CollisionFriction = 0.0f;
    bool TwistRestoreX = false;
    bool TwistRestoreY = false;
    bool TwistRestoreZ = false;
    float TwistRestoreSpeed = 300.0f;
    bool FixX = false;
    bool FixY = false;
    bool FixZ = false;
    engine::Vec3 MaxRange;
    engine::Vec3 MiniRange;
    bool WindOn = false;
    engine::Vec3 Wind;
    engine::Vec3 WindPendulum{0.1f, 0.1f, 0.1f};
    float WindSpeed = 0.0f;
    bool GravityOn = true;
    float Gravity = -0.01635f;
    float AddGravity = 1.0f;
    bool InertiaOn = true;
    float AddInertia = 1.0f;
    float InertiaSpeed = 0.1f;
    float InertiaFriction = 0.91f;
    bool CentrifugalForceOn = true;
    float CentrifugalForce = 1.0f;
    bool SpringOn = true;
    engine::Vec3 AddSpring;
    float SpringHardness = 0.1f;
    float SpringFriction = 0.95f;
    bool PressureOn = false;
    float AddPressure = 0.0f;
    float AddPressureGravity = 1.0f;
    float AddImpact = 0.0f;
    bool MoveAndScaleOn = false;
    engine::Vec3 MoveRange;
    engine::Vec3 ScaleRange;
    std::vector<engine::Ref<QuiverColliderClass>> CollList;

    // State.
    int m_start = 0;
    std::vector<engine::Quat> OldAng;
    std::vector<float> TargeLength;
    std::vector<float> IKtgl;
    std::vector<bool> IKRF;
    std::vector<engine::Vec3> COPos;
    std::vector<engine::Vec3> VIKPos;
    std::vector<engine::Vec3> OldPos;
    std::vector<engine::Vec3> OldScale;
    std::vector<engine::Vec3> IneVPos;
    std::vector<engine::Vec3> EOffP;
    std::vector<engine::Vec3> HItFD;
    engine::Ref<QuiverColliderClass> HitGObject;
    engine::Vec3 rand;
    engine::Vec3 rana;
    engine::Vec3 sptOldPos;
    engine::Vec3 moveData;
    engine::Vec3 SVPos;
    engine::Vec3 STPos;
    engine::Vec3 STIKPos;
    engine::Vec3 SVIKPos;
    engine::Vec3 moveIKonPos;
    engine::Vec3 STHPos;
    engine::Vec3 SVHPos;
    engine::Vec3 SVData;
    engine::Vec3 MASVs;
    engine::Vec3 HSVData;
    std::vector<int> fixJointNoList;
    int Oroot = 1;
    int hqvn = -1;
    bool SpeedF = false;
    bool IKSstart = false;
    float addfd = 1.0f;
    float sysTime = 0.02f;
    float fpsTime = 1.0f;
    float endfd = 0.0f;
    float MASfs = 0.0f;
    float collAverage = 0.0f;

    const std::vector<engine::Vec3>& HitPosition() const { return HItFD; }
    QuiverColliderClass* HitSCC() const { return HitGObject.get(); }
    const std::vector<bool>& RangeHitIK() const { return IKRF; }

    // The development editor's check after a setting changed; scene builders and scripts
    // call it. Runs the action flags, sizes the arrays and clamps the settings.
    void QVDataReset();
    void ChildAutoSet();
    void CollRadiusSet();
    void GroupQVSet();
    void ColliderAutoSet();
    // Records the rest pose and sizes every per-joint array.
    void Init();

    // False when a joint object is missing: the chain then does nothing.
    bool valid() const { return m_valid; }

    // The solver's steps, public for the tests that pin them.
    void EDataSet(int i);
    engine::Vec3 DelayedSet(engine::Vec3 mvd, engine::Vec3 ovd) const;
    engine::Vec3 WindSet(int i, engine::Vec3 d);
    engine::Vec3 CentrifugalSet(int i, engine::Vec3 d);
    float Centrifugal(int i, engine::Vec3 td, engine::Vec3 md) const;
    engine::Vec3 SpringSet(int i, engine::Vec3 d);
    engine::Vec3 springVecSet(engine::Vec3 position, engine::Vec3 goal,
                              engine::Vec3& velocity) const;
    engine::Vec3 DeclineSet(engine::Vec3 v, float g, float r) const;
    engine::Vec3 GravitySet(int i, engine::Vec3 d);
    engine::Vec3 ChildPosCalculation(int i, engine::Vec3 s);
    engine::Quat RootDiminution(engine::Vec3 angles, int i) const;
    engine::Vec3 GroupSet(int i, engine::Vec3 d, bool initial);
    void LineEvasiveAction(int i, engine::Vec3 ddv);
    engine::Vec3 LinePosHItTestSet(engine::Vec3 pos1, engine::Vec3 pos2, engine::Vec3 C, float R,
                                   int j, engine::Vec3& cp);
    engine::Vec3 LineavoidSetTypu0(int j, float depth, engine::Vec3 T, const QuiverColliderClass& S,
                                   engine::Vec3 c) const;
    engine::Vec3 LineavoidSetTypu1(int j, float depth, engine::Vec3 T, const QuiverColliderClass& S,
                                   engine::Vec3 c) const;
    void RotMoveSet(int i, engine::Vec3 T);
    // Whether RotMoveSet aims joint i between T and its IK goal's point: where it does not, only
    // the direction from the joint to T counts.
    bool aims_with_ik(int i) const {
        return FixedTargetOn && !FixedTarget.empty() && !fixJointNoList.empty() &&
               i + 1 < static_cast<int>(VIKPos.size()) && i + 1 < joint_count() &&
               !chain_math::is_zero(VIKPos[i + 1]);
    }
    // Inline, so that a chain without limits, as most are, turns each joint without a call.
    engine::Quat fixingSet(const engine::Quat& q, int i) const {
        return FixX || FixY || FixZ ? limited(q, i) : q;
    }
    // Euler angles (degrees) of the turn, in the axes of tra, that takes od->td onto od->md.
    engine::Vec3 PosRotSet(engine::Vec3 od, engine::Vec3 md, engine::Vec3 td,
                           const engine::Transform& tra) const;
    void TwistRestoreSet(int i);
    void MoveAndScaleSet(int i);
    engine::Vec3 IKAveragePosSet(bool through_parent) const;
    void VectorIKSet();
    // The per-frame IK bookkeeping and goal propagation.
    void ik_step();
    // The solver loop of the late pass.
    void solve();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    // Quiver_j: no start-up counter.
    explicit Quiver(bool immediate) : m_immediate(immediate) {}

    void on_create() override;
    void on_start() override;
    void update() override;
    void late_update() override;

private:
    int joint_count() const { return static_cast<int>(JointObj.size()); }
    engine::Transform& joint(int k) const { return *m_joints[k]; }
    engine::Vec3 joint_position(int k) const { return m_joints[k]->position(); }
    // Joint k + 1's world position. A joint hanging right below joint k is placed by joint k's
    // matrix, with the very sums of its own update: reading it so leaves its matrix and rotation
    // uncomputed, which joint k's turn would make stale again. Inline, with multiply_point3x4's
    // sums: each joint's step asks this four times, from three files. The last answer is kept
    // while the child's change count stays: joint k's matrix was clean when it was worked out,
    // so the first move of the child, of joint k or of an ancestor marks down to the child.
    engine::Vec3 child_position(int k) const {
        const engine::Transform& joint = *m_joints[k];
        const engine::Transform& child = *m_joints[k + 1];
        if (m_kept_child.joint == k && m_kept_child.child_changes == child.change_count()) {
            return m_kept_child.position;
        }
        if (child.parent() != &joint) {
            return child.position();
        }
        const float* m = joint.local_to_world().m;
        const engine::Vec3 p = child.local_position();
        m_kept_child = {k,
                        child.change_count(),
                        {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                         m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                         m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]}};
        return m_kept_child.position;
    }
    bool resolve_joints();
    bool ready();
    void find_roots();
    // Inline: the centrifugal term asks it for every joint.
    engine::Transform& chain_root(int k) const {
        return m_roots_found ? *m_roots[k] : joint(k).root();
    }
    bool has_ik_joint(int i) const;
    bool target_position(int k, engine::Vec3& out) const;
    // fixingSet with at least one axis limited.
    engine::Quat limited(const engine::Quat& q, int i) const;
    engine::Vec3 avoid(int j, float depth, engine::Vec3 T, const QuiverColliderClass& S,
                       engine::Vec3 c) const;
    // Whether the wind and the spring terms add anything; their steps ask, and the pass asks
    // before calling them.
    bool wind_blows() const { return WindOn && !chain_math::is_zero(Wind); }
    // RootDiminution of the turn itself: the pass takes the turn as a quaternion, so that it
    // makes no round trip through Euler angles per joint.
    engine::Quat diminished(const engine::Quat& turn, int i) const;
    bool springs() const { return SpringOn && !chain_math::is_zero(AddSpring); }
    void fit_settings_arrays();
    void check_ik_indices();
    void collision_step(int i, engine::Vec3& T0, engine::Vec3& T1, bool& corrected);
    void pressure_step(int i, QuiverColliderClass& S, engine::Vec3 C, float R, engine::Vec3 h1,
                       engine::Vec3 c1);
    engine::Vec3 ik_goal(int k, int j, bool& in_range);

    bool m_immediate = false;
    // The joint and IK-target counts the per-joint arrays were sized for; -1 before set-up.
    int m_set_up_joints = -1;
    int m_set_up_targets = -1;
    bool m_valid = true;
    bool m_invalid_logged = false;
    // The joints' transforms, resolved once per pass.
    std::vector<engine::Transform*> m_joints;
    // Top-most ancestor of each joint, found once per pass: a chain's joints usually share
    // it, and walking up from every joint made the pass quadratic in the chain's length.
    std::vector<engine::Transform*> m_roots;
    bool m_roots_found = false;
    // child_position's last answer, for joint `joint` of the joints resolved (a chain may list a
    // joint twice, with another after it); resolving them again forgets it.
    struct KeptChild {
        int joint = -1;
        std::uint64_t child_changes = 0;
        engine::Vec3 position;
    };
    mutable KeptChild m_kept_child;
};

// Starts at once: Init on creation, IK work and solving from the first frame.
class Quiver_j : public Quiver {
    BULWARK_COMPONENT(Quiver_j)
public:
    Quiver_j() : Quiver(true) {}
};

// Markers of the development editor's inspector; no fields, no behaviour.
class QuiverEditer : public engine::Component {
    BULWARK_COMPONENT(QuiverEditer)
};

class QuiverEditer_j : public engine::Component {
    BULWARK_COMPONENT(QuiverEditer_j)
};

}  // namespace bulwark
