/*
 * Creates and maintains the collision spheres of an object and the records that describe them to
 * the chains. CTransform holds the sphere objects, SCCObjList their records, and Radius and Center
 * the settings; one index means the same sphere in all four, so additions and removals must keep
 * them in step. Init makes the first set, and ReSetDeta either copies the settings onto the
 * spheres or, when SetQVCollider asks for it, repairs the lists. QVCObject hands out the records,
 * and update ties them to their spheres and lets contacts push the object.
 */
#include "joint_chains/quiver_collider.h"

#include <string>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using engine::Quat;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float default_radius = 0.3f;

// Grows the list with defaults or cuts it from the end, so existing entries keep their index: one
// radius of 0.5 fitted to 3 becomes 0.5, 0.3, 0.3. Cutting stops at one entry, even for a count of
// 0.
void fit(std::vector<float>& list, int count) {
    while (static_cast<int>(list.size()) < count) {
        list.push_back(default_radius);
    }
    while (static_cast<int>(list.size()) > count && list.size() > 1) {
        list.pop_back();
    }
}

// The same for centres; a new one is zero, which puts the sphere at its parent's origin.
void fit(std::vector<Vec3>& list, int count) {
    while (static_cast<int>(list.size()) < count) {
        list.push_back(Vec3::zero());
    }
    while (static_cast<int>(list.size()) > count && list.size() > 1) {
        list.pop_back();
    }
}

}  // namespace

void QuiverColliderClass::QVCCTransform(SceneObject* sphere) {
    ThisTransform = sphere;
    // With a null sphere the record keeps the last name in SCOName.
    if (sphere) {
        SCOName = sphere->name();
    }
}

void QuiverColliderObj::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(ParentObject);
    // Both lists are optional and unset before set-up, so they are checked before being
    // dereferenced.
    if (CTransform) {
        v(*CTransform);
    }
    if (SCCObjList) {
        v(*SCCObjList);
    }
}

void QuiverColliderObj::update() {
    if (SCCObjList && CTransform) {
        for (int k = 0; k < static_cast<int>(SCCObjList->size()); ++k) {
            QuiverColliderClass* record = (*SCCObjList)[k].get();
            // Tied again on each update, since the object at this index may have been replaced; an
            // empty entry leaves the record's former sphere in place.
            if (record && k < static_cast<int>(CTransform->size()) && (*CTransform)[k]) {
                record->QVCCTransform((*CTransform)[k].get());
            }
            CollisionActionSet(k);
        }
    }
    // Stored after the contact pushes, so the next update measures its movement from where this
    // one left the object.
    const Vec3 here = transform().position();
    if (!(oldPos == here)) {
        oldPos = here;
    }
}

// Moves the whole object, not just sphere k. Spheres in contact act one after another, each
// starting from the pose the previous one left.
void QuiverColliderObj::CollisionActionSet(int k) {
    if (!CollisionAction || !SCCObjList || k < 0 || k >= static_cast<int>(SCCObjList->size())) {
        return;
    }
    QuiverColliderClass* record = (*SCCObjList)[k].get();
    if (!record || chain_math::is_zero(record->ThisHitNormal)) {
        return;
    }
    engine::Transform& self = transform();
    self.set_position(self.position() + record->ThisHitNormal * -AddImpact);
    // The movement since the last update, including the push just made. If it is zero there is no
    // direction to turn from, and the rotation is left alone.
    const Vec3 moved = (self.position() - oldPos).normalized();
    if (!chain_math::is_zero(moved)) {
        self.set_rotation(self.rotation() *
                          Quat::from_to_rotation(moved, -record->ThisHitNormal.normalized()));
    }
}

