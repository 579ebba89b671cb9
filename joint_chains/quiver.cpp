/*
 * Drives a chain of joints: Init() records the rest pose and sizes the per-joint arrays, update()
 * runs the IK step, and late_update() runs solve(), which works through the joints from first to
 * last. Each solve passes through ready(), which repeats the set-up when the number of joints or
 * IK targets has changed and refreshes the transform pointers used during the pass. A missing
 * joint switches the whole chain off until the next Init(). QVDataReset() is the validation path:
 * it clamps settings and carries out the one-shot requests held in flags such as ChildAutoSetOn,
 * which are cleared once handled.
 */
#include "joint_chains/quiver.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using chain_math::is_zero;
using engine::DebugLog;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Clamps a setting into its range, writing the message when it was outside.
void clamp_setting(float& value, float lo, float hi, const char* message) {
    if (value < lo || value > hi) {
        DebugLog::write(message);
        value = engine::math::clamp(value, lo, hi);
    }
}

// Depth first, each parent ahead of its children; this becomes the joint order in ChildAutoSet().
// An inactive child is left out together with everything below it.
void collect_active(const engine::Transform& t, std::vector<SceneObject*>& out) {
    for (engine::Transform* child : t.children()) {
        if (!child->object().active_in_hierarchy()) {
            continue;
        }
        out.push_back(&child->object());
        collect_active(*child, out);
    }
}

}  // namespace

void Quiver::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(RootObj);
    v(JointObj);
    v(Centroid);
    v(ColliderRootObj);
    v(SearchQVO);
    v(NexToQV_0);
    v(NexToQV_1);
    v(NexToQVData);
    v(FixedTarget);
    v(CollList);
    v(HitGObject);
}

void Quiver::on_create() {
    // An immediate chain is set up here; otherwise Init() waits for the first update().
    Oroot = FixRoot ? 1 : 0;
    if (m_immediate) {
        Init();
    }
}

void Quiver::on_start() {
    sysTime = world().clock().fixed_delta_time();
}

void Quiver::update() {
    if (m_immediate) {
        if (!JointObj.empty()) {
            ik_step();
        }
        return;
    }
    // A deferred chain starts in stages: the first update() sets it up, the second lets
    // late_update() begin solving, and the IK step joins in from the third.
    if (m_start == 0) {
        Init();
        m_start = 1;
    } else if (m_start == 1) {
        m_start = 2;
    } else if (!JointObj.empty()) {
        ik_step();
    }
}

void Quiver::late_update() {
    if (m_immediate || m_start == 2) {
        solve();
    }
}

bool Quiver::resolve_joints() {
    // A kept child position lasts while the joints resolved stay: a joint destroyed since could
    // leave its place in the list, and its change counts, to another transform.
    m_kept_child = {};
    // Once cleared, m_valid stays false until Init() sets it again, so a chain that has lost a
    // joint costs only this test per pass.
    if (!m_valid) {
        return false;
    }
    const int n = joint_count();
    if (static_cast<int>(m_joints.size()) != n) {
        m_joints.assign(n, nullptr);
    }
    for (int k = 0; k < n; ++k) {
        // The pointers are taken afresh on every call because a joint may have been destroyed or
        // replaced since the last one. On failure the list can be partly updated, so callers must
        // stop when this returns false.
        SceneObject* o = JointObj[k].get();
        if (!o) {
            m_valid = false;
            if (!m_invalid_logged) {
                m_invalid_logged = true;
                DebugLog::write("Joint Obj not found: " + std::to_string(k) +
                                " / the chain is switched off");
            }
            return false;
        }
        m_joints[k] = &o->transform();
    }
    return true;
}

// The arrays that validation would size in an editor: a chain built in code with default
// settings is sized here, so that it runs without a validation call.
void Quiver::fit_settings_arrays() {
    const int n = joint_count();
    // Growing the list keeps the radii already set and gives the new entries CollisionRadiusAll.
    if (static_cast<int>(CollisionRadius.size()) != n) {
        CollisionRadius.resize(n, CollisionRadiusAll);
    }
    float sum = 0.0f;
    for (float r : CollisionRadius) {
        sum += r;
    }
    collAverage = n > 0 ? sum / static_cast<float>(n) : 0.0f;
    // Both lists run parallel to FixedTarget: new targets get joint 0 and no range limit, and
    // entries beyond the last target are dropped.
    FixedJointNo.resize(FixedTarget.size(), 0);
    IKRangeOn.resize(FixedTarget.size(), false);
    NexToQVData.resize(2);
}

