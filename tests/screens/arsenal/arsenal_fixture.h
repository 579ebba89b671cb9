/*
 * Sets up the arsenal and diamond pages over a small catalogue and gives tests the means to work
 * them and read them back. The constructor adds the catalogue to the defence world's
 * configuration, loads it again and builds both pages. A test then posts a message or presses a
 * badge, each followed by a step, and compares the cells, labels and traced prompts with what it
 * expects. Text put into the configuration later counts only after another load and a fresh
 * opening of the page.
 */
#pragma once

#include <string>
#include <vector>

#include "content/screens/catalogue_pages.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_label.h"
#include "screens/dark_net.h"
#include "screens/prompt_gui.h"
#include "screens/weapon_list.h"
#include "tests/battle/defences/defence_fixture.h"
#include "tests/support/core_fixture.h"

namespace bulwark::testing {

// Catalogues with one item of every state: gun 1 free, 2 and 3 props, 4 locked, 5 for gold;
// fort 2 and survivor 2 locked. Gun 1 has 3 property rows, gun 5 four, gun 2 asks for more
// rows than its lists hold and gun 3 names a row the property table lacks.
inline constexpr const char* kCatalogueRows = R"(
    <config type="weapoom_data" v0="weapon_index,1" v1="unlock,0" v2="gold,0" v3="props,0" v4="icon,gun_a" v5="name,11" v6="description,12" v7="property_num,3" v8="weapoom_fort_property,1,2,3" v9="property_value,10,20,30"/>
    <config type="weapoom_data" v0="weapon_index,2" v1="unlock,0" v2="gold,50" v3="props,1" v4="icon,prop_a" v5="name,11" v6="property_num,4" v7="weapoom_fort_property,1,2,3" v8="property_value,5,6"/>
    <config type="weapoom_data" v0="weapon_index,3" v1="unlock,0" v2="gold,100" v3="props,1" v4="icon,prop_b" v5="property_num,3" v6="weapoom_fort_property,1,9,2" v7="property_value,7,8,9"/>
    <config type="weapoom_data" v0="weapon_index,4" v1="unlock,30" v2="gold,300" v3="props,0" v4="icon,gun_b"/>
    <config type="weapoom_data" v0="weapon_index,5" v1="unlock,0" v2="gold,200" v3="props,0" v4="icon,gun_c" v5="property_num,4" v6="weapoom_fort_property,1,2,3,4" v7="property_value,1,2,3,4"/>
    <config type="weapoom_fort_property" v0="id,1" v1="icon,attack" v2="name,21"/>
    <config type="weapoom_fort_property" v0="id,2" v1="icon,range" v2="name,22"/>
    <config type="weapoom_fort_property" v0="id,3" v1="icon,hp" v2="name,23"/>
    <config type="weapoom_fort_property" v0="id,4" v1="icon,rate" v2="name,24"/>
    <config type="fort_data" v0="fort_index,1" v1="gold,150" v2="unlock,0" v3="icon,fort_a"/>
    <config type="fort_data" v0="fort_index,2" v1="gold,60" v2="unlock,20" v3="icon,fort_b"/>
    <config type="fort_data" v0="fort_index,3" v1="gold,80" v2="unlock,0" v3="icon,fort_c"/>
    <config type="surviving_data" v0="index,1" v1="gold,120" v2="unlock,0" v3="name,31"/>
    <config type="surviving_data" v0="index,2" v1="gold,200" v2="unlock,40" v3="name,32"/>
</configs>)";

// The part type is the text id that catalogue rows refer to: "name,11" of gun 1 leads to "Pistol".
// The trailing spaces matter, because a number is appended: "Attack " and 10 give "Attack 10".
inline constexpr const char* kCatalogueLanguage = R"(<root>
    <part type="11" v0="-" v1="Pistol" v2="-"/>
    <part type="12" v0="-" v1="A pistol." v2="-"/>
    <part type="21" v0="-" v1="Attack " v2="-"/>
    <part type="22" v0="-" v1="Range " v2="-"/>
    <part type="23" v0="-" v1="HP " v2="-"/>
    <part type="24" v0="-" v1="Rate " v2="-"/>
    <part type="31" v0="-" v1="Archer" v2="-"/>
    <part type="32" v0="-" v1="Rifleman" v2="-"/>
    <part type="49" v0="-" v1="Held: " v2="-"/>
    <part type="1001" v0="-" v1="Guns" v2="-"/>
    <part type="1003" v0="-" v1="Build" v2="-"/>
