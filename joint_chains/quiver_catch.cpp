/*
 * Moves the IK targets of registered chains onto the contact points of their joints and puts them
 * back when the joints are free. Init gathers the chains and BasePosSet sizes the tables and
 * records the rest poses; confirmation then runs on each update with QuiverCatchOn and hands a
 * target to catch_target or BaseReturnSet. The rows follow the order of QVList, so a changed list
 * needs BasePosSet again. Catch marks a target as held, while hitF marks one that was moved and
 * still has to go back.
 */
#include "joint_chains/quiver_catch.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using chain_math::is_zero;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Rows can be empty, for chains BasePosSet skipped, and rndF may have no rows, so both indices are
// checked before a table is read.
template <class T>
bool within(const QuiverCatch::Table<T>& table, int c, int t) {
    return c >= 0 && c < static_cast<int>(table.size()) && t >= 0 &&
           t < static_cast<int>(table[c].size());
}

// With an unchanged chain count the old rows stay, and BasePosSet then overwrites the rows of the
// chains it does not skip.
template <class T>
void reset_rows(QuiverCatch::Table<T>& table, std::size_t chains) {
    if (table.size() != chains) {
        table.assign(chains, {});
    }
}

}  // namespace

void QuiverCatch::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(QuiverObj);
    v(QVList);
}

void QuiverCatch::update() {
    if (QuiverCatchOn) {
        confirmation();
    }
}

void QuiverCatch::validate() {
    if (QVAutoSetOn) {
        // Cleared before the work, so that one setting of the flag gives one registration.
        QVAutoSetOn = false;
        Init();
    }
}

void QuiverCatch::Init() {
    if (Friction < 0.0f || Friction > 1.0f) {
        engine::DebugLog::write("Friction Range: 0 ~ 1");
        // catch_target uses Friction as a blend weight, so a value outside 0 to 1 would overshoot
        // the two points.
        Friction = engine::math::clamp(Friction, 0.0f, 1.0f);
    }
    // With no objects to search, a QVList that is already filled stays as it is.
    if (QuiverObj.empty()) {
        return;
    }
    QVList.clear();
    for (const auto& entry : QuiverObj) {
        if (!entry) {
            engine::DebugLog::write("Please set it up: QuiverObj");
            continue;
        }
        const std::vector<Quiver*> chains = entry->get_components<Quiver>();
        if (chains.empty()) {
            engine::DebugLog::write("In this QuiverObj not found: Quiver");
        }
        for (Quiver* chain : chains) {
            // Two entries may name the same object. A chain listed twice would have two rows
            // moving the same targets against each other.
            const bool listed = std::any_of(QVList.begin(), QVList.end(),
                                            [&](const auto& r) { return r.get() == chain; });
            if (!chain->FixedTarget.empty() && !listed) {
                QVList.push_back(chain);
            }
        }
    }
    engine::DebugLog::info("It has been registered: " + std::to_string(QVList.size()));
    BasePosSet();
}

void QuiverCatch::BasePosSet() {
    if (QVList.empty()) {
        return;
    }
    const std::size_t chains = QVList.size();
    reset_rows(baseRot, chains);
    reset_rows(Catch, chains);
    reset_rows(basePos, chains);
    reset_rows(baseScale, chains);
    reset_rows(hitF, chains);
    reset_rows(oldPos, chains);
    // Without AddRandom rndF gets no rows here.
    if (AddRandom) {
        reset_rows(rndF, chains);
    }
    for (std::size_t c = 0; c < chains; ++c) {
        Quiver* chain = QVList[c].get();
        if (!chain || chain->FixedJointNo.empty() || chain->FixedTarget.empty()) {
            continue;
        }
        const std::size_t targets = chain->FixedTarget.size();
        Catch[c].assign(targets, false);
        baseRot[c].assign(targets, engine::Quat::identity());
        basePos[c].assign(targets, Vec3::zero());
        baseScale[c].assign(targets, Vec3::one());
        oldPos[c].assign(targets, Vec3::zero());
        hitF[c].assign(targets, false);
        if (c < rndF.size()) {
            rndF[c].assign(targets, false);
        }
        for (std::size_t t = 0; t < targets; ++t) {
            SceneObject* target = chain->FixedTarget[t].get();
            if (!target) {
                continue;
            }
            const engine::Transform& tt = target->transform();
            // Rotation and position are world values but the scale is local; BaseReturnSet writes
            // them back in the same terms.
            baseRot[c][t] = tt.rotation();
            basePos[c][t] = tt.position();
            baseScale[c][t] = tt.local_scale();
        }
    }
}

