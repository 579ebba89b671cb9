#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/battle/battle_content.h"
#include "content/battle/lineup_scene.h"
#include "content/start_scene.h"
#include "content/story/story_scenes.h"

namespace engine {
class World;
}

namespace bulwark::content {

// Every scene of the game, the start scene first: what `--scene` may name, in the windowed
// player as headless. Each is registered by register_game_scenes.
inline constexpr std::array<const char*, 16> kGameScenes = {
    kStartScene,  kLevelScene,  kLineupScene,   kGazeScene,     kStoryScene,     "jc_swing",
    "jc_spheres", "jc_ik",      "jc_lookat",    "shooter_menu", "shooter_grass", "shooter_road",
    "locomotion", "crab_beach", "tool_scripts", "view_test"};

// Registers the builders of every scene of kGameScenes. The world must provide what the start
// scene needs (see register_scenes).
void register_game_scenes(engine::World& world);

bool is_game_scene(std::string_view name);
// The names of kGameScenes, comma-separated, for a message.
std::string game_scene_list();

// Shows the scene after the start scene: the start scene itself is already up; any other is
// loaded in its place, without the main menu that the start scene keeps across loads; quitting
// a sample there (Escape, the back key, or a sample's Back button) goes back to the game's main
// menu. False when the scene cannot be built.
bool open_scene(engine::World& world, std::string_view name);

}  // namespace bulwark::content