</root>)";

// The defence world with the catalogues above, a prompt toast, and the arsenal and diamond
// pages of the game's content under a UI root; every prompt shown is traced.
class CatalogueTest : public DefenceTest {
protected:
    CatalogueTest() {
        // A reference, so the edit changes the configuration's own text. The new rows bring their
        // own closing tag in place of the old one, which keeps the document well formed and lets a
        // test add rows again in the same way.
        std::string& text = *game->m_config->m_xml_data;
        // A later row of a table id replaces the defence rows' one.
        text.replace(text.find("</configs>"), std::string("</configs>").size(), kCatalogueRows);
        game->m_config->load_xml();
        // The language text is replaced as a whole, unlike the data above, so only the ids listed
        // here have a text.
        game->m_config->m_xml_language = kCatalogueLanguage;
        game->m_config->load_language();
        install_screen_prompt_calls(world);
        engine::SceneObject& prompt = world.create_object("prompt");
        prompt.create_child("Sprite").create_child("Label").add_component<engine::UiLabel>();
        prompt.set_active(false);
        game->m_promptGUI = &prompt.add_component<PromptGUI>();
        engine::SceneObject& ui = world.create_object("UI Root (2D)");
        arsenal_page = &content::build_weapon_list_panel(ui);
        dark_page = &content::build_dark_net_panel(ui);
        arsenal = arsenal_page->get_component<weapon_list>();
        dark = dark_page->get_component<DarkNet>();
        // The sums in the tests start from this amount; it covers any single item in the
        // catalogue.
        game->set_gold(500);
        step();
    }

    void post(const char* type) {
        // The step lets the page react before the test looks at it.
        cmessage_center::post(make_message(type));
        step();
    }
    // Counts the grid's children from 0 in their current order, hidden ones included, so an index
    // matches shown() only while no hidden cell comes before it. The range is not checked.
    engine::SceneObject* cell(engine::SceneObject* page, int index) const {
        engine::SceneObject* grid = page->find_child("background/scroll/Grid");
        return &grid->transform().children()[static_cast<std::size_t>(index)]->object();
    }
    // The names of the shown cells, in order, each with its one shown badge.
    std::vector<std::string> shown(engine::SceneObject* page) const {
        std::vector<std::string> out;
        engine::SceneObject* grid = page->find_child("background/scroll/Grid");
        for (engine::Transform* child : grid->transform().children()) {
            engine::SceneObject& c = child->object();
            if (!c.active_self()) {
                continue;
            }
            // Every active badge is appended, so a cell with two reads like "4:buyunlock" and one
            // with none "4:"; comparing the whole string thus checks that exactly one is lit. Each
            // cell must have all four children.
            std::string badge;
            for (const char* name : {"select_already", "select", "buy", "unlock"}) {
                if (c.find_child(name)->active_self()) {
                    badge += name;
                }
            }
            out.push_back(c.name() + ":" + badge);
        }
        return out;
    }
    static std::string text_at(engine::SceneObject& root, const char* path) {
        return root.find_child(path)->get_component<engine::UiLabel>()->text();
    }
    void press(engine::SceneObject* page, const std::string& cell_name, const char* badge) {
        // The cell is found by its name, the item's index, and not by position, so a press still
        // hits the right item after the list is sorted anew.
        engine::SceneObject* grid = page->find_child("background/scroll/Grid");
        engine::SceneObject* target = grid->find_child(cell_name)->find_child(badge);
        // The message goes straight to the page with the badge as its target. Nothing here checks
        // that the badge is shown, so a test can press one that a player would not see.
        page->send_message("click", target);
        step();
    }
    // Returns the ids of all prompts since the fixture was built, oldest first, so a test that
    // causes several expects the earlier ones too.
    std::vector<int> prompts() const {
        std::vector<int> ids;
        for (const auto& [frame, line] : trace.lines("prompt")) {
            // The key with its quotes and colon is five characters long, so the number starts
            // right behind it; stoi stops at the first character that is no digit.
            ids.push_back(std::stoi(line.substr(line.find("\"id\":") + 5)));
        }
        return ids;
    }

    // Being a member, it exists before the constructor body runs and so captures from the setup
    // on.
    TraceCapture trace;
    // These pointers own nothing: the pages and their components belong to the world.
    engine::SceneObject* arsenal_page = nullptr;
    engine::SceneObject* dark_page = nullptr;
    weapon_list* arsenal = nullptr;
    DarkNet* dark = nullptr;
};

}  // namespace bulwark::testing
