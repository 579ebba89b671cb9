#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace bulwark::content {

// The arsenal page "weapon_list" over the battle HUD and the diamond page "dark_net" over the
// main menu: the shared catalogue layout (frame, scrolling grid, cell template, details page)
// with each page's own parts. Both start hidden and register with the bus themselves.
engine::SceneObject& build_weapon_list_panel(engine::SceneObject& ui);
engine::SceneObject& build_dark_net_panel(engine::SceneObject& ui);

}  // namespace bulwark::content
