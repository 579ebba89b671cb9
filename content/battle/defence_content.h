#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

// The defence templates "item/<prefab>", one per "prefab" of the configuration's
// "fort_props" and "surviving_props" rows, and the battle side of the game state's defence
// forwarders.
void register_defence_content(engine::World& world);

// The level's defence line with its segments and ruin, the revive air strike, and the fort
// pools (kept for the whole run, made by the first level).
void build_defences(engine::World& world);

}  // namespace bulwark::content
