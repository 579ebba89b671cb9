#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The catalogue list that the arsenal and the diamond page share: one of the three
// catalogues of the configuration (guns with the consumable props, forts, survivors) as a
// grid of cells copied once from a template and reused by every fill, free and unlocked items
// first in key order, locked ones after them; and the details page of an item with its name,
// description, icon and property rows. The pages add their badge rules and their buttons.
//
// Cell layout: "Texture" (the icon), "title", "num", and the badges "select_already",
// "select", "buy" (label "buy/price") and "unlock" (label "unlock/price"). A filled cell is
// named with its item id; a badge reads the id from its parent's name.
//
// The page registers with the bus on creation and leaves it when destroyed.
class CatalogueList : public engine::Component, public IMessage {
    BULWARK_METHODS()

public:
    enum class OpenType { none = 0, weapon = 1, fort = 2, surviving = 3 };

    static constexpr int kTextDescriptionCaption = 7;
    static constexpr float kDetailsOffsetShort = -140.0f;
    static constexpr float kDetailsOffsetLong = -280.0f;
    static constexpr int kDetailsShortRows = 3;

    // Found at these paths when left empty.
    engine::Ref<engine::SceneObject> m_grid;
    engine::Ref<engine::SceneObject> m_template;
    engine::Ref<engine::SceneObject> m_details_page;
    config::table weapin_list;
    config::table fort_list;
    config::table surviving_list;
    OpenType m_openType = OpenType::none;

    void visit_refs(engine::RefVisitor& v) override;
    void net_message(const s_net_message&) override {}

    void OpenWeaponList();
    void OpenFortList();
    void OpenSurvivingList();
    // The cell's name is the id; an id the shown list does not hold opens nothing.
    void ShowDetailsPage(engine::SceneObject* cell);
    void CloseDetailsPage(engine::SceneObject* pressed);
    // Property rows: "property_num" of them, but never more than the entry's lists of row ids
    // and values hold, in list order; a row id the property table lacks is left out.
    void ShowDetails(const config::entry& entry);

    // The catalogue of the open type; null when none is open.
    const config::table* shown_list() const;
    // The id in the name of the pressed object's parent.
    static std::optional<int> parent_id(const engine::SceneObject* pressed);
    // "unlock" above 0 and not unlocked for good.
    static bool locked(OpenType kind, int id, const config::entry& entry);
    // The entry's value; the empty text when it lacks the key.
    static std::string value(const config::entry& entry, std::string_view key);
    static void show_child(engine::SceneObject& parent, const char* path, bool shown);
    static void set_text(engine::SceneObject& parent, const char* path, const std::string& text);
    // Every cell, locked or not, carries the item's name in "title", so that the lists read
    // without a press on each card.
    static void show_title(engine::SceneObject& cell, const config::entry& entry);

protected:
    void on_create() override;
    void on_destroy() override;

    // Each fill: a cell before it is filled, an item that is not locked, a locked one.
    virtual void reset_cell(engine::SceneObject& cell, OpenType kind) = 0;
    virtual void fill_open_cell(engine::SceneObject& cell, OpenType kind, int id,
                                const config::entry& entry) = 0;
    virtual void fill_locked_cell(engine::SceneObject& cell, OpenType kind, int id,
                                  const config::entry& entry) = 0;
    // Right after the cells were first made, and at the end of every fill.
    virtual void cells_made() {}
    virtual void list_filled() = 0;
    // The page's name in the debug log.
    virtual std::string_view page_name() const = 0;

    // Names the cell with the id, shows the entry's icon and the cell.
    static void name_cell(engine::SceneObject& cell, int id, const config::entry& entry);

private:
    void fill(OpenType kind);
    void make_cells();
    void add_property_row(engine::SceneObject& grid, engine::SceneObject& row_template, int index,
                          int property, const std::string& value);
};

}  // namespace bulwark
