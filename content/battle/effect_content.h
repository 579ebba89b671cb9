#pragma once

#include "engine/math/vec.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

// The muzzle flash of a gun, kept hidden under its muzzle: a blinking light, a glow and
// flash variants that face the camera. A gun that shows a copy per shot (copies) gets a flash
// that ends itself; one that holds its flash shown while it fires keeps it.
engine::SceneObject& add_muzzle_flash(engine::SceneObject& muzzle, bool copies);

// The light of a blast: it flares orange and dies out as the blast ages.
void add_explosion_light(engine::SceneObject& blast, float speed);

// The fort gun's flash light, switching on and off while the flash is shown.
void add_gun_light(engine::SceneObject& flash);

// The effects a unit or a blast shows: "effect/WarpGreen", the heal, whose green motes fly in
// to the healed unit's chest over a ring that fades at once.
void register_effect_content(engine::World& world);

// The white-hot core of a blast: a disc that faces the camera and hides itself after seconds.
void add_blast_flash(engine::SceneObject& blast, float size, float seconds);

// The blast's bang, heard a moment after its flash each time the blast is shown.
void add_blast_sound(engine::SceneObject& blast, float delay);

// A beam of the colour and width, under the parent, that keeps spanning the two objects
// however they move.
engine::SceneObject& add_beam(engine::SceneObject& parent, engine::SceneObject& from,
                              engine::SceneObject& to, engine::Color colour, float width);

}  // namespace bulwark::content