// For each target the release comes first, then a new catch, then the return, so a target released
// in this pass can be caught again or sent home in the same pass.
void QuiverCatch::confirmation() {
    if (QVList.empty() || Catch.empty()) {
        return;
    }
    for (int c = 0; c < static_cast<int>(QVList.size()); ++c) {
        Quiver* chain = QVList[c].get();
        if (!chain || chain->FixedJointNo.empty() || chain->FixedTarget.empty() ||
            c >= static_cast<int>(Catch.size())) {
            continue;
        }
        for (int t = 0; t < static_cast<int>(chain->FixedJointNo.size()); ++t) {
            const int f = chain->FixedJointNo[t];
            const auto& in_range_list = chain->RangeHitIK();
            const bool in_range = t < static_cast<int>(in_range_list.size()) && in_range_list[t];
            const bool has_flag = within(Catch, c, t);
            // With RangeOutOn, leaving the IK range ends the catch. Without it the flag stays
            // until CatchAllClear or a caller of CatchSet clears it.
            if (!in_range && RangeOutOn && has_flag) {
                Catch[c][t] = false;
            }
            const auto& hits = chain->HitPosition();
            if (t >= static_cast<int>(chain->FixedTarget.size()) || f < 0 ||
                f >= static_cast<int>(hits.size()) || c >= static_cast<int>(basePos.size()) ||
                !has_flag) {
                continue;
            }
            const Vec3 hp = hits[f];
            // A zero hit position stands for no contact. With RangeOutOn the target is placed
            // again on every pass with contact, otherwise only on the first one.
            if (!is_zero(hp) && (RangeOutOn || !Catch[c][t])) {
                catch_target(*chain, c, t, hp);
            }
            // The target goes home only if it was moved before, its joint touches nothing, the
            // catch is cleared and, with RangeOutOn, the joint is out of range.
            if (within(hitF, c, t) && hitF[c][t] && is_zero(hp) && !Catch[c][t] &&
                !(RangeOutOn && in_range)) {
                if (t < static_cast<int>(chain->IKRangeOn.size()) && !chain->IKRangeOn[t]) {
                    chain->IKRangeOn[t] = true;
                }
                BaseReturnSet(*chain, c, t);
                hitF[c][t] = false;
            }
        }
    }
}

Vec3 QuiverCatch::random_catch_point(const QuiverColliderClass& S, Vec3 hp) {
    engine::Random& random = world().random();
    Vec3 r;
    r.x = random.value();
    r.y = random.value();
    r.z = random.value();
    r = Vec3::scale(r, AddRand);
    const Vec3 C = S.ThisTransform->transform().position();
    // The shifted point is projected back towards the sphere, slightly under its surface: with a
    // radius of 0.5 it lies 0.48 from the centre, whatever the offset was.
    return C + (hp + r - C).normalized() * S.ThisRadius * 0.96f;
}

