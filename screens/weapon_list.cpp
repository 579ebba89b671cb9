/*
 * Turns bus messages into a filled shop page, and presses on its cells into purchases made through
 * sys. A message picks the kind of list, open fills it through the base class, and the cell
 * overrides here choose the badges. m_openType remembers that kind, and click, buy, refill and the
 * paging methods depend on it. Gold and ownership live in sys, so a purchase that leaves the page
 * open has to fill the list again to show the new state.
 */
#include "screens/weapon_list.h"

#include "battle/placement/draggable.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_grid.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr engine::Color kPriceAffordable = engine::Color::white();
constexpr engine::Color kPriceTooHigh{1.0f, 0.0f, 0.0f, 1.0f};
// Guns whose cells count the prop slots holding them.
constexpr int kCountedProps[] = {2, 3};

// A reference that is already set wins, and the path is only a fallback. If the child or its
// component is missing the reference stays empty, so code using it has to test it first.
template <class T>
void find_component_if_empty(engine::Ref<T>& ref, engine::SceneObject& root, const char* path) {
    if (ref) {
        return;
    }
    if (engine::SceneObject* child = root.find_child(path)) {
        ref = child->get_component<T>();
    }
}

// Text that parse_int does not accept counts as 0. For a gun this matters: with both "unlock" and
// "gold" at 0 it is treated as free.
int number(const config::entry& entry, std::string_view key) {
    return parse_int(CatalogueList::value(entry, key)).value_or(0);
}

void set_label(engine::UiLabel* label, const std::string& text) {
    if (label) {
        label->set_text(text);
    }
}

}  // namespace

const engine::MethodTable& weapon_list::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&CatalogueList::method_table())
                                                 .add("click", &weapon_list::click)
                                                 .add("UpWeapon", &weapon_list::UpWeapon)
                                                 .add("DownWeapon", &weapon_list::DownWeapon)
                                                 .add("onDragStarted", &weapon_list::onDragStarted);
    return table;
}

void weapon_list::visit_refs(engine::RefVisitor& v) {
    CatalogueList::visit_refs(v);
    v(m_gold);
    v(title);
    v(tips);
}

void weapon_list::on_create() {
    find_component_if_empty(m_gold, object(), "background/res/gold/label");
    find_component_if_empty(title, object(), "background/slogan/slogan");
    find_component_if_empty(tips, object(), "background/tips");
    CatalogueList::on_create();
}

void weapon_list::on_start() {
    UpdateResources();
    set_label(tips.get(), screen_language(kTextTips));
}

// ---- messages -----------------------------------------------------------------------------

void weapon_list::message(const s_message& message) {
    const std::string& type = message.m_type;
    if (type == msg::open_weapoom) {
        open(OpenType::weapon);
    } else if (type == msg::open_fort) {
        open(OpenType::fort);
    } else if (type == msg::open_surviving) {
        // Hiding by message does not post show_battle_ui; the "close" press in click does that
        // itself.
        open(OpenType::surviving);
    } else if (type == msg::hide_weapoom || type == msg::hide_fort) {
        hide();
    }
}

void weapon_list::open(OpenType kind) {
    object().set_active(true);
    // Opening starts from page 1 again, while refill keeps the current page number.
    m_page_num = 1;
    if (kind == OpenType::weapon) {
        OpenWeaponList();
    } else if (kind == OpenType::fort) {
        OpenFortList();
    } else {
        OpenSurvivingList();
    }
    m_openType = kind;
    // Survivors share the fort title. The tips are shown for both of these kinds and hidden for
    // guns, matching the cells that reset_cell lets the player drag.
    set_label(title.get(),
              screen_language(kind == OpenType::weapon ? kTextGunTitle : kTextFortTitle));
    if (tips) {
        tips->object().set_active(kind != OpenType::weapon);
        set_label(tips.get(), screen_language(kTextTips));
    }
}

