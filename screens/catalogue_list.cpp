/*
 * Fills one shared grid of cells from three catalogue tables and shows one entry on the details
 * page. An open call goes to fill, which copies the tables on first use, makes the cells once,
 * then resets, names and activates them, leaving the look of the badges to the derived page's
 * hooks. A cell's name carries the item id, and presses read it back from there. The derived page
 * has to keep m_openType in step with the list it opens, because the details lookup picks its
 * table by it.
 */
#include "screens/catalogue_list.h"

#include <algorithm>
#include <vector>

#include "core/message_center.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr const char* kIconFolder = "icon/";

// The comma-separated parts of a text; the empty text has none.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) {
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With no comma left the count becomes npos - start, which substr cuts at the end of the
        // text. Empty parts are kept so that positions still match between two lists: "3,,5" gives
        // "3", "" and "5", and "3," gives "3" and "".
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

void find_if_empty(engine::Ref<engine::SceneObject>& ref, engine::SceneObject& root,
                   const char* path) {
    if (!ref) {
        ref = root.find_child(path);
    }
}

const char* id_key(CatalogueList::OpenType kind) {
    switch (kind) {
        case CatalogueList::OpenType::weapon:
            return "weapon_index";
        case CatalogueList::OpenType::fort:
            return "fort_index";
        default:
            return "index";
    }
}

// The language text of an id given as text; empty when the entry has no such id.
std::string language_of(const std::string& id) {
    const std::optional<int> number = parse_int(id);
    return number ? screen_language(*number) : std::string();
}

}  // namespace

const engine::MethodTable& CatalogueList::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("ShowDetailsPage", &CatalogueList::ShowDetailsPage)
            .add("CloseDetailsPage", &CatalogueList::CloseDetailsPage);
    return table;
}

void CatalogueList::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_grid);
    v(m_template);
    v(m_details_page);
}

void CatalogueList::on_create() {
    find_if_empty(m_grid, object(), "background/scroll/Grid");
    find_if_empty(m_template, object(), "background/item");
    find_if_empty(m_details_page, object(), "details_page");
    cmessage_center::register_handler(this);
    // Hidden until an open message, which reaches it because it registered first.
    object().set_active(false);
}

void CatalogueList::on_destroy() {
    cmessage_center::unregister_handler(this);
}

// ---- helpers ------------------------------------------------------------------------------

std::string CatalogueList::value(const config::entry& entry, std::string_view key) {
    const auto found = entry.find(key);
    return found == entry.end() ? std::string() : found->second;
}

void CatalogueList::show_child(engine::SceneObject& parent, const char* path, bool shown) {
    if (engine::SceneObject* child = parent.find_child(path)) {
        child->set_active(shown);
    }
}

void CatalogueList::set_text(engine::SceneObject& parent, const char* path,
                             const std::string& text) {
    engine::SceneObject* child = parent.find_child(path);
    if (auto* label = child ? child->get_component<engine::UiLabel>() : nullptr) {
        label->set_text(text);
    }
}

void CatalogueList::show_title(engine::SceneObject& cell, const config::entry& entry) {
    show_child(cell, "title", true);
    set_text(cell, "title", language_of(value(entry, "name")));
}

std::optional<int> CatalogueList::parent_id(const engine::SceneObject* pressed) {
    // A badge sits inside its cell: pressing "unlock" in the cell named "12" yields 12. No object,
    // no parent or a name that is not a number yields nothing.
    const engine::SceneObject* parent = pressed ? pressed->parent() : nullptr;
    return parent ? parse_int(parent->name()) : std::nullopt;
}

bool CatalogueList::locked(OpenType kind, int id, const config::entry& entry) {
    const sys* game = sys::instance();
    if (!game) {
        return false;
    }
    const bool unlocked = kind == OpenType::weapon ? game->IsUnlockGun(id)
                          : kind == OpenType::fort ? game->IsUnlockFort(id)
                                                   : game->IsUnlockSurviving(id);
    // A missing or unreadable "unlock" counts as 0, so such an item is open even when sys does not
    // report it unlocked.
    return !unlocked && parse_int(value(entry, "unlock")).value_or(0) != 0;
}

const config::table* CatalogueList::shown_list() const {
    // fill leaves m_openType alone, so this follows what the page last stored there and not the
    // list last drawn. DarkNet sets it right after each fill.
    switch (m_openType) {
        case OpenType::weapon:
            return &weapin_list;
        case OpenType::fort:
            return &fort_list;
        case OpenType::surviving:
            return &surviving_list;
        case OpenType::none:
            break;
    }
    return nullptr;
}