void QuiverColliderObj::QVCNumber(int) {
    if (!CTransform || QVColliderNumber <= 0) {
        return;
    }
    for (int k = 0; k < QVColliderNumber && k < static_cast<int>(CTransform->size()); ++k) {
        SceneObject* sphere = (*CTransform)[k].get();
        if (!sphere) {
            continue;
        }
        // On an object named Tail, the first sphere becomes Tail_QVCollider_0.
        const std::string name = object().name() + "_QVCollider_" + std::to_string(k);
        sphere->set_name(name);
        if (SCCObjList && k < static_cast<int>(SCCObjList->size())) {
            QuiverColliderClass* record = (*SCCObjList)[k].get();
            // The record may still point to another object than the sphere in the same slot, so
            // its object is renamed as well.
            if (record && record->ThisTransform) {
                record->ThisTransform->set_name(name);
            }
        }
    }
}

// The first call on a component without records only builds them and returns null; the caller gets
// the list from a later call. The pointer refers to the member itself, so later changes to the
// list show through it.
const std::vector<Ref<QuiverColliderClass>>* QuiverColliderObj::QVCObject() {
    if (!SCCObjList) {
        Init();
        return nullptr;
    }
    // Different lengths mean that spheres and records no longer pair up by index, so a repair is
    // forced before the list is handed out.
    if (!CTransform || SCCObjList->size() != CTransform->size()) {
        SetQVCollider = true;
        ReSetDeta();
    }
    if (SCCObjList->empty() && (!CTransform || CTransform->empty())) {
        Init();
    }
    return &*SCCObjList;
}

void QuiverColliderObj::validate() {
    if (!ParentObject) {
        ParentObject = &object();
    } else if (ParentObject.get() != &object()) {
        // Spheres listed under another parent are not reused; this object gets a set of its own.
        ReParentSet();
    }
    if (QVColliderNumber < 1) {
        engine::DebugLog::write("QVColliderNumber Range: 1 ~");
        // Raised before ReSetDeta, which fits the lists to this number.
        QVColliderNumber = 1;
    }
    ReSetDeta();
}

// Puts the radii and centres back to their defaults on each call, but creates spheres only while
// there is no record list.
void QuiverColliderObj::Init() {
    SetQVCollider = false;
    Radius.clear();
    Center.clear();
    oldPos = transform().position();
    for (int k = 0; k < QVColliderNumber; ++k) {
        Radius.push_back(default_radius);
        Center.push_back(Vec3::zero());
    }
    if (!CTransform) {
        CTransform.emplace();
    }
    // An existing list means that set-up has already run, and going on would add a second set of
    // spheres.
    if (SCCObjList) {
        return;
    }
    // Must exist before the spheres are made, because new_sphere adds a record only when there is
    // a list to hold it.
    SCCObjList.emplace();
    colliderAddSet(false, 0);
}

void QuiverColliderObj::ReSetRadius() {
    fit(Radius, QVColliderNumber);
}

void QuiverColliderObj::ReSetCenter() {
    fit(Center, QVColliderNumber);
}

// Expects CTransform to be set, which colliderAddSet sees to. The sphere becomes a child of
// ParentObject, while its record is a component of this object.
void QuiverColliderObj::new_sphere(int index, int number, bool fit_lists) {
    SceneObject& sphere = world().create_object(unnamed_sphere, ParentObject.get());
    CTransform->push_back(&sphere);
    // When appending, the settings may be shorter than the new count; they are extended before
    // Center and Radius are read below.
    if (fit_lists) {
        ReSetRadius();
        ReSetCenter();
    }
    engine::Transform& t = sphere.transform();
    t.set_local_position(index < static_cast<int>(Center.size()) ? Center[index] : Vec3::zero());
    t.set_local_rotation(Quat::identity());
    t.set_local_scale(Vec3::one());
    if (SCCObjList) {
        auto& record = object().add_component<QuiverColliderClass>();
        record.ThisNumber = number;
        record.QVCCTransform(&sphere);
        if (index < static_cast<int>(Radius.size())) {
            record.ThisRadius = Radius[index];
        }
        SCCObjList->push_back(&record);
    }
}

