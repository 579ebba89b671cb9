// The displacement terms: what each joint's child point is pushed by in one late pass.
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"
#include "joint_chains/quiver.h"

namespace bulwark {

using chain_math::is_zero;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float two_pi = 6.2831855f;
// Compared with a squared length, so the spring counts as resting below roughly 0.0017.
constexpr float spring_rest_sqr = 3e-6f;
constexpr float inertia_snap = 0.0001f;
constexpr float wind_near_zero = 0.001f;

// Joint k of a neighbour chain; false when the chain, the index or the joint is missing.
bool neighbour_joint(const Quiver* chain, int k, Vec3& out) {
    // Only the upper bound is checked: k must not be negative, which holds for the i + 1 that
    // GroupSet passes.
    if (!chain || k >= static_cast<int>(chain->JointObj.size()) || !chain->JointObj[k]) {
        return false;
    }
    out = chain->JointObj[k]->transform().position();
    return true;
}

}  // namespace

// Flattened: the terms' calls, made for every joint in every pass, cost a thirtieth of the pass
// in saved registers and in points packed into registers and out again.
[[gnu::flatten]] void Quiver::EDataSet(int i) {
    // Builds the push on joint i's child by handing d from term to term, then gives it to
    // LineEvasiveAction. The order matters: the inertia in GravitySet works against the d gathered
    // before it, and friction scales everything up to and including gravity.
    if (JointObj.empty() || i >= joint_count()) {
        return;
    }
    const Vec3 p = joint_position(i);
    // The lag: a joint that moved by 1 since COPos, with MovingResistance 0.8, is pushed back by
    // 0.8.
    Vec3 d = DelayedSet(Vec3::zero(), COPos[i] - p);
    // The terms that are off are not called at all: this runs for every joint in every pass.
    if (wind_blows()) {
        d = WindSet(i, d);
    }
    d = CentrifugalSet(i, d);
    if (springs()) {
        d = SpringSet(i, d);
    }
    d = GravitySet(i, d);
    if (is_zero(HItFD[i])) {
        if (GroupOn) {
            d = GroupSet(i, d, false);
        }
    } else {
        // A touching joint is slowed instead of being drawn to its neighbours: a CollisionFriction
        // of 0.3 leaves 70 % of the push.
        d = d * (1.0f - CollisionFriction);
    }
    if (DelayCorrection && !FixedTargetOn) {
        d = d * fpsTime;
    }
    LineEvasiveAction(i, d);
}

Vec3 Quiver::DelayedSet(Vec3 mvd, Vec3 ovd) const {
    return mvd + (ovd - mvd) * MovingResistance;
}

// Each axis runs its own sine, with its phase in rana and its phase speed in rand. Both are shared
// by the whole chain and the phase advances on each call, so successive joints sit at successive
// points of the wave.
Vec3 Quiver::WindSet(int i, Vec3 d) {
    if (!wind_blows()) {
        return d;
    }
    const Vec3 w = Wind * addfd;
    engine::Random& random = world().random();
    Vec3 r;
    // All three values are drawn on each call, used or not, so the amount of random numbers taken
    // does not depend on the state of the gusts.
    r.x = random.value();
    r.y = random.value();
    r.z = random.value();
    const float along = static_cast<float>(i);
    Vec3 c;
    for (int a = 0; a < 3; ++a) {
        c[a] = 0.0f;
        if (rand[a] > 0.0f) {
            // Wrapping the phase keeps it from growing until a float can no longer resolve the
            // small steps.
            rana[a] = engine::math::remainder(rana[a] + rand[a] * WindSpeed, two_pi);
            const float s = std::sin(rana[a]);
            // The back half of the swing is scaled by WindPendulum, so 0.5 makes it half as
            // strong. The strength grows with i; at joint 0 it is zero, so the phase speed is
            // redrawn there each time.
            c[a] = s >= 0.0f ? w[a] * along * s : s * w[a] * along * WindPendulum[a];
        }
        // Near a zero crossing the axis picks a new phase speed, so gusts vary.
        if (std::fabs(c[a]) < wind_near_zero) {
            rand[a] = r[a];
        }
    }
    return d + c;
}

Vec3 Quiver::CentrifugalSet(int i, Vec3 d) {
    const int n = joint_count();
    if (!CentrifugalForceOn || i + 1 >= n || i < Oroot) {
        return d;
    }
    // Without a Centroid object, the chain's root serves as the centre of the swing.
    const Vec3 centre = Centroid ? Centroid->transform().position() : chain_root(i).position();
    const Vec3 pi = joint_position(i);
    const Vec3 child = child_position(i);
    const Vec3 u = chain_math::unit((pi - centre) + (child - pi));
    const float m = Centrifugal(i, child, COPos[i + 1]);
    return d + u * m * static_cast<float>(i);
}

