#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::content {

// What the battle lets the player hear and see of a fight besides the fighters: the clips of
// the guns, hits, steps and the horde, the marks left on the ground and on bodies, shells,
// laser sights, the bullets' streaks, the flash light and the heal effect.

// The clip "sound/<name>"; null without an audio system or such a sound.
engine::ClipPtr battle_sound(const engine::World& world, const std::string& name);
// The clips "sound/<name>" of every name given, those that exist.
std::vector<engine::ClipPtr> battle_sounds(const engine::World& world,
                                           const std::vector<std::string>& names);

// The blood splashes and the blast craters painted on the field and on bodies.
std::vector<engine::TexturePtr> blood_textures();
std::vector<engine::TexturePtr> crater_textures();

// The shell of a gun that throws one per shot: a hidden template beside the gun's breech,
// copied at its pose, that flings one brass case and removes itself.
engine::SceneObject& add_shell_copy(engine::SceneObject& gun);
// The shell stream of a rapid gun: an emitter beside the breech that emits nothing until the
// gun sets its rate; hidden when the gun shows and hides it itself (shown).
engine::SceneObject& add_shell_stream(engine::SceneObject& gun, bool shown);

// A hidden red beam from the muzzle forward, shown by the gun once the sight is bought.
engine::SceneObject& add_laser(engine::SceneObject& muzzle);

// A bullet's streak: a pivot whose x axis runs back along the flight, so that growing its x
// scale from 0 to 1 draws the streak out behind the bullet.
engine::SceneObject& add_streak(engine::SceneObject& shot, engine::Color colour);

// The character's flash light: a spot light at chest height shining forward and down, hidden.
engine::SceneObject& add_flash_light(engine::SceneObject& character);

}  // namespace bulwark::content
