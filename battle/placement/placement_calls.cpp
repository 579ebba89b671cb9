/*
 * Carries the game state's placement requests to the scene's camera rig, and through the rig to
 * its drag component. The rig's scene object is looked up by name while the game state holds none,
 * then kept there. Without a rig, commands do nothing and queries fall back to null or to the cell
 * they were given.
 */
#include "battle/placement/placement_calls.h"

#include "battle/placement/cam_control.h"
#include "battle/placement/model_drage.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

cam_control* battle_placement_calls::rig(sys& game) {
    if (!game.m_cam_control) {
        game.m_cam_control = game.world().find("cam_control");
    }
    return game.m_cam_control ? game.m_cam_control->get_component<cam_control>() : nullptr;
}

void battle_placement_calls::start_edit_model(sys& game) {
    if (cam_control* camera = rig(game)) {
        camera->StartEditModel();
    }
}

void battle_placement_calls::end_edit_model(sys& game) {
    if (cam_control* camera = rig(game)) {
        camera->EndEditModel();
    }
}

void battle_placement_calls::set_target(sys& game, engine::SceneObject* target) {
    if (cam_control* camera = rig(game)) {
        camera->SetTaget(target);
    }
}

engine::Vec3 battle_placement_calls::free_cell(sys& game, engine::Vec3 cell, engine::Vec3 rect) {
    cam_control* camera = rig(game);
    ModelDrage* drag = camera ? camera->m_ModelCamera.get() : nullptr;
    // Without a drag component the cell comes back unchanged, so the result alone does not tell
    // whether a search took place.
    return drag ? drag->GetContainFortPos(cell, rect) : cell;
}

void battle_placement_calls::set_fort(sys& game, engine::SceneObject& fort) {
    cam_control* camera = rig(game);
    if (ModelDrage* drag = camera ? camera->m_ModelCamera.get() : nullptr) {
        drag->SetFort(&fort);
    }
}

engine::SceneObject* battle_placement_calls::get_destroy(sys& game) {
    cam_control* camera = rig(game);
    return camera ? camera->GetDestroy() : nullptr;
}

void install_battle_placement_calls(engine::World& world) {
    // The world receives a bare pointer, so the object is static and outlives this call; it holds
    // no state.
    static battle_placement_calls calls;
    world.provide<placement_calls>(&calls);
}

}  // namespace bulwark
