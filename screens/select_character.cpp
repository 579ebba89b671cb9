/*
 * Loads the stored player name and head index into the dialog and writes the player's changes back
 * to the preference store. init runs at start and again on each select_character message, so the
 * label and the marker are refreshed from the store whenever the dialog is called up. A head press
 * saves its index at once, while the name is saved only by "ok"; "close" therefore drops an edited
 * name but keeps a head already pressed.
 */
#include "screens/select_character.h"

#include <utility>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"

namespace bulwark {

const engine::MethodTable& select_character::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &select_character::click);
    return table;
}

void select_character::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_select);
    v(m_name);
    v(m_heads);
}

void select_character::on_start() {
    init();
}

void select_character::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void select_character::message(const s_message& message) {
    if (message.m_type == msg::select_character) {
        object().set_active(true);
        init();
    }
}

void select_character::init() {
    engine::PrefStore* store = world().find_service<engine::PrefStore>();
    if (!store) {
        return;
    }
    // The name key alone decides whether the store counts as fresh. In that case the defaults are
    // written and the label and marker keep what the scene gave them until the next init.
    if (!store->has_key(kNameKey)) {
        store->set_string(kNameKey, kDefaultName);
        store->set_int(kCharacterKey, 0);
        return;
    }
    if (m_name) {
        m_name->set_text(store->get_string(kNameKey));
    }
    // The index comes from the save data, which may name a head this dialog does not have.
    const int index = store->get_int(kCharacterKey, 0);
    // The range test has to come before the element access: with three heads, an index of 3 or -1
    // is logged and the marker stays where it is, though the name has already been set.
    if (index < 0 || index >= static_cast<int>(m_heads.size()) || !m_heads[index]) {
        engine::DebugLog::write("select_character: no head " + std::to_string(index));
        return;
    }
    if (m_select) {
        m_select->transform().set_local_position(m_heads[index]->transform().local_position());
    }
}

void select_character::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    const std::string& name = pressed->name();
    engine::PrefStore* store = world().find_service<engine::PrefStore>();
    if (name == "ok") {
        if (store && m_name) {
            store->set_string(kNameKey, m_name->text());
        }
        back_to_menu();
    } else if (name == "close") {
        back_to_menu();
    } else if (const auto index = parse_int(name)) {
        // Local positions are copied here and in init, so the marker lands on the head only while
        // both sit in the same parent space.
        if (m_select) {
            m_select->transform().set_local_position(pressed->transform().local_position());
        }
        if (store) {
            store->set_int(kCharacterKey, *index);
        }
        report_choice(name);
    }
}

void select_character::report_choice(const std::string& head) {
    message_ptr choice = make_message(msg::vistel_start_game);
    choice->m_string.push_back(head);
    cmessage_center::post(std::move(choice));
}

void select_character::back_to_menu() {
    cmessage_center::post(make_message(msg::login));
    object().set_active(false);
}

}  // namespace bulwark
