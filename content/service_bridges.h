#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {
class sys;
}

namespace bulwark::content {

// The bridges to the platform's services, under the given object: "PlexaAds" with the ad
// wrapper and the ad control, "Vistel" with the two statistics bridges. Each marks its object
// to survive scene loads. Build them in the start scene after the bus.
void add_service_bridges(engine::World& world, engine::SceneObject& parent_or_root);

// The game state's sound channel and music channel: audio sources on the children
// "play_sound" and "play_mus" of its object.
void add_sound_channels(sys& game);

}  // namespace bulwark::content
