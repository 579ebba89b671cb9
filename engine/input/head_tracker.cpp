/*
 * Looks up the Input on each call; without one, the object keeps the rotation it had.
 */
#include "engine/input/head_tracker.h"

#include "engine/input/input.h"
#include "engine/math/quat.h"
#include "engine/scene/world.h"

namespace engine {

void HeadTracker::apply() {
    if (const Input* input = world().find_service<Input>()) {
        transform().set_local_rotation(Quat::euler(input->head_angles()));
    }
}

}  // namespace engine
