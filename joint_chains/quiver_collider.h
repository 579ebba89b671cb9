#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// One collision sphere that chains avoid: its object's world position is the centre. Chains
// write the contact they hold into it; the sphere's owner reacts to it.
class QuiverColliderClass : public engine::Component {
    BULWARK_COMPONENT(QuiverColliderClass)
public:
    std::string SCOName = "name";
    int ThisNumber = 0;
    float ThisRadius = 0.3f;
    engine::Ref<engine::SceneObject> ThisTransform;
    engine::Vec3 ThisHitNormal;
    int ThisHitNumber = -1;

    int QVCCNumber() const { return ThisNumber; }
    void QVCCNumber(int number) { ThisNumber = number; }
    engine::SceneObject* QVCCTransform() const { return ThisTransform.get(); }
    // Also refreshes SCOName from the object's name.
    void QVCCTransform(engine::SceneObject* sphere);
    float QVCCRadius() const { return ThisRadius; }
    void QVCCRadius(float radius) { ThisRadius = radius; }
    engine::Vec3 QVCCNormal() const { return ThisHitNormal; }
    void QVCCNormal(engine::Vec3 normal) { ThisHitNormal = normal; }
    int QVCCHitNumber() const { return ThisHitNumber; }
    void QVCCHitNumber(int number) { ThisHitNumber = number; }

    void visit_refs(engine::RefVisitor& v) override {
        Component::visit_refs(v);
        v(ThisTransform);
    }
};

// Owns a set of spheres: one child object per sphere under ParentObject and one record per
// sphere on its own object. With CollisionAction it moves away from a chain touching it.
class QuiverColliderObj : public engine::Component {
    BULWARK_COMPONENT(QuiverColliderObj)
public:
    static constexpr const char* unnamed_sphere =
        "Please click a ColliderAutoSetOn (Quiver Component)";

    bool SetQVCollider = false;
    int QVColliderNumber = 1;
    engine::Ref<engine::SceneObject> ParentObject;
    std::vector<float> Radius{0.3f};
    std::vector<engine::Vec3> Center{engine::Vec3::zero()};
    bool CollisionAction = false;
    float AddImpact = 2.0f;
    // Absent until the spheres are first made.
    std::optional<std::vector<engine::Ref<engine::SceneObject>>> CTransform;
    std::optional<std::vector<engine::Ref<QuiverColliderClass>>> SCCObjList;
    engine::Vec3 oldPos;

    // Gives the sphere objects their numbered names (the written value is ignored).
    void QVCNumber(int ignored = 0);
    // The record list, rebuilt first when needed; null on the read that first makes it.
    const std::vector<engine::Ref<QuiverColliderClass>>* QVCObject();

    // The development editor's check after a setting changed; scene builders call it.
    void validate();
    // Fresh lists and sphere objects.
    void Init();
    void ReSetDeta();
    void ReParentSet();
    void ReSetRadius();
    void ReSetCenter();
    void colliderAddSet(bool append, int start);
    void classAddSet();
    void CollisionActionSet(int k);
    void CenterVectorSet(int k);
    void colliderResize();
    void classDestroy(int k);

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;

private:
    void new_sphere(int index, int number, bool fit_lists);
};

class QuiverColliderObj_j : public QuiverColliderObj {
    BULWARK_COMPONENT(QuiverColliderObj_j)
};

}  // namespace bulwark
