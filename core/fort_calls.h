#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace bulwark {

class sys;

// The battle side of the defence forwarders of sys. The game core is built below the battle
// library, so the battle library provides its implementation as a world service at start-up;
// without one the forwarders do nothing.
class fort_calls {
public:
    virtual ~fort_calls() = default;
    // Fills the game state's fort and survivor pools (m_CreageFort) from the scene when empty.
    virtual void find_fort_pools(sys& game) = 0;
    // Fills the game state's revive air strike (m_aircraftBombing) from the scene when empty.
    virtual void find_air_strike(sys& game) = 0;
    // An object from the pool of the fort (or survivor) type; null without pools or template.
    virtual engine::SceneObject* take(sys& game, int type, bool is_fort) = 0;
    // Back to its fort (or survivor) pool; its type id, 0 when it carries no defence.
    virtual int push(sys& game, engine::SceneObject& fort, bool is_fort) = 0;
    virtual void restart_pools(sys& game) = 0;
    // The defence's set-up for a type; false when the object carries no defence.
    virtual bool init_fort(engine::SceneObject& fort, int type) = 0;
    // Fixes a placed defence where it stands, without sound or message.
    virtual void scene_define(engine::SceneObject& fort) = 0;
    virtual void set_behaviour(engine::SceneObject& fort, bool on) = 0;
    virtual void hide_hud(engine::SceneObject& fort) = 0;
    // The defence's (or survivor's) edit buttons can be pressed (on) or cannot (off).
    virtual void set_edit_hud(engine::SceneObject& fort, bool on) = 0;
    // The scene's active defence line takes the hit points; false when there is none.
    virtual bool init_bottom_line(sys& game, int hp) = 0;
};

}  // namespace bulwark