void Quiver::check_ik_indices() {
    const int n = joint_count();
    // The list must not be empty, since both iterators are dereferenced below; Init() checks that
    // first. This method only reports and changes no entry. With 5 joints, an entry of 6 gives the
    // range message, while 5 gives only the one about a missing joint.
    const auto [lo, hi] = std::minmax_element(FixedJointNo.begin(), FixedJointNo.end());
    if (*lo < 0 || *hi > n) {
        DebugLog::write("FixedJointNo Range outside");
    }
    // Joint n itself does not exist; such an entry takes no part in the IK work.
    if (std::find(FixedJointNo.begin(), FixedJointNo.end(), n) != FixedJointNo.end()) {
        DebugLog::write("FixedJointNo " + std::to_string(n) + " has no joint: skipped");
    }
}

void Quiver::Init() {
    if (JointObj.empty()) {
        return;
    }
    const int n = joint_count();
    // ready() compares these two counts with the current lists to tell when the set-up is out of
    // date.
    m_set_up_joints = n;
    m_set_up_targets = static_cast<int>(FixedTarget.size());
    sysTime = world().clock().fixed_delta_time();
    fpsTime = 1.0f;
    TargeLength.assign(n, 0.0f);
    OldAng.assign(n, Quat::identity());
    HitGObject = nullptr;
    IKSstart = false;
    SVData = MASVs = HSVData = Vec3::zero();
    endfd = MASfs = 0.0f;
    hqvn = -1;
    m_valid = true;
    m_invalid_logged = false;
    // Must come before FixedJointNo is copied and used for sizing further down, because it fits
    // that list to the targets.
    fit_settings_arrays();
    if (!is_zero(AddSpring)) {
        SVPos = STPos = moveData = STIKPos = SVIKPos = moveIKonPos = STHPos = SVHPos = Vec3::zero();
        if (JointObj[0]) {
            sptOldPos = JointObj[0]->transform().position();
        }
    }
    COPos.assign(n, Vec3::zero());
    HItFD.assign(n, Vec3::zero());
    IneVPos.assign(n, Vec3::zero());
    if (!FixedTarget.empty()) {
        VIKPos.assign(n, Vec3::zero());
    }
    // OldPos and OldScale are sized only when their range is in use; the loop below takes an empty
    // array to mean there is nothing to record.
    if (!is_zero(MoveRange)) {
        OldPos.assign(n, Vec3::zero());
    }
    if (!is_zero(ScaleRange)) {
        OldScale.assign(n, Vec3::one());
    }
    engine::Random& random = world().random();
    rand.x = random.value();
    rand.y = random.value();
    rand.z = random.value();
    rana = Vec3::zero();
    SpeedF = false;
    // Without a Centroid, the top of RootObj's hierarchy serves. If RootObj is missing too,
    // solve() looks up a root for each joint when the centrifugal force is on.
    if (!Centroid && RootObj) {
        Centroid = &RootObj->transform().root().object();
    }
    for (int i = 0; i < n; ++i) {
        SceneObject* o = JointObj[i].get();
        if (!o) {
            // The loop goes on after a missing joint, so one set-up reports all of them and still
            // records the pose of the others.
            DebugLog::write("Joint Obj not found: " + std::to_string(i));
            m_valid = false;
            continue;
        }
        const engine::Transform& t = o->transform();
        OldAng[i] = t.local_rotation();
        COPos[i] = t.position();
        if (!OldPos.empty()) {
            OldPos[i] = t.local_position();
        }
        if (!OldScale.empty()) {
            OldScale[i] = t.local_scale();
        }
        // The length runs to the next joint in the list, so the last joint keeps 0, as does one
        // whose successor is missing.
        if (i + 1 < n && JointObj[i + 1]) {
            TargeLength[i] = Vec3::distance(t.position(), JointObj[i + 1]->transform().position());
        }
    }
    // The loop has already reported the missing joints, so resolve_joints() need not log them
    // again.
    m_invalid_logged = !m_valid;
    // n is at least 1 here, as an empty chain returned at the top; four joints give 0.25.
    addfd = 1.0f / static_cast<float>(n);
    // Only the copy is sorted. FixedJointNo keeps its order, which pairs each entry with the
    // target at the same index.
    fixJointNoList = FixedJointNo;
    IKtgl.assign(FixedJointNo.size(), 0.0f);
    IKRF.assign(FixedJointNo.size(), false);
    std::sort(fixJointNoList.begin(), fixJointNoList.end());
    if (!FixedJointNo.empty()) {
        check_ik_indices();
    }
    m_joints.assign(n, nullptr);
    m_roots.assign(n, nullptr);
    // Needs m_valid as the loop left it: with a joint missing this returns false, and the group
    // offsets stay at zero.
    const bool resolved = resolve_joints();
    if (GroupOn) {
        EOffP.assign(n, Vec3::zero());
        // The offsets are measured on the joints; a chain with a missing joint stays off.
        for (int i = 0; resolved && i < n; ++i) {
            GroupSet(i, Vec3::zero(), true);
        }
    }
}