void CatalogueList::name_cell(engine::SceneObject& cell, int id, const config::entry& entry) {
    // ShowDetailsPage and parent_id parse this name back to the id, so it must stay a bare number.
    // The caller activates the cell.
    cell.set_name(std::to_string(id));
    engine::SceneObject* icon = cell.find_child("Texture");
    if (auto* texture = icon ? icon->get_component<engine::UiTexture>() : nullptr) {
        texture->set_texture(kIconFolder + value(entry, "icon"));
    }
}

// ---- the fill -----------------------------------------------------------------------------

void CatalogueList::OpenWeaponList() {
    fill(OpenType::weapon);
}

void CatalogueList::OpenFortList() {
    fill(OpenType::fort);
}

void CatalogueList::OpenSurvivingList() {
    fill(OpenType::surviving);
}

void CatalogueList::make_cells() {
    // One cell per entry of the longest table, so that each of the lists fits: tables of 12, 5 and
    // 8 entries give 12 cells. fill must have copied the tables before this, or the count is too
    // small.
    const std::size_t count =
        std::max({weapin_list.size(), fort_list.size(), surviving_list.size()});
    for (std::size_t i = 0; i < count; ++i) {
        engine::SceneObject& cell = world().instantiate(*m_template, m_grid.get());
        // Resetting the local transform keeps the template's own offset, rotation and scale out of
        // the copies.
        cell.transform().set_local_position(engine::Vec3::zero());
        cell.transform().set_local_rotation(engine::Quat::identity());
        cell.transform().set_local_scale(engine::Vec3::one());
        cell.set_name(std::to_string(i));
        cell.set_active(false);
    }
    cells_made();
}

void CatalogueList::fill(OpenType kind) {
    const config& tables = screen_tables(page_name());
    for (auto [local, source] : {std::pair{&weapin_list, &tables.get_weapon_list()},
                                 std::pair{&fort_list, &tables.get_fort_list()},
                                 std::pair{&surviving_list, &tables.get_surviving_list()}}) {
        // Only an empty table is filled from the configuration, so entries already on the page
        // stay and later fills reuse the first copy.
        if (local->empty()) {
            *local = *source;
        }
    }
    if (!m_grid || !m_template) {
        engine::DebugLog::write(std::string(page_name()) + ": no grid or cell template");
        return;
    }
    if (m_grid->transform().children().empty()) {
        make_cells();
    }
    std::vector<engine::SceneObject*> cells;
    for (engine::Transform* child : m_grid->transform().children()) {
        cells.push_back(&child->object());
        // Every cell is hidden and reset first, because the new list may be shorter than the last:
        // after 12 items, a list of 5 leaves 7 cells hidden. This also undoes an activation done
        // in cells_made.
        child->object().set_active(false);
        reset_cell(child->object(), kind);
    }
    const config::table& list = kind == OpenType::weapon ? weapin_list
                                : kind == OpenType::fort ? fort_list
                                                         : surviving_list;
    // Locked entries wait here while the free ones take the first cells. The pointers lead into
    // the page's own table, so the hooks must not change that table during a fill.
    std::vector<std::pair<int, const config::entry*>> set_aside;
    std::size_t next = 0;
    const int count = static_cast<int>(list.size());
    // Keys are tried from 1 up to the table's size, so the table should be numbered from 1 without
    // gaps; a key that is absent uses up no cell.
    for (int key = 1; key <= count && next < cells.size(); ++key) {
        const auto found = list.find(key);
        if (found == list.end()) {
            continue;
        }
        // The id column depends on the catalogue; an entry without a readable one takes its key as
        // id.
        const int id = parse_int(value(found->second, id_key(kind))).value_or(key);
        if (locked(kind, id, found->second)) {
            set_aside.emplace_back(id, &found->second);
            continue;
        }
        engine::SceneObject& cell = *cells[next++];
        name_cell(cell, id, found->second);
        fill_open_cell(cell, kind, id, found->second);
        cell.set_active(true);
    }
    // Locked items take the cells that remain, still in key order: with items 1 to 4 and 2 locked,
    // the grid reads 1, 3, 4, 2.
    for (const auto& [id, entry] : set_aside) {
        if (next >= cells.size()) {
            break;
        }
        engine::SceneObject& cell = *cells[next++];
        name_cell(cell, id, *entry);
        fill_locked_cell(cell, kind, id, *entry);
        cell.set_active(true);
    }
    list_filled();
}

// ---- details page -------------------------------------------------------------------------