float Quiver::Centrifugal(int i, Vec3 td, Vec3 md) const {
    return chain_math::sqr_angle(td, md) * CentrifugalForce * TargeLength[i];
}

// One damped spring step per call, with the velocity updated before the position. From rest at 0
// toward 1, with hardness 0.2 and friction 0.9, the position goes to 0.18 and then to 0.4896.
Vec3 Quiver::springVecSet(Vec3 position, Vec3 goal, Vec3& velocity) const {
    velocity = (velocity + (goal - position) * SpringHardness) * SpringFriction;
    return position + velocity;
}

// Gives nothing while the distance g is inside the range r. At its edge v is scaled by 1 / a, and
// one unit beyond by exactly 1, whatever a is; for a near 2 that runs from about 0.5 to 1.
Vec3 Quiver::DeclineSet(Vec3 v, float g, float r) const {
    if (g - r < 0.0f) {
        return Vec3::zero();
    }
    const float a = (AddSpring.x + AddSpring.y + AddSpring.z) * 0.33f;
    if (a == 0.0f) {
        return Vec3::zero();
    }
    return v * (1.0f / a + (g - r) * (1.0f - 1.0f / a));
}

Vec3 Quiver::SpringSet(int i, Vec3 d) {
    if (!springs()) {
        return d;
    }
    // The spring state belongs to the chain, not to joint i, so each joint's call advances it by
    // another step. SVData, the spring's lead or lag on moveData, is also read by MoveAndScaleSet
    // later in the same pass.
    STPos = springVecSet(STPos, moveData, SVPos);
    SVData = STPos - moveData;
    if (!FixedTarget.empty() && FixedTargetOn) {
        STIKPos = springVecSet(STIKPos, Vec3::zero(), SVIKPos);
    }
    if (!is_zero(STHPos)) {
        STHPos = springVecSet(STHPos, Vec3::zero(), SVHPos);
    }
    Vec3 v =
        Vec3::scale(joint(i).inverse_transform_direction(SVData + STIKPos + STHPos), AddSpring);
    // Measured before DeclineSet, so the choice to come to rest depends on the spring's own swing
    // and not on how far an IK target is.
    endfd = v.sqr_magnitude();
    float g = 0.0f;
    for (std::size_t j = 0; j < FixedJointNo.size(); ++j) {
        // The child joint's target distance applies, because the push acts on the child; when
        // several entries name the same joint, the last one counts.
        if (FixedJointNo[j] == i + 1 && j < IKtgl.size()) {
            g = IKtgl[j];
        }
    }
    v = DeclineSet(v, g, IKRange);
    if (!is_zero(v)) {
        v = v / static_cast<float>(joint_count());
    }
    if (endfd > spring_rest_sqr) {
        return d + v;
    }
    // Once the swing is tiny, the velocity and offset are cleared so that the chain settles
    // instead of trembling on.
    SVPos = Vec3::zero();
    SVData = Vec3::zero();
    return d;
}

Vec3 Quiver::GravitySet(int i, Vec3 d) {
    if (!GravityOn) {
        return d;
    }
    const int n = joint_count();
    const Vec3 g(0.0f, Gravity, 0.0f);
    Vec3 s = g;
    if (InertiaOn) {
        // The goal fades toward the tip: with Gravity -10, addfd 0.1 and 11 joints it is -10 at
        // joint 0 and -5 at joint 10.
        const Vec3 goal(
            0.0f, Gravity * 0.5f + Gravity * addfd * static_cast<float>(n - 1 - i) * 0.5f, 0.0f);
        // Worked out in a local and stored once: the step reads it back at once, and a read of
        // the stored vector right after a store of one of its parts stalls.
        Vec3 inertia = (IneVPos[i] + (goal - d) * InertiaSpeed) * InertiaFriction;
        for (int a = 0; a < 3; ++a) {
            const float c = inertia[a];
            // Tiny components become exactly zero so that the inertia really ends.
            inertia[a] = std::fabs(c) < inertia_snap ? 0.0f : c;
        }
        IneVPos[i] = inertia;
        Vec3 v = inertia - g * InertiaFriction;
        if (WindOn && !is_zero(Wind)) {
            v = Vec3::scale(v, WindPendulum);
        }
        s = g + v * AddInertia;
    }
    if (AddGravity < 1.0f) {
        const Vec3 c = ChildPosCalculation(i, s);
        // Below full AddGravity, the push is replaced by the movement that the weakened turn would
        // really give the child. A joint in contact takes plain gravity instead, without the
        // inertia.
        s = is_zero(HItFD[i]) ? c : g;
    }
    return d + s;
}

