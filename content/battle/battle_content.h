#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

// The battlefield's templates ("unit/player", one "unit/<section>" per zombie kind named in the
// configuration's "enemy_type", the bomber's blast) and the level scene, kLevelScene of
// content/scene_names.h. The scene sets the layer names the battle queries use.
void register_battle_content(engine::World& world);

// The zombie templates this content provides, by configuration section.
inline constexpr const char* kZombieKinds[] = {"zombie_walker", "zombie_runner", "zombie_brute",
                                               "zombie_gunner", "zombie_bomber", "zombie_boss"};

}  // namespace bulwark::content
