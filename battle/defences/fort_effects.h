#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "battle/effects/shot_copies.h"
#include "battle/weapons/bullet_reserve.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class World;
}

namespace bulwark {

// The copies of the defences' effects (the drum's and the tank's blasts and auras, the trip
// mine's explosion): one pool a template, made with the level and with copies made ahead for
// the heaviest fight, so that a blast makes nothing. A copy shown goes back to its pool where
// a new one went away: by its own timed_expiry, or after the life it was shown for.
class fort_effects : public engine::Component {
    BULWARK_COMPONENT(fort_effects)

public:
    // Copies made ahead of each effect: every defence of a kind going off at once in a fight
    // of 30 defences of eight kinds.
    static constexpr int kCopiesAhead = 4;

    // The level's, or null.
    static fort_effects* find(engine::World& world);
    // The pools of the given templates, each with kCopiesAhead copies made ahead.
    void make_ahead(engine::SceneObject* original);

    // A copy of original at position (its rotation the template's), active; null without an
    // original. A life above 0 hands it back after that many seconds of game time, a life of 0
    // at the end of this frame; a copy that ends itself (timed_expiry) is given no life.
    engine::SceneObject* show(engine::SceneObject* original, engine::Vec3 position);
    engine::SceneObject* show(engine::SceneObject* original, engine::Vec3 position, float life);

protected:
    void on_create() override;
    void on_destroy() override;

private:
    struct Pool {
        engine::Ref<engine::SceneObject> original;
        shot_copies copies;
    };
    shot_copies* copies_of(const engine::SceneObject& original);

    std::vector<Pool> m_pools;
};

// A copy of an effect template shown at position from the level's defence effects, or a new
// copy where the level has none; the life as fort_effects::show takes it, none for a copy that
// ends itself.
engine::SceneObject* show_effect_copy(engine::World& world, engine::SceneObject* original,
                                      engine::Vec3 position, std::optional<float> life);

// What the level's fire shows, made when it is built: the guns' shots (make_gun_shots_ahead)
// and the defences' effects, those of the game state's effect list and the given templates.
void make_fire_ahead(engine::World& world, std::initializer_list<gun_bullets> guns,
                     std::initializer_list<engine::SceneObject*> effects);

}  // namespace bulwark
