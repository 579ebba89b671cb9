/*
 * Holds two small scene helpers: one handles leaving the sample and places its button, the other
 * returns a fallen object to the world pose it had at creation.
 */
#include "joint_chains/samples/sample_utilities.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

const engine::MethodTable& GameQuit::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&Component::method_table()).add("GameQuitSet", &GameQuit::GameQuitSet);
    return table;
}

void GameQuit::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(btnObj);
    v(rectT);
}

void GameQuit::on_create() {
    if (btnObj) {
        rectT = btnObj->get_component<engine::CanvasRect>();
    }
}

void GameQuit::update() {
    const auto* input = world().find_service<engine::Input>();
    if (input && input->key_held("escape")) {
        GameQuitSet();
    }
    if (rectT) {
        const auto* device = world().find_service<engine::Device>();
        const float width = static_cast<float>(device ? device->screen_width()
                                                      : engine::Device::kDefaultScreenWidth);
        const float height = static_cast<float>(device ? device->screen_height()
                                                       : engine::Device::kDefaultScreenHeight);
        // Recomputed each frame so the button follows a resized screen. The offsets count from the
        // screen centre: 1920 by 1080 gives (-880, -528), which is 80 and 12 units in from the
        // corner.
        rectT->anchored_position = {80.0f - width / 2.0f, 12.0f - height / 2.0f};
    }
}

void GameQuit::GameQuitSet() {
    if (leave) {
        // Escape calls this on every frame it is held. The flag is set before leave runs, so a
        // call made from inside it cannot run it twice.
        if (!m_left) {
            m_left = true;
            leave(world());
        }
        return;
    }
    if (auto* device = world().find_service<engine::Device>()) {
        device->quit();
    }
}

void Y_PosReset::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(rbody);
}

void Y_PosReset::on_create() {
    basePos = transform().position();
    baseRot = transform().rotation();
    rbody = object().get_component<engine::Rigidbody>();
}

void Y_PosReset::fixed_update() {
    // The start position must not lie below ReSetY, or the object would be put back at every fixed
    // step. A height equal to ReSetY does not trigger the reset.
    if (transform().position().y >= ReSetY) {
        return;
    }
    transform().set_position(basePos);
    transform().set_rotation(baseRot);
    if (rbody) {
        rbody->set_velocity(engine::Vec3::zero());
    }
}

}  // namespace bulwark