void weapon_list::hide() {
    object().set_active(false);
}

void weapon_list::UpdateResources() {
    if (const sys* game = sys::instance()) {
        set_label(m_gold.get(), std::to_string(game->get_gold()));
    }
}

// ---- cells --------------------------------------------------------------------------------

void weapon_list::reset_cell(engine::SceneObject& cell, OpenType kind) {
    // Guns are bought by pressing, so dragging is switched off for them. isFort tells a dragged
    // fort from a survivor.
    if (auto* drag = cell.get_component<Draggable>()) {
        drag->set_enabled(kind != OpenType::weapon);
        drag->isFort = kind == OpenType::fort;
    }
    // The count is hidden here because fill_open_cell only ever turns it on, and a cell that
    // showed one before would otherwise keep it.
    show_child(cell, "num", false);
}

void weapon_list::fill_open_cell(engine::SceneObject& cell, OpenType kind, int id,
                                 const config::entry& entry) {
    // All four badges go off first, and each path below then turns on exactly one.
    for (const char* badge : {"select_already", "select", "buy", "unlock"}) {
        show_child(cell, badge, false);
    }
    sys& game = screen_game(page_name());
    show_title(cell, entry);
    if (kind == OpenType::weapon) {
        for (int counted : kCountedProps) {
            if (id == counted) {
                show_child(cell, "num", true);
                set_text(cell, "num",
                         screen_language(kTextPropCount) + std::to_string(game.ActivePropsNum(id)));
            }
        }
        // The gun in hand is tested first, since it may also pass the owned or free test and would
        // then offer "select".
        if (game.GetmAlreadyGun(id)) {
            show_child(cell, "select_already", true);
            return;
        }
        // Having paid counts only for entries with props 0. A consumable with props 1 and a price
        // of 50 keeps its "buy" badge after a purchase, so it can be bought again.
        const bool owned = game.GetmPaidGun(id) && number(entry, "props") == 0;
        // Both values must be 0. A gun with unlock 3 and gold 0 that is not owned gets "buy" with
        // a price of 0.
        const bool free = number(entry, "unlock") == 0 && number(entry, "gold") == 0;
        if (owned || free) {
            show_child(cell, "select", true);
            return;
        }
    }
    show_child(cell, "buy", true);
    const int price = number(entry, "gold");
    set_text(cell, "buy/price", std::to_string(price));
    engine::SceneObject* label = cell.find_child("buy/price");
    if (auto* text = label ? label->get_component<engine::UiLabel>() : nullptr) {
        // A price equal to the gold is still affordable: with 100 gold, 100 is white and 101 is
        // red. The colour is set only when the cell is filled.
        text->set_color(price > game.get_gold() ? kPriceTooHigh : kPriceAffordable);
    }
}

void weapon_list::fill_locked_cell(engine::SceneObject& cell, OpenType, int,
                                   const config::entry& entry) {
    for (const char* badge : {"select_already", "buy", "select"}) {
        show_child(cell, badge, false);
    }
    show_child(cell, "unlock", true);
    set_text(cell, "unlock/price", value(entry, "unlock"));
    show_title(cell, entry);
}

void weapon_list::list_filled() {
    // The grid places its cells again once the list is complete, and the gold label is refreshed
    // with every fill.
    if (m_grid) {
        if (auto* layout = m_grid->get_component<engine::UiGrid>()) {
            layout->reposition();
        }
    }
    UpdateResources();
}

void weapon_list::refill() {
    if (m_openType == OpenType::weapon) {
        OpenWeaponList();
    } else if (m_openType == OpenType::fort) {
        OpenFortList();
    } else if (m_openType == OpenType::surviving) {
        OpenSurvivingList();
    }
}

// ---- buttons ------------------------------------------------------------------------------

