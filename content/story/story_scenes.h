#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

inline constexpr const char* kGazeScene = "gaze_room";
inline constexpr const char* kStoryScene = "story_gate";

// Scenes of the head-mounted view and of the story mode, shown on their own after the start
// scene (like the joint-chain samples):
// - "gaze_room": a room seen through the head; a gaze held two seconds on one of its three
//   panels presses it, nodding or shaking at the sign above answers it, and the six tiles on
//   the walls follow the head's angle.
// - "story_gate": the first morning at a besieged gate, told by level scripts through the
//   story panels: speech and answers, a chooser, a list, the map, a confirm dialog, the
//   vehicles, a waiting clock, the screen mask and the panel shaker.
void register_story_scenes(engine::World& world);

}  // namespace bulwark::content
