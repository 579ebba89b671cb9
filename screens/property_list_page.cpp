/*
 * Lists the player's upgrades with icon, level and price, and buys one when its row is pressed.
 * The open message activates the page and calls OpenThisPage, which makes the rows on first use
 * and refills them from the property table and the game state on later calls. A row's object name
 * carries the upgrade id, and OnClick reads it back to know what to buy. After a purchase the same
 * OpenThisPage call brings the rows up to date.
 */
#include "screens/property_list_page.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/property_table.h"
#include "core/sys.h"
#include "engine/math/quat.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "PropertyListPage";
constexpr engine::Color kPriceAffordable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kPriceTooHigh{1.0f, 0.0f, 0.0f, 1.0f};

// A reference set in the scene is kept. The compile-time branch is needed because a SceneObject is
// the child itself, while other types are components fetched from it.
template <class T>
void find_if_empty(engine::SceneObject& page, engine::Ref<T>& ref, const char* path) {
    if (ref) {
        return;
    }
    if (engine::SceneObject* child = page.find_child(path)) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            ref = child;
        } else {
            ref = child->get_component<T>();
        }
    }
}

engine::UiLabel* label_at(engine::SceneObject& row, const char* path) {
    engine::SceneObject* child = row.find_child(path);
    return child ? child->get_component<engine::UiLabel>() : nullptr;
}

// The price comes from the upgrade's base gold and the player's current level, so a row has to be
// filled again after either the level or the gold changes.
void fill_row(engine::SceneObject& row, const property_row& upgrade, sys& game) {
    const int level = game.GetPlayerProperty(upgrade.id);
    const int price = sys::upgrade_price(upgrade.gold, level);
    if (engine::UiLabel* label = label_at(row, PropertyListPage::kRowPrice)) {
        label->set_text(std::to_string(price));
        // A price equal to the gold held still counts as affordable: with 50 gold, 50 is white and
        // 51 is red.
        label->set_color(price > game.get_gold() ? kPriceTooHigh : kPriceAffordable);
    }
    engine::SceneObject* icon = row.find_child(PropertyListPage::kRowIcon);
    if (auto* sprite = icon ? icon->get_component<engine::UiSprite>() : nullptr) {
        sprite->set_sprite_name(upgrade.icon);
    }
    std::string level_text = PropertyListPage::kLevelPrefix;
    // From the maximum level on, kLevelMax replaces the number.
    level_text += level < game.PropertyMaxLevel(upgrade.id) ? std::to_string(level)
                                                            : PropertyListPage::kLevelMax;
    set_label_at(&row, PropertyListPage::kRowLevel, level_text, kPanel);
    set_label_at(&row, PropertyListPage::kRowTitle, screen_language(upgrade.name), kPanel);
}

}  // namespace

const engine::MethodTable& PropertyListPage::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("OpenThisPage", &PropertyListPage::OpenThisPage)
            .add("UpdateResources", &PropertyListPage::UpdateResources)
            .add("OnClick", &PropertyListPage::OnClick)
            .add("ClosePage", &PropertyListPage::ClosePage)
            .add("onDragStarted", &PropertyListPage::onDragStarted);
    return table;
}

void PropertyListPage::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_item_grid);
    v(m_template);
    v(title);
    v(m_gold);
}

void PropertyListPage::on_create() {
    find_if_empty(object(), m_item_grid, kGridPath);
    find_if_empty(object(), m_template, kTemplatePath);
    find_if_empty(object(), title, kTitlePath);
    find_if_empty(object(), m_gold, kGoldPath);
    if (engine::UiScrollView* view = scroll_view()) {
        // The view calls back by name, so this string must match the entry in method_table.
        view->on_drag_started().push_back({&object(), "onDragStarted"});
    }
}

engine::UiScrollView* PropertyListPage::scroll_view() const {
    engine::SceneObject* scroll = object().find_child(kScrollPath);
    return scroll ? scroll->get_component<engine::UiScrollView>() : nullptr;
}

