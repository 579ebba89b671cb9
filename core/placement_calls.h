#pragma once

#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace bulwark {

class sys;

// The battle side of placement: the camera rig (edit mode, follow target, the object picked
// for demolition) and its drag component (the object being dragged, the free-cell search).
// The game core is built below the battle library, so the battle library provides its
// implementation as a world service at start-up; without one, or without a rig in the scene,
// the calls do nothing (the free-cell search returns the cell itself).
class placement_calls {
public:
    virtual ~placement_calls() = default;
    virtual void start_edit_model(sys& game) = 0;
    virtual void end_edit_model(sys& game) = 0;
    virtual void set_target(sys& game, engine::SceneObject* target) = 0;
    // The cell itself when free, else the first free cell around it inside the rectangle's
    // half-widths x and z, else zero.
    virtual engine::Vec3 free_cell(sys& game, engine::Vec3 cell, engine::Vec3 rect) = 0;
    // The object becomes the one the drag component moves, dragged at once.
    virtual void set_fort(sys& game, engine::SceneObject& fort) = 0;
    // The confirmed defence offered for demolition; null when none.
    virtual engine::SceneObject* get_destroy(sys& game) = 0;
};

}  // namespace bulwark