// Appending fills the indices from start up to QVColliderNumber: with 2 spheres and a number of 5
// it makes 2, 3 and 4. Otherwise a full set is made without clearing the list, so the caller must
// pass an empty one.
void QuiverColliderObj::colliderAddSet(bool append, int start) {
    if (!CTransform) {
        CTransform.emplace();
    }
    if (append) {
        for (int k = 0; start + k < QVColliderNumber; ++k) {
            new_sphere(start + k, k, true);
        }
    } else {
        for (int k = 0; k < QVColliderNumber; ++k) {
            new_sphere(k, k, false);
        }
    }
    engine::DebugLog::info("Add a QuiverCollider: Total " + std::to_string(CTransform->size()));
}

// Without SetQVCollider this only copies Center and Radius onto existing spheres and records, and
// only if the sphere count matches. With it, missing spheres are dropped first and the lists are
// then filled up to QVColliderNumber.
void QuiverColliderObj::ReSetDeta() {
    ReSetRadius();
    ReSetCenter();
    if (CTransform && !SetQVCollider && static_cast<int>(CTransform->size()) == QVColliderNumber) {
        for (int k = 0; k < QVColliderNumber; ++k) {
            SceneObject* sphere = (*CTransform)[k].get();
            if (sphere && k < static_cast<int>(Center.size())) {
                sphere->transform().set_local_position(Center[k]);
            }
            if (SCCObjList && k < static_cast<int>(SCCObjList->size()) && sphere &&
                k < static_cast<int>(Radius.size())) {
                if (QuiverColliderClass* record = (*SCCObjList)[k].get()) {
                    record->QVCCTransform(sphere);
                    record->ThisRadius = Radius[k];
                }
            }
        }
    }
    if (!SetQVCollider) {
        return;
    }
    // Cleared first, so one request gives one repair.
    SetQVCollider = false;
    if (!CTransform || CTransform->empty()) {
        Init();
    }
    // One pass: of two adjacent missing objects the second is left for a later pass.
    for (std::size_t k = 0; k < CTransform->size(); ++k) {
        if ((*CTransform)[k]) {
            continue;
        }
        // The settings go with their sphere, so the rest stay aligned: if the middle one of three
        // is gone, radii 0.1, 0.2, 0.3 become 0.1, 0.3.
        CTransform->erase(CTransform->begin() + static_cast<std::ptrdiff_t>(k));
        if (k < Radius.size()) {
            Radius.erase(Radius.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (k < Center.size()) {
            Center.erase(Center.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // The number follows the removals, or the missing spheres would be created again below; it
        // does not fall under 1.
        if (QVColliderNumber > 1) {
            --QVColliderNumber;
        }
    }
    for (std::size_t k = 0; k < CTransform->size(); ++k) {
        SceneObject* sphere = (*CTransform)[k].get();
        if (!sphere) {
            continue;
        }
        sphere->set_name(unnamed_sphere);
        if (SCCObjList && k < SCCObjList->size() && (*SCCObjList)[k] &&
            (*SCCObjList)[k]->ThisTransform) {
            (*SCCObjList)[k]->ThisTransform->set_name(unnamed_sphere);
        }
        engine::DebugLog::write(
            "Please click a ColliderAutoSetOn after setting (Quiver Component)");
    }
    if (SCCObjList) {
        std::erase_if(*SCCObjList, [](const Ref<QuiverColliderClass>& r) { return !r; });
    }
    // Two listed spheres that are both gone end here: the pass above erases the first, moves on to
    // index 1 and leaves the second as the only entry. Everything is then built anew with default
    // settings.
    if (CTransform->size() == 1 && !(*CTransform)[0]) {
        CTransform->clear();
        if (SCCObjList) {
            SCCObjList->clear();
        }
        colliderAddSet(false, 0);
        // After this fit each list has exactly one entry, so index 0 can be written.
        fit(Radius, 1);
        fit(Center, 1);
        Radius[0] = default_radius;
        Center[0] = Vec3::zero();
        engine::DebugLog::write("QuiverCollider Null All");
    }
    if (static_cast<int>(CTransform->size()) < QVColliderNumber) {
        colliderAddSet(true, static_cast<int>(CTransform->size()));
    }
    // Spheres added just above brought their own records; this covers spheres whose records are
    // gone.
    if (SCCObjList && static_cast<int>(SCCObjList->size()) < QVColliderNumber) {
        classAddSet();
    }
}

void QuiverColliderObj::classAddSet() {
    if (!SCCObjList || !CTransform) {
        return;
    }
    // The records already listed belong to the first spheres: the new ones take the spheres
    // after them.
    const int first = static_cast<int>(SCCObjList->size());
    for (int k = first; k < static_cast<int>(CTransform->size()); ++k) {
        auto& record = object().add_component<QuiverColliderClass>();
        record.ThisNumber = k;
        // A missing sphere still gets a record, without an object, so that later records keep the
        // index of their sphere.
        if ((*CTransform)[k]) {
            record.QVCCTransform((*CTransform)[k].get());
        }
        if (k < static_cast<int>(Radius.size())) {
            record.ThisRadius = Radius[k];
        }
        SCCObjList->push_back(&record);
    }
}

void QuiverColliderObj::ReParentSet() {
    ParentObject = &object();
    if (!CTransform) {
        Init();
        return;
    }
    // Only the references are dropped; the former spheres and records are not destroyed here.
    CTransform.emplace();
    SCCObjList.emplace();
    colliderAddSet(false, 0);
}

// The opposite direction to ReSetDeta: the sphere's own position becomes the setting, so the next
// ReSetDeta does not move it back.
void QuiverColliderObj::CenterVectorSet(int k) {
    if (!CTransform || k < 0 || k >= static_cast<int>(CTransform->size()) ||
        k >= static_cast<int>(Center.size()) || !(*CTransform)[k]) {
        return;
    }
    const Vec3 local = (*CTransform)[k]->transform().local_position();
    if (!(Center[k] == local)) {
        Center[k] = local;
    }
}

void QuiverColliderObj::colliderResize() {
    if (!CTransform) {
        return;
    }
    const int surplus = static_cast<int>(CTransform->size()) - QVColliderNumber;
    for (int pass = 0; pass < surplus; ++pass) {
        const int index = static_cast<int>(CTransform->size()) - 1 - pass;
        // Index 0 is never removed, so the first sphere survives any resize.
        if (index <= 0 || index >= static_cast<int>(CTransform->size())) {
            continue;
        }
        if (index < static_cast<int>(Radius.size())) {
            Radius.erase(Radius.begin() + index);
        }
        if (index < static_cast<int>(Center.size())) {
            Center.erase(Center.begin() + index);
        }
        if (SceneObject* sphere = (*CTransform)[index].get()) {
            world().destroy_immediate(*sphere);
        }
        // Erased before classDestroy, which ties the remaining records to the spheres by their new
        // indices.
        CTransform->erase(CTransform->begin() + index);
        classDestroy(index);
        engine::DebugLog::info("deletion a QuiverCollider: remains " +
                               std::to_string(CTransform->size()));
    }
}

// Later records move down by one and are tied to the sphere now at their index: after removing 1
// of three, the last record becomes 1 and takes CTransform[1]. The sphere list must therefore
// already be shortened.
void QuiverColliderObj::classDestroy(int k) {
    if (!SCCObjList || k < 0 || k >= static_cast<int>(SCCObjList->size())) {
        return;
    }
    if (QuiverColliderClass* record = (*SCCObjList)[k].get()) {
        world().destroy(*record);
    }
    SCCObjList->erase(SCCObjList->begin() + k);
    for (int r = 0; r < static_cast<int>(SCCObjList->size()); ++r) {
        QuiverColliderClass* record = (*SCCObjList)[r].get();
        if (record && CTransform && r < static_cast<int>(CTransform->size())) {
            record->QVCCTransform((*CTransform)[r].get());
        }
    }
}

}  // namespace bulwark
