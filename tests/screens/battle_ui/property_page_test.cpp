/*
 * Runs the upgrade page inside the game's real scenes and compares its labels, the gold and the
 * character with values worked out from the property table. The fixture loads both scenes and
 * prepares the player once per test; a test that depends on gold sets it before opening the page.
 * Opening goes through the message bus, while clicks and drags call the page's handlers directly,
 * so no pointer input or hit testing is involved. The row helpers need open() first, since the
 * rows are looked up by id under the page's grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/units/unit_ex.h"
#include "content/battle/battle_content.h"
#include "content/start_scene.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/property_table.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "screens/property_list_page.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

// Records the types the bus delivers.
class TypeLog : public engine::Component, public IMessage {
    BULWARK_COMPONENT(TypeLog)

public:
    std::vector<std::string> types;
    void message(const s_message& message) override { types.push_back(message.m_type); }
    void net_message(const s_net_message&) override {}

protected:
    // The log joins the bus only when the component starts, so types says nothing about messages
    // delivered before then.
    void on_start() override { cmessage_center::instance()->add_handle(this); }
};

// The game's start and level scenes on its own assets, the character ready for a level, and
// the upgrade page opened by its message. Expected prices come from the game's table.
class PropertyPageTest : public testing::BattleWorldTest {
protected:
    PropertyPageTest() : BattleWorldTest(testing::game_assets()) {
        content::register_scenes(world);
        // The UI root comes with the start scene and stays when the level is loaded after it, so
        // the order of the two loads matters to the lookup of the page below.
        world.load_scene(content::kStartScene);
        step();
        world.load_scene(content::kLevelScene);
        step();
        game = sys::instance();
        game->InitPlayerData();
        bus = &world.create_object("bus_log").add_component<TypeLog>();
        // Closing the page only deactivates it, so this pointer stays good across several openings
        // within a test.
        page = world.find_path("UI Root (2D)/property");
        rows = property_rows(*game->m_config);
    }

    void open() {
        // The message is only posted here; the step gives the bus and the page a frame to act on
        // it before a test reads any label.
        cmessage_center::post(make_message("open_property"));
        step();
    }
    // Finds a row by its id from the table, not by its position: id 3 would be the grid child
    // named "3".
    engine::SceneObject* row(int id) const {
        return page->find_child("background/scroll/Grid/" + std::to_string(id));
    }
    // Dereferences the row, the child and its label unchecked, so the page must have been opened
    // and the path must exist in the row.
    engine::UiLabel& label(int id, const char* path) const {
        return *row(id)->find_child(path)->get_component<engine::UiLabel>();
    }
    std::string price(int id) const { return label(id, "buy/price").text(); }
    std::string level(int id) const { return label(id, "icon/level").text(); }
    void press_buy(int id) {
        // The button object is the only argument, so it alone tells the page which upgrade is
        // bought.
        page->get_component<PropertyListPage>()->OnClick(row(id)->find_child("buy"));
        step();
    }
    std::string gold_label() const {
        return page->find_child("background/res/gold/label")
            ->get_component<engine::UiLabel>()
            ->text();
    }
    // One prompt label serves success and refusal alike, so this returns the outcome of the latest
    // purchase.
    std::string toast() const {
        return world.find_path("UI Root (2D)/prompt/Sprite/Label")
            ->get_component<engine::UiLabel>()
            ->text();
    }

    sys* game = nullptr;
    TypeLog* bus = nullptr;
    engine::SceneObject* page = nullptr;
    std::vector<property_row> rows;
};

TEST_F(PropertyPageTest, EveryUpgradeHasARowWithItsNameIconLevelAndPrice) {
    ASSERT_EQ(rows.size(), 7u);
    // Gold equal to the first price sets up the border case of the colour check below: exactly
    // enough counts as affordable.
    game->set_gold(rows[0].gold);
    open();
    ASSERT_TRUE(page->active_self());
    EXPECT_EQ(
        page->find_child("background/slogan/slogan")->get_component<engine::UiLabel>()->text(),
        "Upgrades");
    EXPECT_EQ(gold_label(), std::to_string(rows[0].gold));
    const auto& cells = page->find_child("background/scroll/Grid")->transform().children();
    // Checked before the loop, which indexes cells by the position in rows and so also requires
    // the grid to keep the table's order.
    ASSERT_EQ(cells.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const property_row& r = rows[k];
        EXPECT_EQ(cells[k]->object().name(), std::to_string(r.id));
        EXPECT_EQ(level(r.id), "lv: 0");
        EXPECT_EQ(price(r.id), std::to_string(r.gold));
        EXPECT_EQ(label(r.id, "title").text(), game->m_config->get_language(r.name));
        EXPECT_FALSE(label(r.id, "title").text().empty());
        EXPECT_EQ(
            row(r.id)->find_child("icon/Sprite")->get_component<engine::UiSprite>()->sprite_name(),
            r.icon);
        // The first row's price equals the gold at hand: white; a dearer one is red.
        const engine::Color colour = label(r.id, "buy/price").color();
        // White and red differ in the green channel, 1 for white and 0 for red, so that one
        // channel tells them apart.
        EXPECT_EQ(colour.g, r.gold > rows[0].gold ? 0.0f : 1.0f) << r.id;
    }
}

// The rows are made at the first opening; the list still starts at its top, the first line
// whole at the view's upper edge, as it does at every later opening.
TEST_F(PropertyPageTest, EachOpeningShowsTheFirstLineWholeAtTheTopOfTheList) {
    const engine::SceneObject& scroll = *page->find_child("background/scroll");
    const float view_top = scroll.get_component<engine::UiScrollView>()->local_rect().max.y;
    // The first pass covers the opening that makes the rows, the second an opening that finds them
    // already there.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        step();
        // The grid's first line holds two rows side by side, so both must sit at the same height.
        for (const property_row& first_line : {rows[0], rows[1]}) {
            const float top = row(first_line.id)
                                  ->get_component<engine::UiSprite>()
                                  ->rect_in(scroll.transform())
                                  .max.y;
            // Both heights are in the scroll object's space. The top may stand at most 0.5 above
            // the view's edge and 20 below it: with the edge at 200, anything from 180 to 200.5
            // passes.
            EXPECT_LE(top, view_top + 0.5f) << "opening " << opening;
            EXPECT_GE(top, view_top - 20.0f) << "opening " << opening;
        }
        // The page is hidden so that the next pass is a true reopening and not a message to a page
        // already shown.
        cmessage_center::post(make_message("hide_property"));
        step();
    }
}

TEST_F(PropertyPageTest, BuyingRaisesTheLevelAndThePriceAndTakesTheGold) {
    const property_row& hp = rows[0];
    game->set_gold(1000);
    open();
    // Read before the purchase, because the upgrade must raise the current hit points of the
    // living character at once and not only the stored level.
    const int hit_points = game->m_player->get_component<unit_ex>()->m_cur_hp;
    press_buy(hp.id);
    EXPECT_EQ(game->get_gold(), 1000 - hp.gold);
    EXPECT_EQ(gold_label(), std::to_string(1000 - hp.gold));
    EXPECT_EQ(level(hp.id), "lv: 1");
    // The label shows the price of the next purchase, worked out from the base price and the level
    // just reached, here 1.
    EXPECT_EQ(price(hp.id), std::to_string(sys::upgrade_price(hp.gold, 1)));
    EXPECT_GT(game->m_player->get_component<unit_ex>()->m_cur_hp, hit_points);
    EXPECT_EQ(toast(), "Upgraded");
}

TEST_F(PropertyPageTest, AMaxedUpgradeSaysSoKeepsItsPriceAndChargesNothing) {
    const property_row& speed = rows[1];
    // With a maximum of 0 the loop below would buy nothing and the test would prove nothing about
    // reaching it.
    ASSERT_GE(speed.max, 1);
    game->set_gold(100000);
    open();
    // Exactly max purchases bring the level from 0 to the maximum; the refused one comes
    // separately below.
    for (int i = 0; i < speed.max; ++i) {
        press_buy(speed.id);
    }
    EXPECT_EQ(level(speed.id), "lv: MAX");
    EXPECT_EQ(price(speed.id), std::to_string(sys::upgrade_price(speed.gold, speed.max)));
    // Taken after the last paid purchase, so any difference after the next press could only be a
    // charge for the refused one.
    const int gold = game->get_gold();
    press_buy(speed.id);
    EXPECT_EQ(game->get_gold(), gold);
    EXPECT_EQ(toast(), "Already at its maximum");
}

TEST_F(PropertyPageTest, TooLittleGoldShowsThePromptAndLeavesThePage) {
    // One gold short of the price, the nearest amount that must be refused.
    game->set_gold(rows[0].gold - 1);
    open();
    press_buy(rows[0].id);
    EXPECT_EQ(level(rows[0].id), "lv: 0");
    EXPECT_EQ(game->get_gold(), rows[0].gold - 1);
    EXPECT_EQ(toast(), "Not enough gold");
}

TEST_F(PropertyPageTest, ClosingBringsTheHudBackAndTheIntermissionsEndClosesIt) {
    open();
    page->get_component<PropertyListPage>()->ClosePage(page->find_child("background/close"));
    step();
    EXPECT_FALSE(page->active_self());
    // The count runs over everything logged so far, so the closing must send the message once and
    // the opening must not send it at all.
    EXPECT_EQ(std::count(bus->types.begin(), bus->types.end(), "show_battle_ui"), 1);

    // Reopened because the page has two ways to close: its own button above, and the message sent
    // from elsewhere here.
    open();
    cmessage_center::post(make_message("hide_property"));
    step();
    EXPECT_FALSE(page->active_self());
}

TEST_F(PropertyPageTest, DraggingTheListTakesItsHintAway) {
    open();
    engine::SceneObject* hint = page->find_child("background/scroll/Sprite");
    // Makes sure the hint is up first, or the check after the drag would pass on a hint that was
    // never shown.
    ASSERT_TRUE(hint->active_self());
    page->get_component<PropertyListPage>()->onDragStarted(page->find_child("background/scroll"));
    EXPECT_FALSE(hint->active_self());
}

}  // namespace
}  // namespace bulwark
