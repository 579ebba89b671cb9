/*
 * Shoots a chain of joints out along MoveVec and draws it back, with vecData as the distance
 * travelled. Each update scales the speeds to the frame time, reads the latest hit, moves the
 * joints and, once the extension has ended, raises the solver weight step by step. StartMPS
 * selects the direction. The chain's own resistance and gravity are stored at creation and scaled
 * by that weight.
 */
#include "joint_chains/samples/move_lpos_set.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using engine::Vec3;

namespace {

constexpr float at_rest = 0.0003f;

// Appends parents before their children and skips an inactive object together with all below it; t
// itself is not added.
void collect_active(const engine::Transform& t, std::vector<engine::SceneObject*>& out) {
    for (engine::Transform* child : t.children()) {
        if (child->object().active_in_hierarchy()) {
            out.push_back(&child->object());
            collect_active(*child, out);
        }
    }
}

}  // namespace

void MoveLPosSet::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(RootObj);
    v(JointObj);
    v(QuiverObj);
    v(QVCatchObj);
}

void MoveLPosSet::on_create() {
    if (JointObj.empty()) {
        return;
    }
    sysTime = world().clock().fixed_delta_time();
    setQV = hitIK = false;
    solver_weight = 0.0f;
    fpsTime = 1.0f;
    vecData = 0.0f;
    // The originals must be read before the resistance is zeroed; a second run would store 0 as
    // the original.
    if (QuiverObj) {
        movRes = QuiverObj->MovingResistance;
        gravity = QuiverObj->Gravity;
        QuiverObj->MovingResistance = 0.0f;
        QuiverObj->GravityOn = false;
    }
    basePos.clear();
    baseRot.clear();
    // A null joint still gets an entry, so that basePos and baseRot keep the same indices as
    // JointObj.
    for (const auto& joint : JointObj) {
        basePos.push_back(joint ? joint->transform().local_position() : Vec3::zero());
        baseRot.push_back(joint ? joint->transform().local_rotation() : engine::Quat::identity());
    }
    powd = 1.0f / static_cast<float>(JointObj.size());
}

void MoveLPosSet::on_start() {
    sysTime = world().clock().fixed_delta_time();
}

void MoveLPosSet::update() {
    if (JointObj.empty()) {
        return;
    }
    const float dt = world().clock().delta_time();
    // The speeds are per fixed step: a frame of 0.04 s with a step of 0.02 s gives 2. A zero time
    // counts as one step.
    fpsTime = (dt != 0.0f && sysTime != 0.0f) ? dt / sysTime : 1.0f;
    if (QuiverObj && !QuiverObj->RangeHitIK().empty()) {
        hitIK = QuiverObj->RangeHitIK().back();
    }
    if (!StartMPS) {
        MoveObjSet(false);
        return;
    }
    MoveObjSet(true);
    if (QuiverObj && setQV) {
        QVDataSet(true);
    }
}

// With the default speeds and range, extending takes about 5 steps and returning about 200. A hit
// ends the extension early, and setQV then lets update start the solver.
void MoveLPosSet::MoveObjSet(bool extending) {
    if (!extending) {
        if (vecData > 0.0f) {
            vecData -= ReturnMoveSpeed * fpsTime;
        }
    } else if (!hitIK && vecData < EndRange) {
        vecData += ShotMoveSpeed * fpsTime;
    } else {
        setQV = true;
    }
    // An overshoot below zero ends here too, as 0.002 - 0.005 does. Skipping an exact 0 makes the
    // solver switch off once per return, not on each resting frame.
    if (vecData != 0.0f && vecData < at_rest) {
        vecData = 0.0f;
        setQV = false;
        if (QuiverObj) {
            QVDataSet(false);
        }
    }
    vecData = engine::math::clamp(vecData, 0.0f, EndRange);
    const int count = static_cast<int>(std::min(JointObj.size(), basePos.size()));
    for (int k = count - 1; k >= 0; --k) {
        engine::SceneObject* joint = JointObj[k].get();
        if (!joint) {
            continue;
        }
        engine::Transform& t = joint->transform();
        Vec3 hp;
        if (QuiverObj && k < static_cast<int>(QuiverObj->HitPosition().size())) {
            hp = QuiverObj->HitPosition()[k];
        }
        const bool free = chain_math::is_zero(hp);
        if (k > 0 && free) {
            // With MovePower and 5 joints, joint 1 moves by 0.2 of the distance and joint 4 by
            // 0.8; otherwise the share is 1. Joint 0 is not shifted.
            const float share = MovePower ? static_cast<float>(k) * powd : 1.0f;
            t.set_local_position(basePos[k] + MoveVec * vecData * share);
        }
        if (!extending && vecData > 0.0f && EndRange != 0.0f) {
            float f = std::fabs(vecData / EndRange);
            f = engine::math::clamp(f < 0.001f ? 0.0f : f, 0.0f, 1.0f);
            // In the last fifth of the return the rotation blends to the start one. The weight of
            // the current rotation is 1 at f = 0.2, so the blend begins without a jump, and 0.5 at
            // f = 0.1.
            if (f < 0.2f && free) {
                if (QuiverObj) {
                    QuiverObj->GravityOn = false;
                }
                t.set_local_rotation(engine::Quat::lerp(baseRot[k], t.local_rotation(), f * 5.0f));
            }
        }
        if (vecData < at_rest) {
            t.set_local_position(basePos[k]);
            t.set_local_rotation(baseRot[k]);
        }
    }
}

// Callers must have checked QuiverObj. A hit gives full weight at once but only 0.3 of the
// gravity; otherwise the weight climbs by 0.2 per step at the default speed.
void MoveLPosSet::QVDataSet(bool on) {
    float a = 1.0f;
    if (on) {
        QuiverObj->GravityOn = true;
        if (hitIK) {
            solver_weight = 1.0f;
            a = 0.3f;
        } else if (solver_weight < 1.0f) {
            solver_weight =
                engine::math::clamp(solver_weight + ShotMoveSpeed * fpsTime, 0.0f, 1.0f);
        }
    } else {
        QuiverObj->GravityOn = false;
        setQV = false;
        if (QVCatchObj) {
            QVCatchObj->CatchAllClear();
        }
        solver_weight = 0.0f;
    }
    QuiverObj->MovingResistance = movRes * solver_weight;
    QuiverObj->Gravity = a * gravity * solver_weight;
}

// Works as a one-shot switch, cleared even when RootObj is not set. The root comes first in the
// list, so a size of 1 means it has no active child.
void MoveLPosSet::ChildAutoSet() {
    if (!ChildAutoSetOn) {
        return;
    }
    if (!RootObj) {
        engine::DebugLog::write("Please set it up: RootObj");
    } else {
        std::vector<engine::SceneObject*> walk{RootObj.get()};
        collect_active(RootObj->transform(), walk);
        if (walk.size() == 1) {
            JointObj.assign(1, RootObj);
            engine::DebugLog::write("Child not found");
        } else {
            JointObj.assign(walk.begin(), walk.end());
            for (std::size_t i = 0; i < walk.size(); ++i) {
                engine::DebugLog::info("Please proofread. / Array No= " + std::to_string(i) +
                                       " / Object Name= " + walk[i]->name());
            }
        }
    }
    ChildAutoSetOn = false;
}

}  // namespace bulwark
