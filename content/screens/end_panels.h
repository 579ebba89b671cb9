#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark {
class sys;
}

namespace bulwark::content {

// Builds the four panels and puts them in the game state's handler list.
void build_end_panels(sys& state, engine::SceneObject& ui);

// The panels that end or interrupt a level, under the UI root, each built hidden and laid out
// for a 1280 x 720 layout. They lie above the battle HUD and below the dialog boxes, since
// the defeat panel asks for the confirm box.

// "game_over": the revive page "agen" (countdown "agen/time", the diamond button "agen/dia"
// with its price "agen/dia/Label", the ad button "agen/ads") and the end page "fail" (the
// diamonds "fail/trophy/num", buttons "fail/Restart", "fail/main", "fail/double").
engine::SceneObject& build_game_over_panel(engine::SceneObject& ui);
// "GameEndUI": the win page "winning" (diamonds "winning/trophy/num", buttons "winning/main",
// "winning/double") and the second page "lose".
engine::SceneObject& build_game_end_panel(engine::SceneObject& ui);
// "GlodDoubleUI": "winning" with the gold "winning/trophy/num", its caption
// "winning/trophy/Label", and the buttons "winning/main" (caption "winning/main/main") and
// "winning/double" (caption "winning/double/Label").
engine::SceneObject& build_glod_double_panel(engine::SceneObject& ui);
// "game_pause": the buttons "continue" and "main".
engine::SceneObject& build_game_pause_panel(engine::SceneObject& ui);

}  // namespace bulwark::content
