#pragma once

#include "core/placement_calls.h"

namespace engine {
class World;
}  // namespace engine

namespace bulwark {

class cam_control;

// What the game state's placement operations do on the battle side: through the scene's
// camera rig ("cam_control", the game state's m_cam_control) and its drag component.
class battle_placement_calls : public placement_calls {
public:
    void start_edit_model(sys& game) override;
    void end_edit_model(sys& game) override;
    void set_target(sys& game, engine::SceneObject* target) override;
    engine::Vec3 free_cell(sys& game, engine::Vec3 cell, engine::Vec3 rect) override;
    void set_fort(sys& game, engine::SceneObject& fort) override;
    engine::SceneObject* get_destroy(sys& game) override;

    // The rig of the game state; null without one.
    static cam_control* rig(sys& game);
};

// Hands the battle side of placement to the game state of the world.
void install_battle_placement_calls(engine::World& world);

}  // namespace bulwark
