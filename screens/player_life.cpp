/*
 * Shows the lives, the time to the next life and the gold by reading them from the game state each
 * time, so the panel keeps no copy of its own. Messages and bindings only say that something
 * changed; the handlers then fetch the current value. When the source is absent, the old text
 * stays.
 */
#include "screens/player_life.h"

#include <string>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/services/lives.h"

namespace bulwark {

namespace {

// Null when there is no game state or it has no lives manager; both callers then skip the write.
const engine::LivesManager* lives_manager() {
    const sys* game = sys::instance();
    return game ? game->m_LivesManager.get() : nullptr;
}

// A label on the holder itself wins over one among its children. Inactive children are searched
// too, so a hidden label is up to date once it appears.
void write_label(const engine::Ref<engine::SceneObject>& holder, std::string text) {
    if (!holder) {
        return;
    }
    auto* label = holder->get_component<engine::UiLabel>();
    if (!label) {
        label = holder->get_component_in_children<engine::UiLabel>(engine::IncludeInactive::yes);
    }
    if (label) {
        label->set_text(std::move(text));
    }
}

}  // namespace

const engine::MethodTable& player_life::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("show_gold", &player_life::show_gold)
            .add("OnLivesChanged", &player_life::OnLivesChanged)
            .add("OnTimeToNextLifeChanged", &player_life::OnTimeToNextLifeChanged)
            .add("add_life", &player_life::add_life);
    return table;
}

void player_life::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_life);
    v(m_time);
    v(m_gold);
}

void player_life::message(const s_message& message) {
    if (message.m_type == msg::show_player_life) {
        object().set_active(true);
    } else if (message.m_type == msg::hide_player_life) {
        object().set_active(false);
    } else if (message.m_type == msg::add_gold) {
        // The message serves only as a signal; show_gold reads the whole amount from the game
        // state.
        show_gold();
    }
}

void player_life::show_gold() {
    const sys* game = sys::instance();
    if (game && m_gold) {
        m_gold->set_text(std::to_string(game->m_gold));
    }
}

void player_life::OnLivesChanged() {
    if (const engine::LivesManager* lives = lives_manager()) {
        write_label(m_life, lives->lives_text());
    }
}

void player_life::OnTimeToNextLifeChanged() {
    if (const engine::LivesManager* lives = lives_manager()) {
        write_label(m_time, lives->time_to_next_life_text());
    }
}

// Changes no text itself; the labels follow when OnLivesChanged and OnTimeToNextLifeChanged are
// called.
void player_life::add_life() {
    cmessage_center::post(make_message(msg::add_live));
}

void player_life::on_enable() {
    show_gold();
    OnLivesChanged();
    OnTimeToNextLifeChanged();
}

void player_life::on_destroy() {
    cmessage_center::unregister_handler(this);
}

}  // namespace bulwark
