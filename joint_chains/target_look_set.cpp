/*
 * Every late update works out a look point, restarts the blend if that point has moved, then turns
 * the head from the saved rotation OldRA toward a newly computed one by the weight headrotAng.
 * look_point() leaves its offset in ltpos, which TargetPosSet() reads, so it has to run first. The
 * limited result goes to the head bone and to the bones in OperationObj. OldAng, captured in
 * Init(), is the rotation the limits are measured from.
 */
#include "joint_chains/target_look_set.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float behind_degrees = 120.0f;

}  // namespace

void TargetLookSet::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(RootObj);
    v(CameraObj);
    v(CenterObj);
    v(CenterObjGol);
    v(OperationObj);
    v(LookTargetObj);
}

void TargetLookSet::on_start() {
    sysTime = world().clock().fixed_delta_time();
}

Vec3 TargetLookSet::look_point() {
    const engine::Transform& target = LookTargetObj->transform();
    float d = 1.0f;
    if (RootObj && CameraObj) {
        // At distance 10 and a field of view of 45 degrees, d is 10 * tan(45°) = 10. Without a
        // root or camera the offset keeps its own length.
        d = (target.position() - RootObj->transform().position()).magnitude() *
            std::tan(CameraObj->field_of_view * engine::math::deg2rad);
    }
    ltpos = target.inverse_transform_direction(OffsetTarget * d);
    return target.position() + ltpos;
}

void TargetLookSet::Init() {
    sysTime = world().clock().fixed_delta_time();
    headrotAng = 0.0f;
    fpsTime = 1.0f;
    oldPvd = Vec3::zero();
    outDot = 0.0f;
    OldRA = ctrqd = Quat::identity();
    OldAng = CenterObj ? CenterObj->transform().local_rotation() : Quat::identity();
    oldEyeTgt = LookTargetObj ? look_point() : Vec3::zero();
}

void TargetLookSet::ReHeadRotationSet() {
    if (OperationObj.empty()) {
        return;
    }
    // Starting from the last blended turn keeps the head from jumping when the goal changes.
    // FreeRoll sets the weight to 1, which skips the blend.
    OldRA = ctrqd;
    headrotAng = FreeRoll ? 1.0f : 0.0f;
}

void TargetLookSet::late_update() {
    if (!LookTargetObj || OperationObj.empty()) {
        return;
    }
    const float dt = world().clock().delta_time();
    // Scales the blend to the frame length: 0.04 s against a fixed step of 0.02 s gives 2. A zero
    // on either side falls back to 1 and avoids the division.
    fpsTime = (dt != 0.0f && sysTime != 0.0f) ? dt / sysTime : 1.0f;
    const Vec3 L = look_point();
    if (!(L == oldEyeTgt)) {
        ReHeadRotationSet();
        oldEyeTgt = L;
    }
    TargetPosSet();
}

Vec3 TargetLookSet::PosRotSet(Vec3 od, Vec3 md, Vec3 td, const engine::Transform& tra) const {
    return chain_math::turn_angles(od, md, td, tra);
}

Quat TargetLookSet::fixingSet(const Quat& q, const Quat& base) const {
    return chain_math::limit_angles(q, base, {FixX, FixY, FixZ, MaxRange, MiniRange});
}

void TargetLookSet::TargetPosSet() {
    if (!CenterObj || !CenterObjGol || !LookTargetObj) {
        return;
    }
    engine::Transform& head = CenterObj->transform();
    const Vec3 L = LookTargetObj->transform().position() + ltpos;
    const Vec3 goal = CenterObjGol->transform().position();
    const float alpha =
        Vec3::angle(head.inverse_transform_point(L), head.inverse_transform_point(goal));
    float side = 0.0f;
    if (RootObj) {
        const engine::Transform& root = RootObj->transform();
        side = Vec3::dot(root.right(), (L - root.position()).normalized());
    }
    const bool behind = alpha >= behind_degrees;
    bool switched = false;
    if (behind) {
        // Zero means no side is stored yet. The side is kept while the target stays behind and
        // cleared once it is in front.
        if (outDot == 0.0f) {
            outDot = side;
        }
        // Restarting on each frame behind closes one step of the remaining gap at a time, so the
        // head eases back to its animated pose.
        if (ResetRoll) {
            ReHeadRotationSet();
        } else if ((outDot < 0.0f && side > 0.0f) || (side < 0.0f && outDot > 0.0f)) {
            ReHeadRotationSet();
            switched = true;
        }
    }
    Vec3 p;
    if (!behind) {
        p = PosRotSet(head.position(), L, goal, head);
        // Kept so that, without ResetRoll, the head holds these angles after the target passes
        // behind.
        oldPvd = p;
        outDot = 0.0f;
    } else {
        p = (ResetRoll || switched) ? Vec3::zero() : oldPvd;
    }
    if (!TargetLook) {
        ReHeadRotationSet();
        p = Vec3::zero();
    }
    const Quat e = Quat::euler(p * AddRoll);
    if (headrotAng >= 0.0f && headrotAng < 1.0f) {
        float r = 1.0f;
        if (RateDecline) {
            r = 1.0f - std::fabs(Vec3::dot((goal - head.position()).normalized(),
                                           (L - head.position()).normalized()));
        }
        // RateDecline slows the blend to 70% when goal and target lie on one line from the head.
        // With LookRotSpeed 0.01 and fpsTime 1 the step is 0.007 there and 0.01 at a right angle.
        headrotAng += fpsTime * (LookRotSpeed * r * 0.3f + LookRotSpeed * 0.7f);
    }
    headrotAng = FreeRoll ? 1.0f : engine::math::clamp(headrotAng, 0.0f, 1.0f);
    ctrqd = Quat::lerp(OldRA, e, headrotAng);
    // The turn multiplies the bone's current local rotation, so it adds to this frame's pose.
    const Quat q = fixingSet(head.local_rotation() * ctrqd, OldAng);
    head.set_local_rotation(q);
    for (const auto& bone : OperationObj) {
        if (bone) {
            bone->transform().set_local_rotation(q);
        }
    }
}

}  // namespace bulwark
