#pragma once

#include <string>
#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {
class AudioSource;
class SceneObject;
class World;
}  // namespace engine

namespace bulwark::shooter2d {

// The sample's scenes by number: the menu, then the maps "grass" and "road".
inline constexpr const char* kSceneNames[] = {"shooter_menu", "shooter_grass", "shooter_road"};
void load_scene(engine::World& world, int index);

// Takes the "Damaged" message: the shot, the bite and the blast all go through it.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void Damaged(int dmg) = 0;
};
// Sends "Damaged" to every running component of the object that takes it.
void send_damaged(engine::SceneObject& object, int dmg);

// The z rotation, in degrees, that turns an object's up toward `to`.
float facing_degrees(engine::Vec2 from, engine::Vec2 to);
engine::Vec2 xy(engine::Vec3 v);

// The stored "Volume" (0 when absent).
float stored_volume(const engine::World& world);
// Plays a clip of the assets once on the source (nothing without a path, source or audio).
void play_once(engine::World& world, engine::AudioSource* source, std::string_view clip);

}  // namespace bulwark::shooter2d
