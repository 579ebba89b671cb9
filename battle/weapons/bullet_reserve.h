#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/kept_copies.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class World;
}

namespace bulwark {

// Bullets of one template made when a level is built, for the guns that fire it, and kept out
// of the scene (World::make_kept_copy) until a gun needs a new one: it is brought in then, and
// starts, flies and hits in the turns of a bullet instantiated at that moment, so that play
// goes as it did. A gun with none left instantiates its bullets as before; the kept ones go
// with the reserve.
class bullet_reserve : public engine::Component {
    BULWARK_COMPONENT(bullet_reserve)

public:
    void visit_refs(engine::RefVisitor& v) override;

    // Keeps count copies of original, and room for them among the children of parent (the
    // root list without one).
    void fill(const engine::SceneObject& original, int count, engine::SceneObject* parent);
    // The next kept copy, brought in under parent and given the damage original carries now
    // (a gun writes its own into its template when it starts); null when none is left.
    engine::SceneObject* take(const engine::SceneObject& original, engine::SceneObject* parent);
    std::size_t left() const { return m_kept.size(); }

protected:
    void on_destroy() override;

private:
    engine::KeptCopies m_kept;
};

// The guns of one carrier (a unit, or a unit's template whose copies then share what is made)
// and how many bullets each gun's reserve keeps.
struct gun_bullets {
    engine::SceneObject* carrier;
    int count;
};

// Makes the shots of every gun under each carrier ahead, inactive guns included: a reserve of
// bullets, on one new object of the scene so that the reserves go with the level (their
// bullets come in under the game state's object, as the guns' bullets do), and the pools of
// its flashes and spent cases.
void make_gun_shots_ahead(engine::World& world, std::initializer_list<gun_bullets> carriers);

}  // namespace bulwark
