#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

// Draws the bones of a jointed chain: each piece takes its bone's pose every frame, as a skinned
// mesh follows its skeleton. The bones hang under a root of their own once they are made, so
// the pieces stay beside the chain rather than on its bones.
class hair_skin : public engine::Component {
    BULWARK_COMPONENT(hair_skin)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_bones;
    std::vector<engine::Ref<engine::SceneObject>> m_pieces;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void late_update() override;
};

// A dark disc under a unit that keeps to the ground; height is the ground's below the root, in
// the root's own units.
void add_blob_shadow(engine::SceneObject& root, float height, float radius);

// The character's presentation on one of its figures (look: its index among the heads): a
// face that morphs towards a grin by the look's amount, a head held a little large after
// every pose, and for the long-haired look a ponytail of jointed bones swinging from the back
// of the head in place of the solid tail.
void present_character(engine::SceneObject& figure, int look);

// A braid of cloth hanging from the back of a long-haired figure's head in place of its solid
// tail; a figure without a tail is left as it is.
void add_cloth_braid(engine::SceneObject& figure);

// The level's sky (the sun's and the ambient light's day-to-night stages) and its terrain: the
// trees along the field's sides and the grid line shown while defences are edited. On the
// levels of the game state's running script that have one, a stream crosses the field, its
// ripples flickering, with the sprays that wading units leave on it.
void dress_level(engine::World& world, float half_width, float near_z, float far_z);

// Whether the field of the level that the script names ("level5,start") has a stream.
bool level_has_stream(const std::string& script);

// Rings on the water round the unit wherever it wades through a stream.
void add_water_rings(engine::SceneObject& unit);

}  // namespace bulwark::content
