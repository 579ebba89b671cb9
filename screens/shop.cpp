/*
 * Shows the player's gold and pays out for the ad item. The shop message hides m_root and
 * activates the panel, and a press on the close button undoes both. Other presses record the
 * button's parent as the chosen item, and of these only the ad item leads to an action. The gold
 * label is read afresh from the game state on enable and on each add_gold message, so the panel
 * keeps no total of its own.
 */
#include "screens/shop.h"

#include <optional>
#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/plexa_ads_ctrl.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "screens/ad_time.h"
#include "screens/single_box.h"

namespace bulwark {

const engine::MethodTable& shop::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &shop::click)
                                                 .add("ad", &shop::ad)
                                                 .add("show_gold", &shop::show_gold);
    return table;
}

void shop::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_root);
    v(m_ui_gold);
    v(m_ad);
    v(m_items);
}

void shop::message(const s_message& message) {
    if (message.m_type == msg::shop) {
        set_ui_root_shown(m_root, false);
        object().set_active(true);
    } else if (message.m_type == msg::add_gold) {
        show_gold();
    }
}

void shop::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == kCloseName) {
        set_ui_root_shown(m_root, true);
        object().set_active(false);
        return;
    }
    // The item is known by the parent's name, not the button's: a button under the cell "ad" sets
    // m_type to "ad". A button without a parent leaves the choice empty.
    engine::SceneObject* item = pressed->parent();
    m_type = item ? item->name() : std::string();
    if (m_type == kAdItemName) {
        ad();
    }
}

void shop::ad() {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    if (auto* lock = m_ad ? m_ad->get_component<ad_time>() : nullptr) {
        lock->show_lock();
    }
    game->ShowAd(PlexaAdsCtrl::kPlacement, {}, {});
    const std::optional<int> gold = parse_int(ad_gold_text());
    if (!gold) {
        engine::DebugLog::write(std::string("shop: no gold value for the ad item (\"") +
                                kAdSection + "\" \"" + kAdGoldKey + "\")");
        return;
    }
    add_gold(*gold);
}

void shop::add_gold(int value) {
    if (sys* game = sys::instance()) {
        game->add_gold(value);
    }
}

void shop::show_gold() {
    const sys* game = sys::instance();
    if (game && m_ui_gold) {
        m_ui_gold->set_text(std::to_string(game->m_gold));
    }
}

void shop::on_start() {
    // front() on an empty vector is undefined, so the emptiness test comes first; an unset first
    // entry also leaves the caption as the scene made it.
    if (m_items.empty() || !m_items.front()) {
        return;
    }
    engine::SceneObject* caption = m_items.front()->find_child(kAdGoldLabelPath);
    if (auto* label = caption ? caption->get_component<engine::UiLabel>() : nullptr) {
        // The caption takes the configuration text unparsed, so "50" reads "+50". It is written
        // once at start and does not follow later changes.
        std::string text = "+";
        text += ad_gold_text();
        label->set_text(text);
    }
}

void shop::on_enable() {
    show_gold();
}

void shop::on_destroy() {
    cmessage_center::unregister_handler(this);
}

// The caption and the payment both read their amount here, which keeps them in agreement while the
// tables stay the same. Without a game state or tables the result is the configuration's missing
// marker, not an empty string.
std::string shop::ad_gold_text() const {
    const sys* game = sys::instance();
    return game && game->m_config ? game->m_config->get_config_value(kAdSection, kAdGoldKey)
                                  : std::string(config::kMissing);
}

}  // namespace bulwark
