#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

// The scene the game starts in, which builds what lives for the whole run.
inline constexpr const char* kStartScene = "start";

// Registers the start scene with the world. The world must already provide the Assets
// service (the configuration loads from it when the start scene is built) and the Device.
// Load kStartScene to start the game.
void register_scenes(engine::World& world);

// Removes the main menu, which is kept across loads, covers the whole screen and shows itself
// again whenever the game goes back to it: for a scene that is shown on its own (the view's
// test scene, the samples) instead of the game.
void remove_main_menu(engine::World& world);

}  // namespace bulwark::content
