#pragma once

namespace bulwark::content {

// The names of the game's scenes, in one place: each is registered by the content that builds
// it (start: register_scenes; level: register_battle_content; gaze and story:
// register_story_scenes), in any order, and loaded by these names. content/scenes/scene_list.h
// lists every scene of the game.
inline constexpr const char* kStartScene = "start";
inline constexpr const char* kLevelScene = "level";
inline constexpr const char* kGazeScene = "gaze_room";
inline constexpr const char* kStoryScene = "story_gate";

}  // namespace bulwark::content
