/*
 * Shows the end of a level as one of two pages: game_win brings up the win page with the level's
 * diamonds, game_end hides it and shows the fail page. Both post the message held in
 * m_hide_battle_ui. From there a press goes to the menu directly or by way of a rewarded ad, whose
 * callback adds the level's diamonds first.
 */
#include "screens/game_end_ui.h"

#include <string>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "screens/rewarded_ad.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "GameEndUI";

}  // namespace

const engine::MethodTable& GameEndUI::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &GameEndUI::click)
                                                 .add("Opportunity", &GameEndUI::Opportunity);
    return table;
}

void GameEndUI::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_winpage);
    v(m_failpage);
}

void GameEndUI::on_create() {
    // Looked up by path in every case, while m_failpage keeps the reference it was given and is
    // skipped when empty.
    m_winpage = object().find_child("winning");
}

void GameEndUI::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void GameEndUI::message(const s_message& message) {
    if (message.m_type == msg::game_win) {
        show_win();
    } else if (message.m_type == msg::game_end) {
        show_second_page();
    }
}

void GameEndUI::show_win() {
    object().set_active(true);
    cmessage_center::post(m_hide_battle_ui.take());
    // By now the panel is open and the message is posted, so a missing win page costs only its
    // contents.
    if (!m_winpage) {
        engine::DebugLog::write("GameEndUI: no win page");
        return;
    }
    m_winpage->set_active(true);
    engine::SceneObject* number = m_winpage->find_child("trophy/num");
    if (auto* label = number ? number->get_component<engine::UiLabel>() : nullptr) {
        label->set_text(std::to_string(screen_game(kPanel).m_level_dia));
    }
}

void GameEndUI::show_second_page() {
    object().set_active(true);
    cmessage_center::post(m_hide_battle_ui.take());
    if (m_winpage) {
        m_winpage->set_active(false);
    }
    if (m_failpage) {
        m_failpage->set_active(true);
    }
}

void GameEndUI::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "main") {
        close_to_menu();
    } else if (pressed->name() == "double") {
        show_rewarded_ad(*this, [](GameEndUI& panel) { panel.Opportunity(); });
    }
}

void GameEndUI::Opportunity() {
    sys& state = screen_game(kPanel);
    // Each call pays out m_level_dia, so it must run once per reward; with m_level_dia at 30, 30
    // diamonds are added.
    state.add_dia(state.m_level_dia);
    state.ShowPromptGUI(kPromptRewardReceived);
    close_to_menu();
}

void GameEndUI::close_to_menu() {
    post_type(msg::login);
    post_type(msg::restart_game);
    object().set_active(false);
}

}  // namespace bulwark