void PropertyListPage::on_start() {
    // Paired with the unregistering in on_destroy, so that the bus keeps no pointer to a destroyed
    // page.
    cmessage_center::register_handler(this);
    UpdateResources();
}

void PropertyListPage::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void PropertyListPage::message(const s_message& message) {
    if (message.m_type == msg::open_property) {
        // The page is activated before it is filled, so the rows are made and measured while it is
        // showing.
        object().set_active(true);
        OpenThisPage();
    } else if (message.m_type == msg::hide_property) {
        object().set_active(false);
    }
}

void PropertyListPage::OpenThisPage() {
    sys& game = screen_game(kPanel);
    if (title) {
        title->set_text(screen_language(kTitleText));
    }
    const std::vector<property_row> rows = property_rows(screen_tables(kPanel));
    if (!m_item_grid) {
        throw std::runtime_error("PropertyListPage: no row grid");
    }
    // Rows are made only while the grid is empty; later openings reuse them and change just their
    // contents.
    if (m_item_grid->transform().child_count() == 0) {
        make_rows(rows);
        // The list was put at its top when the page showed, before it had rows to measure.
        if (engine::UiScrollView* view = scroll_view()) {
            view->reset_position();
        }
    }
    const auto& cells = m_item_grid->transform().children();
    // Rows and table entries are matched by position, not by id, so the grid's children must stay
    // in table order. The double bound covers a grid that holds more or fewer children than the
    // table has entries.
    for (std::size_t k = 0; k < rows.size() && k < cells.size(); ++k) {
        fill_row(cells[k]->object(), rows[k], game);
    }
    UpdateResources();
}

void PropertyListPage::make_rows(const std::vector<property_row>& rows) {
    if (!m_template) {
        throw std::runtime_error("PropertyListPage: no row template");
    }
    for (const property_row& upgrade : rows) {
        engine::SceneObject& row = world().instantiate(*m_template, m_item_grid.get());
        // OnClick parses this name to find the upgrade, so it must remain the plain id.
        row.set_name(std::to_string(upgrade.id));
        row.transform().set_local_position(engine::Vec3::zero());
        row.transform().set_local_rotation(engine::Quat::identity());
        row.transform().set_local_scale(engine::Vec3(1.0f, 1.0f, 1.0f));
        // Activated explicitly, so a row shows even if the template is kept inactive.
        row.set_active(true);
    }
}

void PropertyListPage::UpdateResources() {
    // Does nothing without a game state or a gold label, so it can be called at start before
    // either is there.
    const sys* game = sys::instance();
    if (game && m_gold) {
        m_gold->set_text(std::to_string(game->get_gold()));
    }
}

void PropertyListPage::OnClick(engine::SceneObject* pressed) {
    // The pressed button must be a direct child of its row, because only the parent's name is
    // read. A missing parent or a name that is not a number ends the call with nothing bought.
    engine::SceneObject* row = pressed ? pressed->parent() : nullptr;
    const std::optional<int> id = row ? parse_int(row->name()) : std::nullopt;
    if (!id) {
        return;
    }
    sys& game = screen_game(kPanel);
    // A refused upgrade leaves the page as it was, with no prompt and no sound.
    if (!game.AddPlayerProperty(*id)) {
        return;
    }
    // Refills the whole list rather than the pressed row, since the colour of each price depends
    // on the gold held.
    OpenThisPage();
    game.ShowPromptGUI(kUpgradedPrompt);
    game.play_resources_sound(kUpgradeSound);
    UpdateResources();
}

void PropertyListPage::ClosePage(engine::SceneObject*) {
    // Closing by button also brings the battle UI back; the hide_property message only hides the
    // page.
    post_type(msg::show_battle_ui);
    object().set_active(false);
}

void PropertyListPage::onDragStarted(engine::SceneObject*) {
    // Once the player has dragged the list, the scroll hint is hidden; this class does not show it
    // again.
    if (engine::SceneObject* hint = object().find_child(kScrollHintPath)) {
        hint->set_active(false);
    }
}

}  // namespace bulwark
