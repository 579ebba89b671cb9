#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace bulwark {
class sys;
}

namespace bulwark::content {

// The main menu and its dialogs under the UI root, laid out for a 1280 x 720 layout.

// Builds the menu and the character dialog and puts both in the game state's handler list.
void build_menu_panels(sys& state, engine::SceneObject& ui);

// The main menu "login", hidden until "login" shows it: the diamonds "dia/label", the idle
// reward "idle" (its count "idle/Label", time left "idle/time", tick "idle/Slider", the
// fly-in image "idle/dia_prop" and the button "idle/receive"), the buttons "start", "select"
// and "shop", the collect panel "receive_reward" and the level grid "Level_Select" (cells
// under "Level_Select/background/Grid", copied from "Level_Select/background/item").
engine::SceneObject& build_login_panel(engine::SceneObject& ui);
// The character dialog "select_character", hidden: the name "name", the heads "heads/0" ..,
// the marker "heads/select", the buttons "ok" and "close".
engine::SceneObject& build_select_character_panel(engine::SceneObject& ui);

}  // namespace bulwark::content
