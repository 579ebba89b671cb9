/*
 * Runs the diamond page through messages, tab toggles and presses. An open message shows the page
 * and fills the gun list; a tab turned on fills its own list through fill_list, which also records
 * the open type that presses and details rely on. Each completed fill ends in UpdateResources,
 * which refreshes the diamond count, has the grid laid out again and starts the scroll glide that
 * update then carries on frame by frame.
 */
#include "screens/dark_net.h"

#include "core/message_types.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_toggle.h"
#include "screens/screen_state.h"

namespace bulwark {

const engine::MethodTable& DarkNet::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&CatalogueList::method_table())
                                                 .add("OpenWeapom", &DarkNet::OpenWeapom)
                                                 .add("OpenFort", &DarkNet::OpenFort)
                                                 .add("OpenSurviving", &DarkNet::OpenSurviving)
                                                 .add("click", &DarkNet::click);
    return table;
}

void DarkNet::visit_refs(engine::RefVisitor& v) {
    CatalogueList::visit_refs(v);
    v(m_dia);
    v(m_scrollbar);
}

void DarkNet::on_create() {
    if (!m_dia) {
        if (engine::SceneObject* label = object().find_child("background/res/dia/label")) {
            m_dia = label->get_component<engine::UiLabel>();
        }
    }
    if (!m_scrollbar) {
        if (engine::SceneObject* bar = object().find_child("background/scrollbar")) {
            m_scrollbar = bar->get_component<engine::UiProgressBar>();
        }
    }
    // The base call registers the page and hides it, so it comes after the page's own references
    // are found.
    CatalogueList::on_create();
}

void DarkNet::on_start() {
    UpdateResources();
}

void DarkNet::message(const s_message& message) {
    if (message.m_type == msg::open_dark_net) {
        object().set_active(true);
        fill_list(OpenType::weapon);
        if (engine::SceneObject* tab = object().find_child(kGunTabPath)) {
            if (auto* toggle = tab->get_component<engine::UiToggle>()) {
                toggle->set_value(true);
            }
        }
    } else if (message.m_type == msg::hide_dark_net) {
        object().set_active(false);
    }
}

void DarkNet::fill_list(OpenType kind) {
    if (kind == OpenType::weapon) {
        OpenWeaponList();
    } else if (kind == OpenType::fort) {
        OpenFortList();
    } else {
        OpenSurvivingList();
    }
    // Set after the fill, so during one m_openType still names the previous list; the cell hooks
    // get the new kind as an argument.
    m_openType = kind;
}

// ---- tabs and buttons ---------------------------------------------------------------------

void DarkNet::open_tab(engine::SceneObject* toggle, OpenType kind) {
    auto* tab = toggle ? toggle->get_component<engine::UiToggle>() : nullptr;
    // A toggle can report being switched off as well; filling then would draw the list of the tab
    // being left.
    if (tab && tab->value()) {
        fill_list(kind);
    }
}

void DarkNet::OpenWeapom(engine::SceneObject* toggle) {
    open_tab(toggle, OpenType::weapon);
}

void DarkNet::OpenFort(engine::SceneObject* toggle) {
    open_tab(toggle, OpenType::fort);
}

void DarkNet::OpenSurviving(engine::SceneObject* toggle) {
    open_tab(toggle, OpenType::surviving);
}

void DarkNet::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "close") {
        object().set_active(false);
        return;
    }
    if (pressed->name() != "unlock") {
        return;
    }
    const std::optional<int> id = parent_id(pressed);
    if (!id) {
        return;
    }
    sys& game = screen_game(page_name());
    bool done = false;
    if (m_openType == OpenType::weapon) {
        done = game.UnlockGun(*id);
    } else if (m_openType == OpenType::fort) {
        done = game.UnlockFort(*id);
    } else if (m_openType == OpenType::surviving) {
        done = game.UnlockSurviving(*id);
    } else {
        return;
    }
    // A failed unlock leaves the list and its scroll position untouched.
    if (!done) {
        game.ShowPromptGUI(kPromptNotEnoughDiamonds);
        return;
    }
    // The refill moves the item from the locked cells at the end to the free ones in front and
    // brings the diamond count up to date through list_filled.
    fill_list(m_openType);
    game.ShowPromptGUI(kPromptUnlocked);
    post_type(msg::update_login_res);
}

// ---- cells and the glide ------------------------------------------------------------------

void DarkNet::fill_open_cell(engine::SceneObject& cell, OpenType, int, const config::entry& entry) {
    // Both badges are set in either hook because cells are reused and reset_cell does nothing
    // here: a cell may still show the mark of the last item it held.
    show_child(cell, "select", true);
    show_child(cell, "unlock", false);
    show_title(cell, entry);
}

void DarkNet::fill_locked_cell(engine::SceneObject& cell, OpenType, int,
                               const config::entry& entry) {
    show_child(cell, "select", false);
    show_child(cell, "unlock", true);
    set_text(cell, "unlock/price", value(entry, "unlock"));
    show_title(cell, entry);
}

void DarkNet::cells_made() {
    if (!m_grid) {
        return;
    }
    for (engine::Transform* child : m_grid->transform().children()) {
        // All cells are active while the grid is re-enabled; fill hides them again straight
        // afterwards.
        child->object().set_active(true);
    }
    set_grid_enabled();
}

void DarkNet::set_grid_enabled() {
    if (auto* layout = m_grid ? m_grid->get_component<engine::UiGrid>() : nullptr) {
        // Enabling again lays the cells out in the next frame.
        layout->set_enabled(false);
        layout->set_enabled(true);
    }
}

void DarkNet::UpdateResources() {
    if (const sys* game = sys::instance()) {
        if (m_dia) {
            m_dia->set_text(std::to_string(game->get_dia()));
        }
    }
    set_grid_enabled();
    if (m_scrollbar) {
        m_scrollbar->set_value(kGlideStart);
        apply_scroll();
    }
    temp = true;
}

void DarkNet::apply_scroll() {
    engine::SceneObject* scroll = object().find_child("background/scroll");
    if (auto* view = scroll ? scroll->get_component<engine::UiScrollView>() : nullptr) {
        view->set_scroll_value(m_scrollbar->value());
    }
}

void DarkNet::update() {
    if (!temp || !m_scrollbar) {
        return;
    }
    // Tested before the step, so the last value has already reached the scroll view when the glide
    // stops.
    if (m_scrollbar->value() <= 0.0f) {
        temp = false;
        return;
    }
    // The bar loses the frame's time in seconds, so the glide from 0.2 lasts about 0.2 seconds at
    // any frame rate: with frames of 0.05 it goes 0.15, 0.1, 0.05, 0.
    m_scrollbar->set_value(m_scrollbar->value() - world().clock().delta_time());
    apply_scroll();
}

}  // namespace bulwark