// Joints or IK targets given or changed after the set-up would leave the per-joint arrays
// at their old size: the chain sets itself up again first.
bool Quiver::ready() {
    if (JointObj.empty()) {
        return false;
    }
    // Only the counts are compared. This comes before resolve_joints() because Init() resizes the
    // arrays and makes m_valid true again for the new joints.
    if (m_set_up_joints != joint_count() ||
        m_set_up_targets != static_cast<int>(FixedTarget.size())) {
        DebugLog::info("Quiver: the joints changed after set-up (" + std::to_string(joint_count()) +
                       " joints); setting the chain up again");
        Init();
    }
    return resolve_joints();
}

void Quiver::solve() {
    if (!ready()) {
        return;
    }
    if (DelayCorrection) {
        const float dt = world().clock().delta_time();
        // Scales the pass to the frame's length in fixed steps: a frame of 0.04 s over a step of
        // 0.02 s gives 2. A zero on either side gives 1, which avoids a division by zero and a
        // factor of 0.
        fpsTime = (dt != 0.0f && sysTime != 0.0f) ? dt / sysTime : 1.0f;
    }
    const bool twist = TwistRestoreX || TwistRestoreY || TwistRestoreZ;
    const int n = joint_count();
    // The roots are needed only when the centrifugal force has no Centroid to work from, so other
    // chains skip the search.
    m_roots_found = CentrifugalForceOn && !Centroid;
    if (m_roots_found) {
        find_roots();
    }
    // The order matters: turning a joint moves those below it, so each one is worked on after its
    // predecessors have settled.
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) {
            // Measured before EDataSet() for this joint, so it is the distance in the pose the
            // earlier joints have left.
            TargeLength[i] = Vec3::distance(joint_position(i), child_position(i));
        }
        EDataSet(i);
        if (twist) {
            TwistRestoreSet(i);
        }
        // Stored last, after the turn and the twist, so it holds the position this pass leaves the
        // joint in.
        COPos[i] = joint_position(i);
    }
    // The roots count for one pass only, since the hierarchy may change before the next.
    m_roots_found = false;
}

void Quiver::find_roots() {
    const int n = joint_count();
    if (static_cast<int>(m_roots.size()) != n) {
        m_roots.assign(n, nullptr);
    }
    for (int k = 0; k < n; ++k) {
        // A joint directly below the previous one shares its root, so in a chain where each joint
        // is the parent of the next only the first climbs the hierarchy.
        const bool below_previous = k > 0 && joint(k).parent() == &joint(k - 1);
        m_roots[k] = below_previous ? m_roots[k - 1] : &joint(k).root();
    }
}