// Tries the turn on the real joint, measures how far the child moves and puts the old rotation
// back. No exit may be added between the two writes, or the trial rotation would stay. The last
// joint has no child and gives zero.
Vec3 Quiver::ChildPosCalculation(int i, Vec3 s) {
    if (i + 1 >= joint_count()) {
        return Vec3::zero();
    }
    engine::Transform& t = joint(i);
    const Quat r0 = t.local_rotation();
    const Vec3 lp = joint(i + 1).local_position();
    const Vec3 p = child_position(i);
    t.set_local_rotation(diminished(chain_math::turn_rotation(joint_position(i), p + s, p, t), i));
    const Vec3 result = t.transform_point(lp) - p;
    t.set_local_rotation(r0);
    return result;
}

Quat Quiver::RootDiminution(Vec3 angles, int i) const {
    return diminished(Quat::euler(angles), i);
}

Quat Quiver::diminished(const Quat& turn, int i) const {
    const Quat q = fixingSet(joint(i).local_rotation() * turn, i);
    if (i < static_cast<int>(OldAng.size())) {
        // AddGravity is the share of the way from rest to the turned rotation: 0 stays at OldAng,
        // 0.25 goes a quarter of the way and 1 gives the full turn.
        return Quat::lerp(OldAng[i], q, AddGravity);
    }
    return q;
}

// Draws the child joint toward the same joint of one or two neighbour chains. The initial call
// records the resting offset in EOffP and returns d unchanged; later calls steer back to that
// offset, so it has to come first.
Vec3 Quiver::GroupSet(int i, Vec3 d, bool initial) {
    const int k = i + 1;
    if (!GroupOn || EOffP.empty() || k >= joint_count() || NexToQVData.empty()) {
        return d;
    }
    const Quiver* a_chain = NexToQVData[0].get();
    const Quiver* b_chain = NexToQVData.size() > 1 ? NexToQVData[1].get() : nullptr;
    const Vec3 pk = child_position(i);
    Vec3 target;
    if (!a_chain || !b_chain) {
        Vec3 p;
        if (!neighbour_joint(a_chain, k, p)) {
            p = Vec3::zero();
        }
        if (initial) {
            if (k < static_cast<int>(EOffP.size()) && !is_zero(p)) {
                // Stored as minus half the resting distance. If that was 2 and the gap is now 3,
                // the target is 1.5 - 1 = 0.5 toward the neighbour, and a neighbour doing the same
                // restores 2. A gap that is too small pushes them apart.
                EOffP[k] = Vec3(-0.5f * (pk - p).magnitude(), 0.0f, 0.0f);
            }
            return d;
        }
        if (is_zero(p)) {
            return d;
        }
        const Vec3 mid = pk + (p - pk) * 0.5f;
        target = mid + (p - pk).normalized() * EOffP[k].x;
    } else {
        if (k >= static_cast<int>(a_chain->JointObj.size()) ||
            k >= static_cast<int>(b_chain->JointObj.size())) {
            return d;
        }
        Vec3 p0;
        Vec3 p1;
        if (!neighbour_joint(a_chain, k, p0)) {
            p0 = Vec3::zero();
        }
        if (!neighbour_joint(b_chain, k, p1)) {
            p1 = Vec3::zero();
        }
        // The mean of the two midpoints, which is half pk plus a quarter of each neighbour.
        const Vec3 a = ((pk + (p0 - pk) * 0.5f) + (pk + (p1 - pk) * 0.5f)) * 0.5f;
        const float r = (pk - a).magnitude();
        if (initial) {
            if (!SearchQVO.empty() && (NexToQV_0 || NexToQV_1)) {
                // Only the direction is kept. The distance r is measured afresh on later calls, so
                // with OffsetGroup 1 the target corrects the side on which the joint lies and not
                // how far out it is.
                EOffP[k] = (pk - a).normalized();
            }
            return d;
        }
        if (is_zero(p0) || is_zero(p1)) {
            return d;
        }
        target = a + EOffP[k] * OffsetGroup * r;
    }
    // The pull grows along the chain: with addfd 0.1 and AddGroup 1, joint 5 closes half of its
    // gap in one step.
    return d + (target - pk) * addfd * static_cast<float>(k) * AddGroup;
}

}  // namespace bulwark
