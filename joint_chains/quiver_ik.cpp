// IK goals: targets pull their joints, and goals hang back from them toward the root.
#include <algorithm>

#include "joint_chains/chain_math.h"
#include "joint_chains/quiver.h"

namespace bulwark {

using chain_math::is_zero;
using engine::Vec3;

// Writes out only on success; an index outside the list and an empty entry both give false.
bool Quiver::target_position(int k, Vec3& out) const {
    if (k < 0 || k >= static_cast<int>(FixedTarget.size()) || !FixedTarget[k]) {
        return false;
    }
    out = FixedTarget[k]->transform().position();
    return true;
}

// The IKRF flags read here were left by the previous VectorIKSet, which runs last. Entering or
// leaving a target's range therefore starts or ends the spring's hold one step later.
void Quiver::ik_step() {
    if (!ready()) {
        return;
    }
    const int n = joint_count();
    if (!is_zero(AddSpring) && n > 0) {
        if (!FixedTarget.empty() && FixedTargetOn) {
            for (std::size_t k = 0; k < IKRF.size(); ++k) {
                if (IKRF[k] && !IKSstart) {
                    // On entering the range, the average joint position is remembered for the
                    // later release, and the IK spring's offset and velocity are cleared so that
                    // no older rebound carries on.
                    moveIKonPos = IKAveragePosSet(true);
                    STIKPos = SVIKPos = Vec3::zero();
                    IKSstart = true;
                } else if (!IKRF[k] && IKSstart) {
                    // The release rebound, relaxed afterwards by the IK spring.
                    const Vec3 delta = moveIKonPos - IKAveragePosSet(false);
                    // With IKRange 2 and a delta 0.4 long, the rebound is 0.5 + 0.2 = 0.7 along
                    // delta; a zero delta gives none.
                    STIKPos = delta.normalized() * IKRange * 0.25f + delta * 0.5f;
                    IKSstart = false;
                }
            }
        }
        // How far the first joint has moved from sptOldPos; SpringSet uses it as the goal its
        // spring chases.
        moveData = joint_position(0) - sptOldPos;
    }
    if (FixedTargetOn) {
        VectorIKSet();
    }
}

// The early return on an empty FixedJointNo also protects the division at the end.
Vec3 Quiver::IKAveragePosSet(bool through_parent) const {
    if (FixedTarget.empty() || !FixedTargetOn || FixedJointNo.empty() || !m_valid) {
        return Vec3::zero();
    }
    const int n = joint_count();
    Vec3 sum;
    for (int f : FixedJointNo) {
        // Joint n does not exist: it adds nothing (logged at Init).
        if (f < 1 || f >= n) {
            continue;
        }
        if (through_parent) {
            sum += joint(f - 1).transform_point(joint(f).local_position());
        } else {
            sum += joint_position(f);
        }
    }
    return sum / static_cast<float>(FixedJointNo.size());
}

// Returns zero for "no goal" and sets in_range to match. The distance goes into IKtgl[k] even when
// the target is too far away, because SpringSet needs it there to scale its push.
Vec3 Quiver::ik_goal(int k, int j, bool& in_range) {
    Vec3 target;
    if (!target_position(k, target)) {
        in_range = false;
        return Vec3::zero();
    }
    const Vec3 pj = joint_position(j);
    const float delta = (target - pj).magnitude();
    IKtgl[k] = delta;
    in_range = delta < IKRange;
    if (!in_range) {
        return Vec3::zero();
    }
    // The pull weakens with distance: with IKRange 2 and the target 0.5 away, w is 0.25 and the
    // goal lies three quarters of the way to the target. Without IKRangeDecline the goal is the
    // target itself.
    const float w = (IKRangeDecline && delta != 0.0f && IKRange != 0.0f) ? delta / IKRange : 0.0f;
    return Vec3::lerp(target, pj, w);
}

void Quiver::VectorIKSet() {
    if (FixedTarget.empty() || fixJointNoList.empty() || VIKPos.empty() || FixedJointNo.empty() ||
        IKRangeOn.empty() || !FixedTargetOn) {
        return;
    }
    const int n = std::min(joint_count(), static_cast<int>(VIKPos.size()));
    // The last entry is the highest fixed joint, because the list is sorted, as the binary search
    // below also requires.
    const int F = fixJointNoList.back();
    const int targets = static_cast<int>(std::min(
        {FixedTarget.size(), FixedJointNo.size(), IKRangeOn.size(), IKtgl.size(), IKRF.size()}));
    // Each sweep refreshes the goal of its own target's joint and rebuilds the unlisted joints,
    // leaving other listed joints alone. The final sweep, k = 0, thus hangs its joints from goals
    // the earlier sweeps have already updated.
    for (int k = targets - 1; k >= 0; --k) {
        // Runs from the tip to the root, since each hanging goal is built from VIKPos[j + 1],
        // which has to be done first.
        for (int j = n - 1; j >= 0; --j) {
            if (j < 1 || j > F) {
                // Zero marks a joint without a goal; the first joint and those beyond the last
                // fixed one never have one.
                VIKPos[j] = Vec3::zero();
                continue;
            }
            const bool own = j == FixedJointNo[k];
            Vec3 target;
            const bool has_target = target_position(k, target);
            // This first assignment is what the chain's last joint ends up with, as it has no
            // child goal and leaves the round at the next check.
            if (own) {
                if (IKRangeOn[k]) {
                    bool in_range = false;
                    VIKPos[j] = ik_goal(k, j, in_range);
                    IKRF[k] = in_range;
                } else {
                    VIKPos[j] = has_target ? target : Vec3::zero();
                }
            }
            if (j + 1 >= n || j >= static_cast<int>(TargeLength.size())) {
                continue;
            }
            const Vec3 child_goal = VIKPos[j + 1];
            // The goal sits one segment length from the child's goal, on the side of joint j: with
            // the child's goal at (4, 0, 0), the joint at the origin and length 1, it is (3, 0,
            // 0).
            const Vec3 hang =
                is_zero(child_goal)
                    ? Vec3::zero()
                    : child_goal + (joint_position(j) - child_goal).normalized() * TargeLength[j];
            const bool listed = std::binary_search(fixJointNoList.begin(), fixJointNoList.end(), j);
            if (!listed) {
                VIKPos[j] = hang;
            } else if (own) {
                if (IKRangeOn[k]) {
                    bool in_range = false;
                    const Vec3 goal = ik_goal(k, j, in_range);
                    // A joint whose target is out of range follows the next joint's goal, just as
                    // an unlisted joint does.
                    VIKPos[j] = in_range ? goal : hang;
                    IKRF[k] = in_range;
                } else {
                    VIKPos[j] = has_target ? target : Vec3::zero();
                }
            }
        }
    }
}

}  // namespace bulwark
