#pragma once

#include <string>
#include <string_view>

#include "battle/damage.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace bulwark {

class zombie;

// A blast of an exploding defence around centre: every unit of sys's unit list tagged tag and
// nearer than range takes damage as an explosion, is pushed away with the force push and,
// unless it paints no blood, gets a blood decal under it.
void defence_blast(engine::Vec3 centre, float range, int damage, float push, std::string_view tag,
                   std::string_view by);

// The zombie of a collider's object with at least min_hp hit points; null otherwise.
zombie* live_zombie(engine::SceneObject* object, int min_hp);

// Turns the transform about the vertical towards the target.
void face_level(engine::Transform& own, engine::Vec3 target);

// A copy of the template shown at the position (and the rotation, when given); null without
// a template.
engine::SceneObject* show_copy(engine::World& world, engine::SceneObject* original,
                               engine::Vec3 position);

// Writes to the trace what became of a defence or survivor ("pooled", "destroyed").
void trace_fort(std::string_view event, std::string_view kind, int type);

}  // namespace bulwark
