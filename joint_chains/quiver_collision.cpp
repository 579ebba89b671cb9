// The segment step: aim points for a joint's two segments, kept clear of the spheres.
#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "joint_chains/chain_math.h"
#include "joint_chains/quiver.h"

namespace bulwark {

using chain_math::is_zero;
using engine::Vec3;

// True for a joint listed in FixedJointNo while targets are on and at least one entry exists.
// Whether that joint's target is set or within range plays no part.
bool Quiver::has_ik_joint(int i) const {
    return !FixedTarget.empty() && FixedTargetOn &&
           std::find(FixedJointNo.begin(), FixedJointNo.end(), i) != FixedJointNo.end();
}

// Turns the push ddv into rotations. T0 is the aim for the parent segment (where joint i should
// lie) and T1 the aim for joint i's own segment (where its child should lie). The spheres correct
// both aims first. Only then are the joints written, so every sphere is tested against the pose
// from before this step's turns.
void Quiver::LineEvasiveAction(int i, Vec3 ddv) {
    const int n = joint_count();
    const Vec3 pi = joint_position(i);
    // Without spheres the parent segment's aim point serves nothing, nor does the child
    // segment's on a joint that is never turned.
    const bool spheres = JointCollisionOn && !CollList.empty();
    Vec3 T0;
    Vec3 T1;
    if (i >= 1 && spheres) {
        const Vec3 parent = joint_position(i - 1);
        // Only the direction of the push survives, as the segment keeps its length: with the
        // parent at the origin, a pushed joint at (3, 4, 0) and length 2, T0 is (1.2, 1.6, 0).
        T0 = parent + (pi + ddv - parent).normalized() * TargeLength[i - 1];
    }
    if (i + 1 < n && (spheres || i >= Oroot)) {
        const Vec3 pushed = child_position(i) + ddv;
        // The pushed child point brought back to the segment's length. Where only the turn
        // toward it reads it, the pushed point itself gives that turn, without the wait for a
        // square root and a division in a pass where each joint waits for the one before.
        T1 = spheres || aims_with_ik(i) ? pi + chain_math::unit(pushed - pi) * TargeLength[i]
                                        : pushed;
    }
    // The old contact point goes before the tests below store new ones for joints i and i + 1.
    // EDataSet has already used it by now, to choose between friction and the group pull.
    if (JointCollisionOn && !is_zero(HItFD[i])) {
        HItFD[i] = Vec3::zero();
        HitGObject = nullptr;
    }
    bool corrected = false;
    if (spheres) {
        collision_step(i, T0, T1, corrected);
    }
    if (MoveAndScaleOn) {
        MoveAndScaleSet(i);
    }
    // The parent segment is turned again only when a sphere moved its aim. This comes before joint
    // i's own turn because it carries joint i along, and RotMoveSet then asks for joint i's
    // position again.
    if (i >= 1 && corrected) {
        RotMoveSet(i - 1, T0);
    }
    RotMoveSet(i, T1);
}

// Runs the spheres in list order, each one working on the aims the previous one left, so a later
// sphere has the last word. c0 and c1 outlive a round and keep an older point when a test returns
// early. They may therefore be read only when the matching h.x is non-zero.
void Quiver::collision_step(int i, Vec3& T0, Vec3& T1, bool& corrected) {
    const int n = joint_count();
    const bool ik = has_ik_joint(i);
    Vec3 c0;
    Vec3 c1;
    for (const engine::Ref<QuiverColliderClass>& entry : CollList) {
        QuiverColliderClass* S = entry.get();
        if (!S || !S->ThisTransform) {
            continue;
        }
        const Vec3 C = S->ThisTransform->transform().position();
        const float R = S->ThisRadius;
        Vec3 h0;
        Vec3 h1;
        if (i >= 1) {
            h0 = LinePosHItTestSet(joint_position(i - 1), T0, C, R, i - 1, c0);
        }
        if (i + 1 < n) {
            h1 = LinePosHItTestSet(joint_position(i), T1, C, R, i, c1);
        }
        // An x of 0 means no contact, so a segment that just grazes a sphere, with depth exactly
        // 0, counts as free.
        if (ik && (h1.x != 0.0f || h0.x != 0.0f)) {
            HitGObject = S;
        }
        if (i >= 1 && h0.x != 0.0f) {
            T0 = avoid(i - 1, h0.x, T0, *S, c0);
            corrected = true;
        }
        if (h1.x != 0.0f && i + 1 < n) {
            T1 = avoid(i, h1.x, T1, *S, c1);
        }
        if (PressureOn) {
            pressure_step(i, *S, C, R, h1, c1);
        }
    }
}

// Keeps one contact per chain and sphere: hqvn is the joint holding it on the chain's side,
// ThisHitNumber on the sphere's side. The steps run as release, claim, impact, then pressure.
// MoveAndScaleSet later reads the results in MASVs, MASfs and HSVData.
void Quiver::pressure_step(int i, QuiverColliderClass& S, Vec3 C, float R, Vec3 h1, Vec3 c1) {
    const int n = joint_count();
    const bool touching = h1.x != 0.0f && i + 1 < n;
    Vec3 q;
    float a = 0.0f;
    float r = 0.0f;
    if (touching) {
        const Vec3 pi = joint_position(i);
        // q lies on the segment as it stands now, not on the corrected aim, so a - r below
        // measures the overlap that really exists at this moment.
        q = pi + (child_position(i) - pi).normalized() * h1.y;
        a = h1.z + R;
        r = (C - q).magnitude();
    }
    // Only the holding joint may release the contact. Both sides are reset together, because a
    // claim needs an empty sphere record.
    if (h1.x == 0.0f && S.ThisHitNumber == i) {
        S.ThisHitNormal = Vec3::zero();
        S.ThisHitNumber = -1;
        MASVs = Vec3::zero();
        MASfs = 0.0f;
        hqvn = -1;
    }
    if (touching && !is_zero(c1)) {
        const Vec3 u = (q - C).normalized();
        if (is_zero(S.ThisHitNormal) && S.ThisHitNumber < 0 && hqvn != i) {
            hqvn = i;
            S.ThisHitNumber = i;
            // With contact radius 0.1, R 0.3 and r 0.25, a is 0.4 and the overlap 0.15, which is
            // capped at half the contact radius, 0.05. f is then 0.625, so N is 0.03125 long.
            const float depth = engine::math::clamp(a - r, 0.0f, h1.z * 0.5f);
            float f = 1.0f;
            if (r != 0.0f && a != 0.0f) {
                f = r / a;
                if (f > 1.0f) {
                    f = 1.0f - 0.2f * AddImpact;
                }
            }
            Vec3 N = u * depth * f;
            S.ThisHitNormal = N;
            // While the impact spring still moves faster than this contact is deep, the contact
            // adds no new impact: a speed of 0.1 against a depth of 0.05 drops it. The sphere
            // keeps its normal either way.
            if (SVHPos.sqr_magnitude() > depth * depth) {
                N = Vec3::zero();
            }
            if (AddImpact != 0.0f) {
                SVHPos = Vec3::zero();
                STHPos = N;
            }
        }
        // SpringSet swings STHPos back and forth between passes. Only the half of the swing that
        // points against the stored normal reaches the child's position through HSVData.
        if (hqvn == i && !is_zero(S.ThisHitNormal) && AddImpact != 0.0f) {
            const float facing = Vec3::dot(STHPos.normalized(), S.ThisHitNormal.normalized());
            HSVData = facing < 0.0f ? STHPos : Vec3::zero();
        }
    }
    if (AddPressure != 0.0f && S.ThisHitNumber == i && h1.x != 0.0f && hqvn == i) {
        MASfs = engine::math::clamp(a - r, 0.0f, h1.z * 0.8f) * AddPressure;
        MASVs = S.ThisHitNormal.normalized();
    }
    // After the contact has ended, HSVData follows the relaxing STHPos instead of stopping
    // abruptly, until it reaches zero.
    if (AddImpact != 0.0f && hqvn != i && is_zero(S.ThisHitNormal) && !is_zero(HSVData)) {
        HSVData = STHPos;
    }
}

// Returns the depth in x, the distance of the contact point from pos1 in y and the segment's
// radius there in z, or all zeros without a hit. cp stays untouched when the sphere is out of
// reach.
Vec3 Quiver::LinePosHItTestSet(Vec3 pos1, Vec3 pos2, Vec3 C, float R, int j, Vec3& cp) {
    Vec3 h;
    const int radii = static_cast<int>(CollisionRadius.size());
    const float rj = j < radii ? CollisionRadius[j] : 0.0f;
    float r = rj;
    const float m = (pos2 - pos1).magnitude();
    const float m2 = (C - pos1).magnitude();
    const float reach = j == radii - 1 ? rj : rj + m;
    // Cheap rejection before the closer test: with radius 0.1, length 1 and R 0.3, a centre 2 away
    // is skipped, since 1.1 is less than 1.7.
    if (reach < m2 - R) {
        return h;
    }
    if (j + 1 < radii) {
        // The radius is blended between the two joints by the centre's distance: half a length
        // away, radii 0.2 and 0.1 give 0.15. A zero length or distance takes the child's radius
        // and avoids the division.
        const float t = (m2 > 0.0f && m > 0.0f) ? engine::math::clamp(m2 / m, 0.0f, 1.0f) : 1.0f;
        r = rj + t * (CollisionRadius[j + 1] - rj);
    }
    // This is not the perpendicular foot of the centre: it is the point as far along the segment
    // as the centre is from pos1, capped at the segment's end.
    cp = pos1 + (pos2 - pos1).normalized() * std::min(m, m2);
    const int n = joint_count();
    if (AddRadius == 1.0f) {
        SpeedF = false;
    } else if (j == 1 && n >= 2) {
        // Only segment 1 measures the speed, by how far joint 1 is from COPos[1]. The other
        // segments use the answer it left.
        SpeedF = (joint_position(1) - COPos[1]).magnitude() > SpeedCRange;
    }
    const float dist = (cp - C).magnitude();
    // A fast chain sees larger spheres toward its tip: with AddRadius 2, addfd 0.1 and j 5, the
    // sphere radius is multiplied by 1.5, and so is the depth.
    const float g = (AddRadius - 1.0f) * addfd * static_cast<float>(j) + 1.0f;
    const float l = SpeedF ? r + g * R : r + R;
    if (dist <= l || dist * dist <= l * l) {
        h.x = l - dist;
        if (SpeedF) {
            h.x *= g;
        }
        h.y = (pos1 - cp).magnitude();
        if (j + 1 < static_cast<int>(HItFD.size()) && !(HItFD[j + 1] == cp)) {
            HItFD[j + 1] = cp + (C - cp).normalized() * r;
        }
        h.z = r;
    }
    return h;
}

Vec3 Quiver::avoid(int j, float depth, Vec3 T, const QuiverColliderClass& S, Vec3 c) const {
    if (AvoidTypu == 0) {
        return LineavoidSetTypu0(j, depth, T, S, c);
    }
    if (AvoidTypu == 1) {
        return LineavoidSetTypu1(j, depth, T, S, c);
    }
    // Any other setting leaves the aim where it was, though the contact is still recorded.
    return T;
}

Vec3 Quiver::LineavoidSetTypu0(int j, float depth, Vec3 T, const QuiverColliderClass& S,
                               Vec3 c) const {
    if (JointObj.empty() || j + 1 >= joint_count() || is_zero(c) || !S.ThisTransform) {
        return Vec3::zero();
    }
    const Vec3 pj = joint_position(j);
    // The way out adds the step back from the aim to the child's present position and the line
    // from the sphere's centre to the contact point, so it depends on the movement as well as on
    // the sphere.
    const Vec3 v = (child_position(j) - T) + (c - S.ThisTransform->transform().position());
    const Vec3 p = c + v.normalized() * depth;
    return pj + (p - pj).normalized() * TargeLength[j];
}

Vec3 Quiver::LineavoidSetTypu1(int j, float depth, Vec3 T, const QuiverColliderClass& S,
                               Vec3 c) const {
    if (JointObj.empty() || j + 1 >= joint_count() || is_zero(c) || !S.ThisTransform) {
        return Vec3::zero();
    }
    const Vec3 v = (child_position(j) - T) + (c - S.ThisTransform->transform().position());
    // Unlike the other variant, the point is not brought back to the segment's length. The next
    // sphere is thus tested against a segment ending here, and RotMoveSet gives a longer offset
    // more weight against an IK goal.
    return c + v.normalized() * depth;
}

}  // namespace bulwark