void Quiver::QVDataReset() {
    // Comes first because it can replace JointObj, whose size the radius steps below depend on.
    ChildAutoSet();
    if (RadiusAllOn) {
        RadiusAllOn = false;
        CollRadiusSet();
    }
    if (!JointObj.empty()) {
        const int n = joint_count();
        if (static_cast<int>(CollisionRadius.size()) != n) {
            // A plain resize: only CollRadiusSet hands out CollisionRadiusAll.
            CollisionRadius.resize(n, 0.0f);
        }
        float sum = 0.0f;
        for (float r : CollisionRadius) {
            sum += r;
        }
        collAverage = sum / static_cast<float>(n);
    }
    FixedJointNo.resize(FixedTarget.size(), 0);
    IKRangeOn.resize(FixedTarget.size(), false);
    GroupQVSet();
    Oroot = FixRoot ? 1 : 0;
    ColliderAutoSet();
    // Runs after ColliderAutoSet(), so null records that it left in the list go too.
    std::erase_if(CollList, [](const engine::Ref<QuiverColliderClass>& s) { return !s; });

    clamp_setting(CollisionFriction, 0.0f, 1.0f, "Collision Friction Range: 0 ~ 1");
    clamp_setting(InertiaSpeed, 0.0f, 1.0f, "Inertia Speed Range: 0 ~ 1");
    clamp_setting(InertiaFriction, 0.0f, 1.0f, "Inertia Friction Range: 0 ~ 1");
    if (AvoidTypu < 0 || AvoidTypu > 1) {
        DebugLog::write("AvoidTypu Range: 0 ~ 1");
        // Reached only for values outside 0 and 1: negatives and 2 become 0, while 3 and above
        // become 1.
        AvoidTypu = (AvoidTypu == 2 || AvoidTypu < 0) ? 0 : 1;
    }
    clamp_setting(SpringHardness, 0.0f, 1.0f, "SpringHardness Range: 0 ~ 1");
    clamp_setting(SpringFriction, 0.0f, 1.0f, "SpringFriction Range: 0 ~ 1");
    clamp_setting(MovingResistance, 0.0f, 1.0f, "MovingResistance Range: 0 ~ 1");
    clamp_setting(AddGravity, 0.0f, 1.0f, "AddGravity Range: 0 ~ 1");
    clamp_setting(AddRectify, 0.0f, 1.0f, "AddRectify Range: 0 ~ 1");
    clamp_setting(MaxRange.x, 0.0f, 180.0f, "MaxRange.x Range: + Plus~ 0 ~ 180");
    clamp_setting(MaxRange.y, 0.0f, 180.0f, "MaxRange.y Range: + Plus~ 0 ~ 180");
    clamp_setting(MaxRange.z, 0.0f, 180.0f, "MaxRange.z Range: + Plus~ 0 ~ 180");
    clamp_setting(MiniRange.x, -180.0f, 0.0f, "MiniRange.x Range: - Minus~ 0 ~ -180");
    clamp_setting(MiniRange.y, -180.0f, 0.0f, "MiniRange.y Range: - Minus~ 0 ~ -180");
    clamp_setting(MiniRange.z, -180.0f, 0.0f, "MiniRange.z Range: - Minus~ 0 ~ -180");

    if (FixedTargetOn && FixedTarget.empty() && fixJointNoList.empty() && FixedJointNo.empty()) {
        DebugLog::write("Please set it up: FixedTarget & FixedJointNo");
    }
    if (NexToQVData.size() != 2) {
        DebugLog::write("You can not change the Array size");
        // Keeps the first two slots and drops the rest. GroupQVSet() only ever enlarges a short
        // array, so a longer one still reaches this check.
        NexToQVData.resize(2);
    }
    if (TwistRestoreSpeed < 0.0f) {
        DebugLog::write("TwistRestoreSpeed Range: 0 ~");
        TwistRestoreSpeed = 0.0f;
    }
}

void Quiver::ChildAutoSet() {
    if (!ChildAutoSetOn) {
        return;
    }
    if (!RootObj) {
        DebugLog::write("Please set it up: RootObj");
        DebugLog::write("or manual setting: JointObj");
    } else {
        // The list begins with RootObj itself, which becomes joint 0 whether it is active or not.
        std::vector<SceneObject*> walk{RootObj.get()};
        collect_active(RootObj->transform(), walk);
        if (walk.size() == 1) {
            JointObj.assign(1, RootObj);
            DebugLog::write("Child not found");
        } else {
            JointObj.resize(walk.size());
            for (std::size_t i = 0; i < walk.size(); ++i) {
                JointObj[i] = walk[i];
                DebugLog::info("Please proofread. / Array No= " + std::to_string(i) +
                               " / Object Name= " + walk[i]->name());
            }
        }
        // Replaces a Centroid set earlier, and does so before Init(), which fills it only when it
        // is empty.
        Centroid = &RootObj->transform().root().object();
    }
    // Also runs when RootObj is missing, so joints entered by hand are set up on the same request.
    Init();
    // Follows Init(), which keeps existing radii; this one resets every joint to
    // CollisionRadiusAll.
    CollRadiusSet();
    ChildAutoSetOn = false;
}

void Quiver::CollRadiusSet() {
    if (JointObj.empty()) {
        return;
    }
    CollisionRadius.assign(JointObj.size(), CollisionRadiusAll);
    collAverage = CollisionRadiusAll;
}

