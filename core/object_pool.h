#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/kept_copies.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A pool of copies of one template, kept under the pool's own object: waiting copies are
// inactive and taken last in, first out; a taken copy is its user's until handed back.
class ObjectPool : public engine::Component {
    BULWARK_COMPONENT(ObjectPool)

public:
    // What new copies are made from.
    engine::Ref<engine::SceneObject> prefab;
    // The waiting copies; the top is the back.
    std::vector<engine::Ref<engine::SceneObject>> instances;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(prefab);
        v(instances);
        m_kept.visit_refs(v);
    }

    // A template that is null or destroyed leaves prefab as it was.
    void SetPoolObj(engine::SceneObject* template_object);
    // A pool never makes more copies ahead than this at once; a level asking for more (a
    // typing error in its script) would stall on building them. A crowd level of 800 zombies
    // gets them all before it plays, so that its spawns make nothing in the battle.
    static constexpr int kMaxStartCount = 1000;

    // Makes count copies now, each inactive and waiting; a count above kMaxStartCount makes
    // that many, and says so in the debug log.
    void StartCreateInstance(int count);
    // Keeps copies of the template made now out of the scene (World::make_kept_copy) until
    // the pool makes its next copies, so that a pool can be given all it will need before a
    // battle: each is brought in when it would have been instantiated, made and started then,
    // and takes its turns as that new copy would. Tops the copies made and kept up to count,
    // with room in the waiting list and among the pool's children for them all.
    void KeepCopiesAhead(int count);
    // The top waiting copy (inactive), or a new one (in the template's active state) when
    // none waits or the top one was destroyed meanwhile. Null, and logged, without a template.
    engine::SceneObject* GetObject();
    // Hides its HUD, deactivates it and lets it wait. A copy that is already waiting is
    // ignored, so that it can never be handed out twice.
    void ReturnObject(engine::SceneObject* item);
    // Ends the pool: the waiting copies and the pool's object (with every copy still under
    // it) are destroyed.
    void DestroyAllObject();
    // Copies made so far, waiting or out.
    std::size_t made() const { return m_made; }
    // Copies kept ahead and not yet brought in.
    std::size_t kept() const { return m_kept.size(); }

protected:
    void on_destroy() override;

private:
    engine::SceneObject* CreateInstance();
    bool is_waiting(const engine::SceneObject& item) const;

    // Copies made so far: the waiting list keeps room for all of them.
    std::size_t m_made = 0;
    // A copy of the pool starts with none (KeptCopies), so that no kept copy is brought in
    // twice.
    engine::KeptCopies m_kept;
};

// Hands a pooled copy back to the pool on its parent; one that has no pool above it (a copy
// made outside a pool) is only deactivated.
void return_to_parent_pool(engine::SceneObject& item);

}  // namespace bulwark
