#pragma once

#include "engine/scene/scene_object.h"

namespace bulwark::content {

// The battle HUD "battle_ui" under the UI root, laid out for a 1280 x 720 layout with its
// groups anchored to the screen's edges, the touch stick "joystick" among its children. It
// passes its first frame shown, so that it is on the bus before any level asks for it, and
// hides itself right after that until "show_battle_ui". Returns the panel.
engine::SceneObject& build_battle_hud_panel(engine::SceneObject& ui);

}  // namespace bulwark::content