// Settles the point in stages: the contact or the random point, pushed clear of the sphere, then
// blended with the previous point. The result is kept in oldPos, in world space, for the next
// pass.
void QuiverCatch::catch_target(Quiver& chain, int c, int t, Vec3 hp) {
    Catch[c][t] = true;
    if (t < static_cast<int>(chain.IKRangeOn.size())) {
        chain.IKRangeOn[t] = false;
    }
    if (within(hitF, c, t)) {
        hitF[c][t] = true;
    }
    const QuiverColliderClass* S = chain.HitSCC();
    const bool sphere = S && S->ThisTransform;
    // The target rides on the sphere's parent, not on the sphere; a sphere without a parent leaves
    // it in world space.
    SceneObject* holder = sphere ? S->ThisTransform->parent() : nullptr;
    Vec3 pos = hp;
    const bool picked = within(rndF, c, t) && rndF[c][t];
    if (AddRandom && sphere && within(rndF, c, t) && !rndF[c][t]) {
        pos = random_catch_point(*S, hp);
        // The random point is drawn once and holds until BaseReturnSet clears this flag.
        rndF[c][t] = true;
    } else if (AddRandom && picked && within(oldPos, c, t) && !is_zero(oldPos[c][t])) {
        // A repeated catch keeps the random point it picked rather than the raw contact.
        pos = oldPos[c][t];
    }
    const int f = chain.FixedJointNo[t];
    if (AvoidanceOn && sphere && f >= 0 && f < static_cast<int>(chain.CollisionRadius.size())) {
        pos = HitTest(S->ThisTransform->transform().position(), pos, S->ThisRadius,
                      chain.CollisionRadius[f]);
    }
    // Friction is the weight of the previous point: at 0.99, going from x = 0 to a contact at x =
    // 1 gives 0.01 in this pass. A zero oldPos means there is no earlier point, so the first catch
    // takes the contact whole.
    if (within(oldPos, c, t) && !is_zero(oldPos[c][t])) {
        pos = Vec3::lerp(pos, oldPos[c][t], Friction);
    }
    engine::Transform& target = chain.FixedTarget[t]->transform();
    if (WorldPos || !holder) {
        target.set_position(pos);
    } else {
        target.set_parent(&holder->transform());
        // The point is in world space and has to be converted into the space of the new parent.
        target.set_local_position(holder->transform().inverse_transform_point(pos));
    }
    if (within(oldPos, c, t) && !(oldPos[c][t] == pos)) {
        oldPos[c][t] = pos;
    }
}

// Pushes p outwards along the line from C when it is closer than both radii together. With Rs 0.3,
// Rj 0.1 and d 0.3 it ends 0.3 + 0.1 = 0.4 from the centre; a deeper point goes out further.
Vec3 QuiverCatch::HitTest(Vec3 C, Vec3 p, float Rs, float Rj) {
    const float d = (C - p).magnitude();
    if (d < Rs + Rj) {
        const Vec3 u = (p - C).normalized();
        return C + u * Rs + u * (Rs + Rj - d);
    }
    return p;
}

void QuiverCatch::BaseReturnSet(Quiver& chain, int c, int t) {
    if (t < 0 || t >= static_cast<int>(chain.FixedTarget.size()) || !chain.FixedTarget[t]) {
        return;
    }
    engine::Transform& target = chain.FixedTarget[t]->transform();
    if (within(baseRot, c, t)) {
        target.set_rotation(baseRot[c][t]);
    }
    // The parent goes before position and scale are restored, because the recorded local scale
    // would otherwise be multiplied by the holder's.
    if (!WorldPos && target.parent()) {
        target.set_parent(nullptr, engine::KeepWorldPose::yes);
    }
    if (within(basePos, c, t)) {
        target.set_position(basePos[c][t]);
    }
    if (within(baseScale, c, t)) {
        target.set_local_scale(baseScale[c][t]);
    }
    if (within(oldPos, c, t)) {
        // Forgetting the last point lets the next catch start at its own contact instead of
        // blending from this one.
        oldPos[c][t] = Vec3::zero();
    }
    if (AddRandom && within(rndF, c, t)) {
        rndF[c][t] = false;
    }
}

// hitF stays set, so confirmation still sends the targets home once their joints are free.
void QuiverCatch::CatchAllClear() {
    for (std::size_t c = 0; c < QVList.size() && c < Catch.size(); ++c) {
        if (QVList[c]) {
            std::fill(Catch[c].begin(), Catch[c].end(), false);
        }
    }
}

}  // namespace bulwark