void CatalogueList::ShowDetailsPage(engine::SceneObject* cell) {
    engine::DebugLog::info("ShowDetailsPage");
    const config::table* list = shown_list();
    const std::optional<int> id = cell ? parse_int(cell->name()) : std::nullopt;
    if (!list || !id) {
        return;
    }
    const auto found = list->find(*id);
    if (found != list->end()) {
        ShowDetails(found->second);
    }
}

void CatalogueList::CloseDetailsPage(engine::SceneObject* pressed) {
    if (pressed && pressed->name() == "close_details" && m_details_page) {
        m_details_page->set_active(false);
    }
}

void CatalogueList::ShowDetails(const config::entry& entry) {
    if (!m_details_page) {
        return;
    }
    engine::SceneObject& page = *m_details_page;
    set_text(page, "slogan/name", language_of(value(entry, "name")));
    set_text(page, "Container/details", language_of(value(entry, "description")));
    set_text(page, "Container/description", screen_language(kTextDescriptionCaption));
    engine::SceneObject* icon = page.find_child("icon_background/Texture");
    if (auto* texture = icon ? icon->get_component<engine::UiTexture>() : nullptr) {
        texture->set_texture(kIconFolder + value(entry, "icon"));
    }
    engine::SceneObject* grid = page.find_child("Grid");
    engine::SceneObject* row_template = page.find_child("item");
    int rows = 0;
    if (grid) {
        screen_game(page_name()).remove_child(grid);
        const std::vector<std::string> ids = split(value(entry, "weapoom_fort_property"));
        const std::vector<std::string> values = split(value(entry, "property_value"));
        const int wanted = parse_int(value(entry, "property_num")).value_or(0);
        // The shortest of the three decides, which keeps both index reads in range: property_num 4
        // with three ids and two values gives 2 rows at most and a log line. A negative count runs
        // no loop.
        const int n =
            std::min({wanted, static_cast<int>(ids.size()), static_cast<int>(values.size())});
        if (n < wanted) {
            engine::DebugLog::write(std::string(page_name()) + ": property_num " +
                                    std::to_string(wanted) + " beyond its lists");
        }
        for (int i = 0; i < n && row_template; ++i) {
            const std::optional<int> property = parse_int(ids[static_cast<std::size_t>(i)]);
            if (!property ||
                !screen_tables(page_name()).get_weapoom_fort_property().count(*property)) {
                engine::DebugLog::write(std::string(page_name()) + ": no property row " +
                                        ids[static_cast<std::size_t>(i)]);
                continue;
            }
            // rows counts the rows made, not the list position, so a skipped id leaves no gap: if
            // the second of three ids is unknown, the rows are named 0 and 1.
            add_property_row(*grid, *row_template, rows++, *property,
                             values[static_cast<std::size_t>(i)]);
        }
        if (rows > 0) {
            if (auto* layout = grid->get_component<engine::UiGrid>()) {
                layout->reposition();
            }
        }
    }
    engine::SceneObject* container = page.find_child("Container");
    if (auto* anchor = container ? container->get_component<engine::UiAnchor>() : nullptr) {
        // Three rows still take the offset -140, four take -280. The count is that of rows really
        // added, and the anchor keeps its current target.
        anchor->set_anchor(engine::UiEdge::top, anchor->anchor(engine::UiEdge::top).target.get(),
                           0.5f,
                           rows > kDetailsShortRows ? kDetailsOffsetLong : kDetailsOffsetShort);
    }
    // Shown last, once texts, rows and anchor are set, so the page does not open with the previous
    // item's contents.
    page.set_active(true);
}

void CatalogueList::add_property_row(engine::SceneObject& grid, engine::SceneObject& row_template,
                                     int index, int property, const std::string& value) {
    const config& tables = screen_tables(page_name());
    engine::SceneObject& row = world().instantiate(row_template, &grid);
    row.transform().set_local_position(engine::Vec3::zero());
    row.transform().set_local_rotation(engine::Quat::identity());
    row.transform().set_local_scale(engine::Vec3::one());
    row.set_name(std::to_string(index));
    // The value follows the property's name directly, so any space or sign between them has to
    // come from the texts.
    set_text(row, "Label",
             language_of(tables.get_weapoom_fort_property_value(property, "name")) + value);
    engine::SceneObject* mark = row.find_child("Sprite");
    if (auto* sprite = mark ? mark->get_component<engine::UiSprite>() : nullptr) {
        sprite->set_sprite_name(tables.get_weapoom_fort_property_value(property, "icon"));
    }
    row.set_active(true);
}

}  // namespace bulwark
