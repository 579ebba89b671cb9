#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

// A dark disc under a unit that keeps to the ground; height is the ground's below the root, in
// the root's own units.
void add_blob_shadow(engine::SceneObject& root, float height, float radius);

// The character's presentation on one of its figures (look: its index among the heads): a
// face that morphs towards a grin by the look's amount, a head held a little large after
// every pose, and for the long-haired look a braid of cloth hanging from the back of the head
// in place of the solid tail.
void present_character(engine::SceneObject& figure, int look);

// The level's sky (the sun's and the ambient light's day-to-night stages) and its terrain: the
// trees along the field's sides and the grid line shown while defences are edited.
void dress_level(engine::World& world, float half_width, float near_z, float far_z);

}  // namespace bulwark::content
