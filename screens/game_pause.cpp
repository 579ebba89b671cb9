/*
 * Opens the pause panel on a bus message and lets a button press end the pause. message() stops
 * the world clock, and click() sets it going again before it looks at which button it was. Only
 * "continue" and "main" hide the panel.
 */
#include "screens/game_pause.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& game_pause::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("click", &game_pause::click);
    return table;
}

void game_pause::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_root);
}

void game_pause::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void game_pause::message(const s_message& message) {
    if (message.m_type == msg::game_pause) {
        object().set_active(true);
        world().clock().set_time_scale(0.0f);
    }
}

void game_pause::click(engine::SceneObject* pressed) {
    // Set ahead of the null check, so even a press that carries no object ends the freeze.
    world().clock().set_time_scale(1.0f);
    if (!pressed) {
        return;
    }
    if (pressed->name() == "continue") {
        object().set_active(false);
    } else if (pressed->name() == "main") {
        for (std::string_view type : {msg::login, msg::restart_game, msg::hide_battle_ui}) {
            cmessage_center::post(make_message(type));
        }
        object().set_active(false);
    }
}

}  // namespace bulwark
