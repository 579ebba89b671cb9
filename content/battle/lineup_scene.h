#pragma once

namespace engine {
class World;
}

namespace bulwark::content {

// The scene "battle_lineup": every unit, defence and survivor of the battle built from its
// template and set out before a close camera on the battle's ground and light, the figures
// in the poses their animators play (walking, attacking, shooting, dying). Their game logic
// is switched off: it is a look at the models, for screenshots and for whoever draws them.
inline constexpr const char* kLineupScene = "battle_lineup";
void register_lineup_scene(engine::World& world);

}  // namespace bulwark::content
