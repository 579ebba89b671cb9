#pragma once

#include "core/fort_calls.h"

namespace engine {
class World;
}  // namespace engine

namespace bulwark {

// What the game state's defence forwarders do on the battle side: the fort and survivor
// pools, the defence base of placed objects, the defence line and the air strike.
class battle_fort_calls : public fort_calls {
public:
    void find_fort_pools(sys& game) override;
    void find_air_strike(sys& game) override;
    engine::SceneObject* take(sys& game, int type, bool is_fort) override;
    int push(sys& game, engine::SceneObject& fort, bool is_fort) override;
    void restart_pools(sys& game) override;
    bool init_fort(engine::SceneObject& fort, int type) override;
    void scene_define(engine::SceneObject& fort) override;
    void set_behaviour(engine::SceneObject& fort, bool on) override;
    void hide_hud(engine::SceneObject& fort) override;
    void set_edit_hud(engine::SceneObject& fort, bool on) override;
    bool init_bottom_line(sys& game, int hp) override;
};

// Hands the battle side of the defence forwarders to the game state of the world.
void install_battle_fort_calls(engine::World& world);

}  // namespace bulwark
