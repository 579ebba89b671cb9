#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

// Provides every call from the game core into a library above it (core/*_calls.h) as the
// world's service: the units, drops, forts, placement and HUDs of the battle library, the
// prompts of the screens. The one place they are installed; call it once at start-up, before
// any scene loads.
void install_world_calls(engine::World& world);

}  // namespace bulwark::content
