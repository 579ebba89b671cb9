/*
 * Turns objects with the main camera each frame, one class by copying its rotation and the other
 * by aiming at its position; without a camera the rotation stays as it is.
 */
#include "battle/effects/billboards.h"

#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace bulwark {

void LookAtMainCamera::update() {
    if (engine::Camera* camera = engine::Camera::main(world())) {
        transform().set_rotation(camera->transform().rotation());
    }
}

void effect_billboard::update() {
    if (engine::Camera* camera = engine::Camera::main(world())) {
        transform().look_at(camera->transform().position());
    }
}

}  // namespace bulwark
