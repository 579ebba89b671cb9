// Writing the joints: aimed turns with limits, twist restore, squash and stretch.
#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"
#include "joint_chains/quiver.h"

namespace bulwark {

using chain_math::is_zero;
using engine::Quat;
using engine::Vec3;

Vec3 Quiver::PosRotSet(Vec3 od, Vec3 md, Vec3 td, const engine::Transform& tra) const {
    return chain_math::turn_angles(od, md, td, tra);
}

Quat Quiver::limited(const Quat& q, int i) const {
    // A joint with no stored rest rotation gets the identity as its rest.
    const Quat rest = i < static_cast<int>(OldAng.size()) ? OldAng[i] : Quat::identity();
    return chain_math::limit_angles(q, rest, {FixX, FixY, FixZ, MaxRange, MiniRange});
}

// Turns joint i so that its child points toward T. Joints before Oroot are never turned, and the
// last joint has no child to aim.
void Quiver::RotMoveSet(int i, Vec3 T) {
    if (i < Oroot) {
        return;
    }
    const int n = joint_count();
    const Vec3 pi = joint_position(i);
    Vec3 aim = T;
    if (aims_with_ik(i)) {
        // The two offsets are added unscaled, so the longer one dominates; equal offsets along x
        // and y aim at 45 degrees between them.
        aim = pi + ((VIKPos[i + 1] - pi) + (T - pi)).normalized();
    }
    if (i + 1 >= n) {
        return;
    }
    engine::Transform& t = joint(i);
    // The turn is multiplied on the right, so it applies in the joint's own frame, and it starts
    // from where the child is now.
    Quat q = t.local_rotation() * chain_math::turn_rotation(pi, aim, child_position(i), t);
    if (AddRectify != 0.0f) {
        // At 0 the blend gives q back; skipping it keeps the common pass lean.
        const float along = static_cast<float>(i + 1) * addfd;
        // The pull toward rest is strongest near the root: with addfd 0.1, joint 4 has along 0.5,
        // and an AddRectify of 0.5 then takes it a quarter of the way back to OldAng.
        q = Quat::lerp(q, Quat::lerp(OldAng[i], q, along), AddRectify);
    }
    // fixingSet comes last so that the rectified blend passes through it as well.
    t.set_local_rotation(fixingSet(q, i));
}

// Steps the whole rotation toward rest, then takes only the switched-on Euler axes from the result
// and the rest from the current rotation. Speed 30 with a delta time of 0.02 gives a step of 0.6,
// so the pace does not depend on the frame rate.
void Quiver::TwistRestoreSet(int i) {
    engine::Transform& t = joint(i);
    const Quat c = t.local_rotation();
    const Vec3 e = c.euler_angles();
    const float step = TwistRestoreSpeed * world().clock().delta_time();
    const Vec3 re = Quat::rotate_towards(c, OldAng[i], step).euler_angles();
    t.set_local_rotation(Quat::euler(TwistRestoreX ? re.x : e.x, TwistRestoreY ? re.y : e.y,
                                     TwistRestoreZ ? re.z : e.z));
}

// Scale and child offset are each set from OldScale and OldPos plus a fresh offset, so nothing
// builds up from pass to pass. It may move the child, which is why LineEvasiveAction calls it
// before the turns.
void Quiver::MoveAndScaleSet(int i) {
    const int n = joint_count();
    if (JointObj.empty() || i >= n || !MoveAndScaleOn) {
        return;
    }
    engine::Transform& t = joint(i);
    Vec3 G;
    if (i != 0) {
        float rho = 1.0f;
        // A chain never validated may have fewer radii than joints: a missing one counts as 0.
        const float radius =
            i < static_cast<int>(CollisionRadius.size()) ? CollisionRadius[i] : 0.0f;
        if (radius != 0.0f && collAverage != 0.0f) {
            const float q = radius / collAverage;
            // Joints thicker than average count as heavier and thinner ones as lighter, beyond the
            // plain ratio: a ratio of 2 becomes 2.2 and 0.5 becomes 0.45.
            rho = q > 1.0f ? q * 1.1f : q * 0.9f;
        }
        const Vec3 g(0.0f, Gravity, 0.0f);
        // Nine tenths of gravity act evenly and the last tenth grows along the chain: with Gravity
        // -10, rho 2.2, addfd 0.1 and i 5, this is -9 - 1.1 = -10.1.
        const Vec3 v = g * 0.9f + g * rho * 0.1f * addfd * static_cast<float>(i);
        G = t.inverse_transform_direction(v) * AddPressureGravity;
    }
    const int scales = static_cast<int>(OldScale.size());
    if (i < scales && !is_zero(ScaleRange)) {
        // Both scales go back to rest before anything is measured, because the child's position
        // read for the tilt depends on this joint's scale.
        t.set_local_scale(OldScale[i]);
        const bool child_scale = i + 1 < n && i + 1 < scales;
        if (child_scale) {
            joint(i + 1).set_local_scale(OldScale[i + 1]);
        }
        Vec3 Pz;
        if (i == hqvn && PressureOn && !is_zero(MASVs)) {
            const Vec3 a = chain_math::abs(t.inverse_transform_direction(MASVs));
            const float M = std::max({a.x, a.y, a.z});
            Vec3 c = a;
            for (int k = 0; k < 3; ++k) {
                // The exact comparison holds because M is a copy of one of these components. With
                // AddPressure 1, a press of (0.6, 0.8, 0) becomes (0.64, -0.8, 0.04). Equal
                // largest axes are each treated in turn.
                if (a[k] != M) {
                    continue;
                }
                // The most pressed axis flattens; the other two bulge by 5 % of it.
                const float w = c[k];
                c[(k + 1) % 3] += w * 0.05f * AddPressure;
                c[(k + 2) % 3] += w * 0.05f * AddPressure;
                c[k] = -(w * AddPressure);
            }
            Pz = c * MASfs;
        }
        const Vec3 e = SVData + STIKPos + STHPos * AddImpact;
        // Sideways swings count the same in both directions, while the vertical part keeps its
        // sign. The effect grows with i and is nil at joint 0.
        const Vec3 Sp = t.inverse_transform_direction(Vec3(std::fabs(e.x), e.y, std::fabs(e.z))) *
                        addfd * static_cast<float>(i);
        float tilt = 0.0f;
        if (i + 1 < n) {
            // The tilt is -2 for a segment hanging straight down, 0 for a level one and 2 for one
            // pointing up.
            tilt = -2.0f * Vec3::dot((child_position(i) - joint_position(i)).normalized(),
                                     Vec3(0.0f, -1.0f, 0.0f));
        }
        const Vec3 k = t.inverse_transform_direction(Vec3(1.0f, 0.0f, 1.0f));
        const Vec3 o = Vec3::scale(G, k) * tilt;
        const Vec3 w = G + chain_math::abs(o);
        // Never positive, so before ScaleRange is applied gravity can only reduce the scale.
        const Vec3 u = -chain_math::abs(w);
        const Vec3 A =
            chain_math::without_nan(Vec3::scale((i == hqvn ? Pz + Sp : Sp) + u, ScaleRange));
        t.set_local_scale(OldScale[i] + A);
        if (i == hqvn && child_scale) {
            // The child takes the opposite offset so that the contact's squash is largely not
            // passed down: with rest scales of 1 and A of -0.1, 0.9 times 1.1 leaves 0.99.
            joint(i + 1).set_local_scale(OldScale[i + 1] - A);
        }
    }
    if (i + 1 < static_cast<int>(OldPos.size()) && i + 1 < n && !is_zero(MoveRange)) {
        const Vec3 m = t.inverse_transform_direction(SVData + STIKPos * AddIKSpring) + G;
        const Vec3 h = t.inverse_transform_direction(HSVData);
        // MoveRange limits the spring and gravity part only; the impact offset h is added in full,
        // though a zero MoveRange skips the whole step.
        const Vec3 s = chain_math::without_nan(Vec3::scale(m, MoveRange) + h);
        joint(i + 1).set_local_position(OldPos[i + 1] + s);
    }
}

}  // namespace bulwark
