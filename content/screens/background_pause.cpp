/*
 * Polls the device on each update and, when the game has just gone from foreground to background,
 * clicks the topmost back-key button, provided that it belongs to this component's object.
 */
#include "content/screens/background_pause.h"

#include "engine/scene/world.h"
#include "engine/services/device.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_key_binding.h"

namespace bulwark::content {

namespace {

// An object counts as under itself.
bool is_under(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* at = &object; at; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Without a device service the game counts as in the foreground, so nothing is pressed.
bool background_pause::in_background() const {
    const auto* device = world().find_service<engine::Device>();
    return device && device->in_background();
}

// A level that starts while the game is in the background waits for the next time it goes.
void background_pause::on_enable() {
    m_was_in_background = in_background();
}

void background_pause::update() {
    const bool background = in_background();
    const bool went = background && !m_was_in_background;
    // Stored before the early return, so that a long stay in the background gives one press.
    m_was_in_background = background;
    if (!went) {
        return;
    }
    engine::UiKeyBinding* back =
        engine::UiKeyBinding::topmost(world(), engine::UiKeyBinding::back_key);
    auto* events = world().find_service<engine::UiEventSystem>();
    if (back && events && is_under(back->object(), object())) {
        events->click(back->object());
    }
}

}  // namespace bulwark::content
