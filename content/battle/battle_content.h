#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace bulwark::content {

// The scene every level is played in; its script's "InitScenes" part loads it by this name.
inline constexpr const char* kLevelScene = "level";

// The battlefield's templates ("unit/player", one "unit/<section>" per zombie kind named in the
// configuration's "enemy_type", the bomber's blast) and the level scene, kLevelScene. The scene
// sets the layer names the battle queries use.
void register_battle_content(engine::World& world);

// The character's guns (their sections without "gun_") and the zombie kinds (their sections),
// each in the order of its table in battle_content.cpp: one row per gun or kind.
std::vector<std::string> gun_sections();
std::vector<std::string> zombie_kinds();

}  // namespace bulwark::content
