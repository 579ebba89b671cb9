#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The view behind the main menu: a night field where the dead wait beyond a fence, seen by a
// camera that the device's tilt turns (re-centred on its heading a second after the menu
// shows, and again by its "OnClick"). It lives under the menu, so it is drawn only while the
// menu is shown. Returns the view, which carries the tilt.
engine::SceneObject& build_menu_backdrop(engine::SceneObject& menu);

}  // namespace bulwark::content