void Quiver::GroupQVSet() {
    if (!GroupAutoSetOn) {
        return;
    }
    // Only the two slots are emptied; a wrong array size is left for validation to report.
    if (NexToQVData.size() < 2) {
        NexToQVData.resize(2);
    }
    // Emptied before the search, so a neighbour that is no longer found does not linger from an
    // earlier run.
    NexToQVData[0] = nullptr;
    NexToQVData[1] = nullptr;
    if (SearchQVO.empty()) {
        DebugLog::write("Please set it up: Search QVO");
        if (!NexToQV_0 && !NexToQV_1) {
            DebugLog::write("One of Root Obj is needed: NexToQV_0 or NexToQV_1");
        }
        GroupAutoSetOn = false;
        return;
    }
    // Chains are matched by the name of their first joint; "none" stands in for a neighbour that
    // is not given.
    const std::string name0 = NexToQV_0 ? NexToQV_0->name() : "none";
    const std::string name1 = NexToQV_1 ? NexToQV_1->name() : "none";
    const int count = (NexToQV_0 ? 1 : 0) + (NexToQV_1 ? 1 : 0);
    if (count == 0) {
        DebugLog::write("One of Root Obj is needed: NexToQV_0 or NexToQV_1");
    }
    DebugLog::info("Please proofread. / Group Target number: " + std::to_string(count));
    if (count > 0) {
        for (const ObjectRef& searched : SearchQVO) {
            if (!searched) {
                continue;
            }
            for (Quiver* chain : searched->get_components<Quiver>()) {
                // A chain without a first joint has no name to match.
                if (chain->JointObj.empty() || !chain->JointObj[0]) {
                    continue;
                }
                const std::string& first = chain->JointObj[0]->name();
                if (first == name0) {
                    // A later match overwrites an earlier one, so the last chain found under a
                    // name is kept.
                    NexToQVData[0] = chain;
                    DebugLog::info("0 / Get Quiver.JointObj.name = " + name0);
                } else if (first == name1) {
                    // When only NexToQV_1 is given, its chain goes into slot 0, so a single
                    // neighbour is found there whichever field named it.
                    if (name0 == "none") {
                        NexToQVData[0] = chain;
                        DebugLog::info("0 / Get Quiver.JointObj.name = " + name1);
                    } else if (count == 2) {
                        NexToQVData[1] = chain;
                        DebugLog::info("1 / Get Quiver.JointObj.name = " + name1);
                    }
                }
            }
        }
    }
    GroupAutoSetOn = false;
}

void Quiver::ColliderAutoSet() {
    if (!ColliderAutoSetOn) {
        return;
    }
    // Without collider roots the present list is kept and only its duplicates are removed.
    if (!ColliderRootObj.empty()) {
        CollList.clear();
        for (std::size_t j = 0; j < ColliderRootObj.size(); ++j) {
            if (!ColliderRootObj[j]) {
                continue;
            }
            int added = 0;
            for (QuiverColliderObj* owner :
                 ColliderRootObj[j]->get_components_in_children<QuiverColliderObj>()) {
                const auto* records = owner->QVCObject();
                if (!records) {
                    DebugLog::write("In this ColliderRootObj not found: QuiverColliderClass");
                    continue;
                }
                for (std::size_t k = 0; k < records->size(); ++k) {
                    if (!(*records)[k]) {
                        continue;
                    }
                    owner->QVCNumber();
                    DebugLog::info("QVColliderNumber= " + std::to_string(j) +
                                   " / QVCObject.Count= " + std::to_string(k));
                    CollList.push_back((*records)[k]);
                    ++added;
                }
            }
            if (added > 0) {
                DebugLog::info("In this ColliderRootObj QuiverColliderObj number: " +
                               std::to_string(added) + " object");
            } else {
                DebugLog::write("In this ColliderRootObj not found: QuiverColliderObj");
            }
        }
    }
    const auto same = [](const QuiverColliderClass& a, const QuiverColliderClass& b) {
        // Records with different numbers differ. With equal numbers, two without a transform count
        // as the same, and one with and one without do not.
        if (a.ThisNumber != b.ThisNumber || !a.ThisTransform || !b.ThisTransform) {
            return a.ThisNumber == b.ThisNumber && !a.ThisTransform && !b.ThisTransform;
        }
        // The vector comparison is the engine's approximate one, so the positions need not match
        // to the last bit; the names must.
        return a.ThisTransform->transform().position() == b.ThisTransform->transform().position() &&
               a.ThisTransform->name() == b.ThisTransform->name();
    };
    for (std::size_t k = 0; k < CollList.size(); ++k) {
        // The earliest of several equal records stays. After an erase the next record moves into
        // the same index, so later advances only when nothing was removed. Null entries match
        // nothing and are left for QVDataReset() to drop.
        for (std::size_t later = k + 1; later < CollList.size();) {
            if (CollList[k] && CollList[later] && same(*CollList[k], *CollList[later])) {
                const auto* t = CollList[later]->ThisTransform.get();
                DebugLog::info("Duplicate Delete: " + (t ? t->name() : std::string()));
                CollList.erase(CollList.begin() + static_cast<std::ptrdiff_t>(later));
            } else {
                ++later;
            }
        }
    }
    DebugLog::info("The number of the total. Coll List number: " + std::to_string(CollList.size()) +
                   " object");
    ColliderAutoSetOn = false;
}

}  // namespace bulwark
