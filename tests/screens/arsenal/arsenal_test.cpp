#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/placement/draggable.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_toggle.h"
#include "tests/screens/arsenal/arsenal_fixture.h"

namespace bulwark {
namespace {

using Strings = std::vector<std::string>;
using testing::CatalogueTest;

class ArsenalTest : public CatalogueTest {};

// Free and bought guns first in key order, locked ones last; one badge each.
TEST_F(ArsenalTest, TheGunListShowsOneBadgePerCellLockedOnesLast) {
    post("open_weapoom");
    EXPECT_TRUE(arsenal_page->active_self());
    EXPECT_EQ(shown(arsenal_page), (Strings{"1:select", "2:buy", "3:buy", "5:buy", "4:unlock"}));
    EXPECT_EQ(arsenal->m_openType, weapon_list::OpenType::weapon);
    EXPECT_EQ(text_at(*arsenal_page, "background/slogan/slogan"), "Guns");
    EXPECT_FALSE(arsenal_page->find_child("background/tips")->active_self());
    EXPECT_EQ(text_at(*arsenal_page, "background/res/gold/label"), "500");
    EXPECT_EQ(text_at(*cell(arsenal_page, 4), "unlock/price"), "30");
    EXPECT_EQ(text_at(*cell(arsenal_page, 1), "num"), "Held: 0");
    EXPECT_FALSE(cell(arsenal_page, 0)->find_child("num")->active_self());
    EXPECT_FALSE(cell(arsenal_page, 0)->get_component<Draggable>()->enabled());

    game->SetmAlreadyGun(1);
    post("open_weapoom");
    EXPECT_EQ(shown(arsenal_page)[0], "1:select_already");
    press(arsenal_page, "4", "unlock");
    EXPECT_EQ(prompts(), (std::vector<int>{21}));
}

// A price equal to the gold at hand is white, one above it red.
TEST_F(ArsenalTest, APriceAboveTheGoldShowsRed) {
    const struct {
        int gold;
        engine::Color colour;
    } cases[] = {{200, engine::Color::white()}, {199, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)}};
    for (const auto& c : cases) {
        game->set_gold(c.gold);
        post("open_weapoom");
        engine::SceneObject* price = cell(arsenal_page, 3)->find_child("buy/price");
        EXPECT_EQ(price->get_component<engine::UiLabel>()->text(), "200");
        EXPECT_EQ(price->get_component<engine::UiLabel>()->color(), c.colour) << c.gold;
    }
}

// A prop goes into a free slot and the page stays; a fourth finds none.
TEST_F(ArsenalTest, APropFillsAFreeSlotUntilAllThreeAreHeld) {
    post("open_weapoom");
    for (const char* id : {"2", "2", "3"}) {
        press(arsenal_page, id, "buy");
    }
    EXPECT_TRUE(arsenal_page->active_self());
    EXPECT_EQ(game->get_gold(), 500 - 50 - 50 - 100);
    EXPECT_EQ(received("updare_active_props").size(), 3u);
    EXPECT_EQ(text_at(*cell(arsenal_page, 1), "num"), "Held: 2");
    EXPECT_EQ(text_at(*cell(arsenal_page, 2), "num"), "Held: 1");
    EXPECT_EQ(shown(arsenal_page)[1], "2:buy");
    EXPECT_EQ(text_at(*arsenal_page, "background/res/gold/label"), "300");
    press(arsenal_page, "2", "buy");
    EXPECT_EQ(game->get_gold(), 300);
    EXPECT_EQ(prompts(), (std::vector<int>{2008, 2008, 2008, 2011}));
}

TEST_F(ArsenalTest, APropWithTooLittleGoldIsRefused) {
    game->set_gold(49);
    post("open_weapoom");
    press(arsenal_page, "2", "buy");
    EXPECT_EQ(prompts(), (std::vector<int>{2006}));
    EXPECT_TRUE(game->m_activeProps.empty());
}

// A gun bought goes into the hand at once and the HUD comes back; too little gold changes
// nothing.
TEST_F(ArsenalTest, AGunBoughtIsTakenInHandAtOnce) {
    game->set_gold(199);
    post("open_weapoom");
    press(arsenal_page, "5", "buy");
    EXPECT_EQ(prompts(), (std::vector<int>{2006}));
    EXPECT_TRUE(arsenal_page->active_self());
    EXPECT_FALSE(game->GetmPaidGun(5));

    game->set_gold(200);
    press(arsenal_page, "5", "buy");
    EXPECT_TRUE(game->GetmAlreadyGun(5));
    EXPECT_EQ(game->get_gold(), 0);
    EXPECT_FALSE(arsenal_page->active_self());
    EXPECT_EQ(received("show_battle_ui").size(), 1u);
    EXPECT_EQ(prompts(), (std::vector<int>{2006, 2008}));

    post("open_weapoom");
    press(arsenal_page, "1", "select");
    EXPECT_TRUE(game->GetmAlreadyGun(1));
    post("open_weapoom");
    EXPECT_EQ(shown(arsenal_page),
              (Strings{"1:select_already", "2:buy", "3:buy", "5:select", "4:unlock"}));
}

// Bought, a fort enters placement mode and the page goes; its cells can be dragged out.
TEST_F(ArsenalTest, AFortBoughtEntersPlacementMode) {
    post("open_fort");
    EXPECT_EQ(shown(arsenal_page), (Strings{"1:buy", "3:buy", "2:unlock"}));
    EXPECT_EQ(text_at(*arsenal_page, "background/slogan/slogan"), "Build");
    EXPECT_TRUE(arsenal_page->find_child("background/tips")->active_self());
    auto* drag = cell(arsenal_page, 2)->get_component<Draggable>();
    EXPECT_TRUE(drag->enabled());
    EXPECT_TRUE(drag->isFort);
    // Each card says which defence it is; a locked one wears its padlock.
    EXPECT_TRUE(cell(arsenal_page, 0)->find_child("title")->active_self());
    EXPECT_TRUE(cell(arsenal_page, 2)->find_child("unlock/lock")->active_in_hierarchy());
    EXPECT_FALSE(cell(arsenal_page, 0)->find_child("unlock/lock")->active_in_hierarchy());

    press(arsenal_page, "1", "buy");
    ASSERT_TRUE(game->m_now_edit_fort);
    EXPECT_EQ(game->m_now_edit_fort->get_component<FortBase>()->fort_type, 1);
    EXPECT_EQ(game->m_now_edit_fort->transform().position(), engine::Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(arsenal_page->active_self());
    EXPECT_EQ(game->get_gold(), 350);

    game->set_gold(79);
    post("open_fort");
    press(arsenal_page, "3", "buy");
    EXPECT_EQ(prompts(), (std::vector<int>{2008, 2006}));
    EXPECT_EQ(game->m_now_edit_fort->get_component<FortBase>()->fort_type, 1);
}

// A fort whose object cannot be had (type 4 has no template) gives its price back and the page
// stays; the refund is no gold collected in the level.
TEST_F(ArsenalTest, AFortWithoutAnObjectGivesItsPriceBackAsNoCollectedGold) {
    std::string& text = *game->m_config->m_xml_data;
    text.replace(text.find("</configs>"), std::string("</configs>").size(),
                 R"(<config type="fort_data" v0="fort_index,4" v1="gold,70" v2="unlock,0"/>
</configs>)");
    game->m_config->load_xml();
    game->m_level_gold = 22;
    post("open_fort");
    press(arsenal_page, "4", "buy");
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_TRUE(arsenal_page->active_self());
    EXPECT_EQ(game->get_gold(), 500);
    EXPECT_EQ(game->m_level_gold, 22);
}

// Every survivor cell carries its title, locked ones too; the close button brings the HUD back.
TEST_F(ArsenalTest, TheSurvivorListTitlesEveryCellAndCloses) {
    post("open_surviving");
    EXPECT_EQ(shown(arsenal_page), (Strings{"1:buy", "2:unlock"}));
    EXPECT_EQ(text_at(*cell(arsenal_page, 0), "title"), "Archer");
    EXPECT_EQ(text_at(*cell(arsenal_page, 1), "title"), "Rifleman");
    EXPECT_TRUE(cell(arsenal_page, 1)->find_child("title")->active_self());
    EXPECT_FALSE(cell(arsenal_page, 0)->get_component<Draggable>()->isFort);
    press(arsenal_page, "1", "buy");
    ASSERT_TRUE(game->m_now_edit_surviving);
    // The HUD comes back with the survivor to place, its gold and countdown in sight.
    EXPECT_EQ(received("show_battle_ui").size(), 1u);

    post("open_surviving");
    arsenal_page->send_message("click", arsenal_page->find_child("background/close"));
    step();
    EXPECT_FALSE(arsenal_page->active_self());
    EXPECT_EQ(received("show_battle_ui").size(), 2u);
    post("open_fort");
    post("hide_fort");
    EXPECT_FALSE(arsenal_page->active_self());
}

// Rows: "property_num", as far as both lists reach, without a row the table lacks; more than
// three rows move the text down.
TEST_F(ArsenalTest, TheDetailsPageShowsTheRowsThatExist) {
    post("open_weapoom");
    engine::SceneObject& page = *arsenal_page->find_child("details_page");
    const struct {
        const char* cell;
        Strings rows;
        float offset;
    } cases[] = {
        {"1", {"Attack 10", "Range 20", "HP 30"}, -140.0f},
        {"5", {"Attack 1", "Range 2", "HP 3", "Rate 4"}, -280.0f},
        {"2", {"Attack 5", "Range 6"}, -140.0f},
        {"3", {"Attack 7", "Range 9"}, -140.0f},
        {"4", {}, -140.0f},
    };
    for (const auto& c : cases) {
        engine::SceneObject* target =
            arsenal_page->find_child("background/scroll/Grid")->find_child(c.cell);
        arsenal_page->send_message("ShowDetailsPage", target);
        step();
        EXPECT_TRUE(page.active_self());
        Strings rows;
        for (engine::Transform* row : page.find_child("Grid")->transform().children()) {
            rows.push_back(row->object().get_component<engine::UiLabel>()
                               ? ""
                               : text_at(row->object(), "Label"));
        }
        EXPECT_EQ(rows, c.rows) << c.cell;
        const auto& top = page.find_child("Container")
                              ->get_component<engine::UiAnchor>()
                              ->anchor(engine::UiEdge::top);
        EXPECT_EQ(top.relative, 0.5f);
        EXPECT_EQ(top.absolute, c.offset) << c.cell;
    }
    EXPECT_EQ(text_at(page, "slogan/name"), "");
    arsenal_page->send_message("ShowDetailsPage",
                               arsenal_page->find_child("background/scroll/Grid")->find_child("1"));
    step();
    EXPECT_EQ(text_at(page, "slogan/name"), "Pistol");
    EXPECT_EQ(text_at(page, "Container/details"), "A pistol.");
    arsenal_page->send_message("CloseDetailsPage", page.find_child("close_details"));
    step();
    EXPECT_FALSE(page.active_self());
}

// The page buttons count pages of m_page_scale items, from 1 up to one past the last full
// page, on the gun and fort lists only; the lists show every item whatever the page.
TEST_F(ArsenalTest, ThePageButtonsCountPagesOfTheGunAndFortLists) {
    arsenal->m_page_scale = 2;
    post("open_weapoom");
    EXPECT_EQ(arsenal->m_page_num, 1);
    engine::SceneObject* up = arsenal_page->find_child("background/down");
    engine::SceneObject* down = arsenal_page->find_child("background/up");
    for (int press = 0; press < 4; ++press) {
        arsenal_page->send_message("UpWeapon", up);
    }
    EXPECT_EQ(arsenal->m_page_num, 3);
    EXPECT_EQ(shown(arsenal_page).size(), 5u);
    for (int press = 0; press < 4; ++press) {
        arsenal_page->send_message("DownWeapon", down);
    }
    EXPECT_EQ(arsenal->m_page_num, 1);
    post("open_surviving");
    arsenal_page->send_message("UpWeapon", up);
    EXPECT_EQ(arsenal->m_page_num, 1);
    post("hide_weapoom");
    EXPECT_FALSE(arsenal_page->active_self());
}

class DarkNetTest : public CatalogueTest {};

// Too few diamonds: prompt 2007 and nothing changes. Exactly enough: unlocked for good, the
// price taken, the item among the unlocked ones, the menu told.
TEST_F(DarkNetTest, UnlockingNeedsTheFullPriceInDiamonds) {
    game->add_dia(29);
    post("open_dark_net");
    EXPECT_TRUE(dark_page->active_self());
    EXPECT_TRUE(
        dark_page->find_child(DarkNet::kGunTabPath)->get_component<engine::UiToggle>()->value());
    EXPECT_EQ(shown(dark_page),
              (Strings{"1:select", "2:select", "3:select", "5:select", "4:unlock"}));
    EXPECT_EQ(text_at(*dark_page, "background/res/dia/label"), "29");
    press(dark_page, "4", "unlock");
    EXPECT_EQ(prompts(), (std::vector<int>{2007}));
    EXPECT_FALSE(game->IsUnlockGun(4));
    EXPECT_EQ(game->get_dia(), 29);

    game->add_dia(1);
    press(dark_page, "4", "unlock");
    EXPECT_TRUE(game->IsUnlockGun(4));
    EXPECT_EQ(game->get_dia(), 0);
    EXPECT_EQ(prompts(), (std::vector<int>{2007, 2012}));
    EXPECT_EQ(received("update_login_res").size(), 1u);
    EXPECT_EQ(shown(dark_page),
              (Strings{"1:select", "2:select", "3:select", "4:select", "5:select"}));
    EXPECT_EQ(text_at(*dark_page, "background/res/dia/label"), "0");
}

// The fort tab shows the forts; one unlocked there is for sale in the arsenal.
TEST_F(DarkNetTest, AFortUnlockedHereIsForSaleInTheArsenal) {
    game->add_dia(20);
    post("open_dark_net");
    engine::SceneObject* tab = dark_page->find_child("background/Container/middle");
    tab->get_component<engine::UiToggle>()->on_pointer_click();
    step();
    EXPECT_EQ(dark->m_openType, DarkNet::OpenType::fort);
    EXPECT_EQ(shown(dark_page), (Strings{"1:select", "3:select", "2:unlock"}));
    press(dark_page, "2", "unlock");
    EXPECT_TRUE(game->IsUnlockFort(2));
    post("open_fort");
    EXPECT_EQ(shown(arsenal_page), (Strings{"1:buy", "2:buy", "3:buy"}));
    dark_page->send_message("click", dark_page->find_child("background/close"));
    step();
    EXPECT_FALSE(dark_page->active_self());
}

// After each fill the list glides from 0.2 of its range back to its start in about 0.2 s.
TEST_F(DarkNetTest, TheListGlidesBackToItsStartAfterAFill) {
    // A view lower than one row of cells, so that the list can scroll.
    dark_page->find_child("background/scroll")
        ->get_component<engine::UiScrollView>()
        ->set_size(960.0f, 100.0f);
    post("open_dark_net");
    EXPECT_TRUE(dark->temp);
    step_by(0.05f, 2);
    EXPECT_NEAR(dark->m_scrollbar->value(), 0.1f, 1e-4f);
    step_by(0.05f, 4);
    EXPECT_LE(dark->m_scrollbar->value(), 0.0f);
    EXPECT_FALSE(dark->temp);
}

}  // namespace
}  // namespace bulwark