void weapon_list::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    const std::string& name = pressed->name();
    // "close" is handled before the id is read, because it belongs to the page and not to a
    // catalogue cell.
    if (name == "close") {
        hide();
        post_type(msg::show_battle_ui);
        return;
    }
    const std::optional<int> id = parent_id(pressed);
    if (!id) {
        return;
    }
    sys& game = screen_game(page_name());
    if (name == "select") {
        // Only gun cells ever show "select", so the other kinds have nothing to do here.
        if (m_openType == OpenType::weapon) {
            game.SetmAlreadyGun(*id);
            post_type(msg::show_battle_ui);
            hide();
        }
    } else if (name == "unlock") {
        game.ShowPromptGUI(kPromptLocked);
    } else if (name == "buy") {
        buy(*id);
    }
}

void weapon_list::buy(int id) {
    sys& game = screen_game(page_name());
    if (m_openType == OpenType::weapon) {
        // An id that is not in the gun list is ignored.
        const auto found = weapin_list.find(id);
        if (found != weapin_list.end()) {
            buy_gun(id, found->second);
        }
        return;
    }
    if (m_openType != OpenType::fort && m_openType != OpenType::surviving) {
        return;
    }
    const bool is_fort = m_openType == OpenType::fort;
    // Payment comes before placement, so every way out after this point must either place the
    // object or give the gold back.
    if (!(is_fort ? game.PuyFort(id) : game.PuySurviving(id))) {
        game.ShowPromptGUI(kPromptNotEnoughGold);
        return;
    }
    // Without an object to place (no template) the price goes back and the page stays.
    if (!game.InitfortObject(id, is_fort)) {
        const config& tables = screen_tables(page_name());
        // The refund reads the price from the same table kind that was paid from. A fort listed at
        // 200 gives 200 back.
        game.refund_gold(to_int(is_fort ? tables.get_fort_list_value(id, "gold")
                                        : tables.get_surviving_list_value(id, "gold")));
        return;
    }
    game.ShowPromptGUI(kPromptBought);
    // The page closes only after placement has begun, which leaves the battlefield free for it.
    hide();
    game.play_resources_sound(kBuySound);
}

void weapon_list::buy_gun(int id, const config::entry& entry) {
    sys& game = screen_game(page_name());
    // Consumables keep the page open so that more can be bought, while a gun is taken in hand and
    // closes the page.
    if (number(entry, "props") == 1) {
        if (!game.PuyActiveProps(id)) {
            return;
        }
        game.ShowPromptGUI(kPromptBought);
        post_type(msg::updare_active_props);
        UpdateResources();
        // Filling the list again brings the prop count and the price colours in line with the gold
        // that is left.
        OpenWeaponList();
        return;
    }
    if (!game.PuyGun(id)) {
        game.ShowPromptGUI(kPromptNotEnoughGold);
        return;
    }
    game.SetmAlreadyGun(id);
    post_type(msg::show_battle_ui);
    hide();
    game.ShowPromptGUI(kPromptBought);
    game.play_resources_sound(kBuySound);
}

// The lists show every item whatever the page; the page number only says how far the player
// has paged through the gun and fort lists.
void weapon_list::UpWeapon(engine::SceneObject*) {
    const config::table* list = shown_list();
    // The scale test also guards the division below against zero.
    if (!list || m_openType == OpenType::surviving || m_page_scale <= 0) {
        return;
    }
    // With 13 items and a scale of 6 the quotient is 2, so pages 1 and 2 can advance and page 3
    // cannot.
    if (static_cast<int>(list->size()) / m_page_scale < m_page_num) {
        return;
    }
    ++m_page_num;
    refill();
}

void weapon_list::DownWeapon(engine::SceneObject*) {
    // The page number never goes below 1 here.
    if (!shown_list() || m_openType == OpenType::surviving || m_page_num <= 1) {
        return;
    }
    --m_page_num;
    refill();
}

void weapon_list::onDragStarted(engine::SceneObject*) {
    show_child(object(), "background/scroll/Sprite", false);
}

}  // namespace bulwark
