/*
 * Buys the character's upgrades from a battle configuration held in memory and checks what each
 * costs, when it is refused and what it changes. A test loads its rows, makes the character, sets
 * the gold and buys through the game object, then reads the results from the character, a gun, a
 * dropped coin or a defence. Prompts and configuration errors are seen only through the captured
 * log, so a test clears the log just before the step it examines. Rows must be loaded before the
 * purchase that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "battle/drops/coin.h"
#include "battle/weapons/gun_base.h"
#include "content/battle/drop_content.h"
#include "core/object_pool.h"
#include "core/property_table.h"
#include "engine/base/log.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// The upgrade rows of the tests: hit points cost 100 and stop at level 2, range has a maximum
// of 0, speed costs 50; the steps are round numbers.
constexpr const char* kUpgradeRows = R"(
    <config type="property_addition" v0="addition_hp,50" v1="addition_speed,10" v2="addition_range,2.5" v3="reload_time,20" v4="addition_gold,25" v5="addition_fort_HP,10" v6="addition_receive_range,1.5"/>
    <config type="property_data" v0="property_index,1" v1="property_gold,100" v2="property_max,2" v3="property_icon,hp" v4="property_name,1401"/>
    <config type="property_data" v0="property_index,2" v1="property_gold,50" v2="property_max,5" v3="property_icon,speed" v4="property_name,1402"/>
    <config type="property_data" v0="property_index,3" v1="property_gold,100" v2="property_max,0" v3="property_icon,range" v4="property_name,1403"/>
    <config type="property_data" v0="property_index,4" v1="property_gold,100" v2="property_max,5" v3="property_icon,reload" v4="property_name,1404"/>
    <config type="property_data" v0="property_index,5" v1="property_gold,100" v2="property_max,5" v3="property_icon,gold" v4="property_name,1405"/>
    <config type="property_data" v0="property_index,6" v1="property_gold,100" v2="property_max,5" v3="property_icon,fort" v4="property_name,1406"/>
    <config type="property_data" v0="property_index,7" v1="property_gold,100" v2="property_max,5" v3="property_icon,pickup" v4="property_name,1407"/>
    <config type="fort_props" v0="id,1" v1="prefab,FortMuZhaLan" v2="hp,100" v3="attack,0" v4="range,0" v5="move,1" v6="suffer,1" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,1" v12="bullet_auger,0" v13="enemy_bullet,1"/>
)";

// Adds what purchases touch beyond the plain battle world: the upgrade rows, the drop templates
// for coins, and a root and pool for defences. It is set up anew for each test, so levels and gold
// never carry over.
class PropertyTest : public BattleTest {
protected:
    PropertyTest() {
        configure("");
        content::build_drop_templates(*world.find("other_item"));
        game->m_fort_root = &world.create_object("fort_root");
        game->m_CreageFort = &world.create_object("CreageFort").add_component<CreageFort>();
    }

    // The battle configuration with the upgrade rows, then the extra rows, which replace rows
    // of the same id or section.
    void configure(const std::string& extra) {
        // Each call starts from the base text again, so extra rows do not pile up: a second call
        // drops the extra rows of the first. The upgrade rows go in ahead of the closing tag and
        // the extra ones after them, which lets a later row replace an earlier one. The base text
        // must contain the closing tag, or replace throws std::out_of_range.
        std::string text = kBattleConfig;
        text.replace(text.find("</configs>"), std::string("</configs>\n").size(),
                     kUpgradeRows + extra + "</configs>\n");
        // The text has to be in place before load_xml, which takes the rows from it.
        game->m_config->m_xml_data = text;
        game->m_config->load_xml();
    }

    // True when the level was granted, false when it was refused with a prompt. A missing step in
    // the configuration throws instead.
    bool buy(player_property type) { return game->AddPlayerProperty(type); }

    // A fort of type 1 newly taken from its pool and set up.
    FortBase& place_fort() {
        // The hit points are set by InitFortDate, so a defence shows the upgrades bought up to
        // this call. Placing one before and one after a purchase therefore gives two different
        // values.
        engine::SceneObject* object = game->m_CreageFort->Getfort(1);
        object->set_active(true);
        auto& fort = *object->get_component<FortBase>();
        fort.InitFortDate(1);
        return fort;
    }

    // Looks through all lines since the last clear, so a prompt left from an earlier purchase
    // would also count. The match is on part of a line: asking for 200 would also find "prompt
    // 2006", so compare only ids of the same length.
    bool prompted(int id) const {
        const std::string text = "prompt " + std::to_string(id);
        for (const std::string& line : log.lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::LogCapture log;
};

// 100 x 1.15f = 114.99999..., the float 115; 115 x 1.15f = 132.25 - a little, raised to 133.
TEST_F(PropertyTest, EachLevelCostsMoreUntilTheLimitWhichRefusesAndChargesNothing) {
    // Two levels cost 100 and 115, which takes the gold from 1000 to 900 and then to 785. The
    // price is asked for before each purchase because it depends on the level already reached.
    unit_ex& player = make_player();
    game->set_gold(1000);
    EXPECT_EQ(player.PropertyConsumptionGold(player_property::MaxHp), 100);
    ASSERT_TRUE(buy(player_property::MaxHp));
    EXPECT_EQ(game->get_gold(), 900);
    EXPECT_EQ(player.PropertyConsumptionGold(player_property::MaxHp), 115);
    ASSERT_TRUE(buy(player_property::MaxHp));
    EXPECT_EQ(game->get_gold(), 785);
    EXPECT_EQ(game->GetPlayerProperty(player_property::MaxHp), 2);
    EXPECT_EQ(player.PropertyConsumptionGold(player_property::MaxHp), 133);

    // The 785 gold left would cover the next price of 133, so the refusal below can come only from
    // the limit of 2 levels.
    log.clear();
    EXPECT_FALSE(buy(player_property::MaxHp));
    EXPECT_TRUE(prompted(sys::kPromptUpgradeAtMax));
    EXPECT_EQ(game->get_gold(), 785);
    EXPECT_EQ(game->GetPlayerProperty(player_property::MaxHp), 2);
}

// With a maximum of 0 the first purchase still succeeds and costs 100; the limit applies from the
// second one on. That one is refused although 900 gold remain, and the gold stays at 900.
TEST_F(PropertyTest, AFirstLevelIsGrantedWhateverTheMaximum) {
    unit_ex& player = make_player();
    game->set_gold(1000);
    EXPECT_EQ(player.PropertyMaxLevel(player_property::MaxRange), 0);
    EXPECT_TRUE(buy(player_property::MaxRange));
    log.clear();
    EXPECT_FALSE(buy(player_property::MaxRange));
    EXPECT_TRUE(prompted(sys::kPromptUpgradeAtMax));
    EXPECT_EQ(game->get_gold(), 900);
}

// One way for a speed purchase to fail, made of replacement rows and the gold in hand.
struct Refusal {
    const char* name;
    // Configuration rows replacing those of the fixture.
    const char* rows;
    // Gold held before the purchase, and expected unchanged after it.
    int gold;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Failures then show the name of the case in place of its raw bytes.
void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

// A price of 0, an entry that is missing or whose price does not read: each is refused with
// prompt 2006 like too little gold, and nothing changes.
const Refusal kRefusals[] = {
    {"too_little_gold", "", 49},
    {"price_zero", R"(<config type="property_data" v0="property_index,2" v1="property_gold,0"
        v2="property_max,5"/>)",
     1000},
    {"price_malformed", R"(<config type="property_data" v0="property_index,2" v1="property_gold,5O"
        v2="property_max,5"/>)",
     1000},
    {"price_negative", R"(<config type="property_data" v0="property_index,2" v1="property_gold,-50"
        v2="property_max,5"/>)",
     1000},
    {"max_missing", R"(<config type="property_data" v0="property_index,2" v1="property_gold,50"/>)",
     1000},
};

// Inherits the whole upgrade fixture, so a case states only the row it replaces. A replacement
// stands for the entire row: in max_missing the maximum of 5 from the fixture does not show
// through.
class PropertyRefusalTest : public PropertyTest, public ::testing::WithParamInterface<Refusal> {};

// The first case has 49 gold against a price of 50, one too little. The others hold 1000, so there
// the row itself must cause the refusal; the malformed price ends in the letter O, not a zero.
// Speed staying at 4 shows that no step was applied either.
TEST_P(PropertyRefusalTest, IsPromptedAsNotEnoughGoldAndChangesNothing) {
    configure(GetParam().rows);
    unit_ex& player = make_player();
    game->set_gold(GetParam().gold);
    log.clear();
    EXPECT_FALSE(buy(player_property::MaxSpeed));
    EXPECT_TRUE(prompted(sys::kPromptNotEnoughGold));
    EXPECT_EQ(game->get_gold(), GetParam().gold);
    EXPECT_EQ(game->GetPlayerProperty(player_property::MaxSpeed), 0);
    EXPECT_FLOAT_EQ(player._speed, 4.0f);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Three rows are bad in different ways: 9 is no known upgrade, 4 has a maximum that is not a
// number, and 7 lacks its icon. One bad row must not cost the page its good ones.
TEST_F(PropertyTest, AMalformedEntryIsLoggedAndLeftOutOfThePage) {
    configure(R"(<config type="property_data" v0="property_index,9" v1="property_gold,10"
                    v2="property_max,1" v3="property_icon,x" v4="property_name,1"/>
                 <config type="property_data" v0="property_index,4" v1="property_gold,100"
                    v2="property_max,five" v3="property_icon,reload" v4="property_name,1404"/>
                 <config type="property_data" v0="property_index,7" v1="property_gold,100"
                    v2="property_max,5" v4="property_name,1407"/>)");
    log.clear();
    std::vector<int> ids;
    for (const property_row& row : property_rows(*game->m_config)) {
        ids.push_back(row.id);
    }
    // Upgrade 3 stays on the page: its maximum of 0 is a valid number, unlike "five".
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6}));
    // Stops the test here if the count differs, since the lines below index the log. The messages
    // come in the order 4, 7, 9, although the rows were given as 9, 4, 7.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("property_data 4 has property_max \"five\""), std::string::npos);
    EXPECT_NE(log.lines()[1].find("property_data 7 has no property_icon"), std::string::npos);
    EXPECT_NE(log.lines()[2].find("property_data 9 names no upgrade"), std::string::npos);
}

// 200 hit points; a level adds 50 to the current hit points at once, never to the maximum.
TEST_F(PropertyTest, HitPointsAreAddedToTheCurrentOnesOnceAndTheMaximumStays) {
    // From 180 the level gives 180 + 50 = 230, which is not cut back to the maximum of 200.
    unit_ex& player = make_player();
    game->set_gold(1000);
    player.m_cur_hp = 180;
    ASSERT_TRUE(buy(player_property::MaxHp));
    EXPECT_EQ(player.m_cur_hp, 230);
    EXPECT_EQ(player.get_max_hp(), 200);
    // Hit points below zero count as 0 before the step is added: the result is 0 + 50 = 50, not
    // -20 + 50 = 30.
    player.m_cur_hp = -20;
    ASSERT_TRUE(buy(player_property::MaxHp));
    EXPECT_EQ(player.m_cur_hp, 50);
}

// Levels bought at full health lift the hit points beyond the maximum; the medical kit then
// heals nothing, and takes nothing either.
TEST_F(PropertyTest, TheMedicalKitKeepsTheHitPointsAnUpgradeLiftedBeyondTheMaximum) {
    unit_ex& player = make_player();
    game->set_gold(1000);
    // Two levels on a full 200 give 300. A kit that simply capped at the maximum would bring this
    // down to 200, which the last check rules out.
    player.m_cur_hp = player.get_max_hp();
    ASSERT_TRUE(buy(player_property::MaxHp));
    ASSERT_TRUE(buy(player_property::MaxHp));
    ASSERT_EQ(player.m_cur_hp, 300);
    ASSERT_EQ(player.get_max_hp(), 200);
    player.UserActiveProps("AddHp");
    step(2);
    EXPECT_EQ(player.m_cur_hp, 300);
}

// Speed 4 with 10 % a level; range 10 with 2.5 a level (the maximum 0 allows one).
TEST_F(PropertyTest, SpeedAndRangeGrowWithTheirLevels) {
    // Levels add up on the base and do not compound: 4 x 1.1 = 4.4, then 4 x 1.2 = 4.8, where
    // compounding would give 4.84. Range grows by a fixed amount instead of a percentage: 10 + 2.5
    // = 12.5.
    unit_ex& player = make_player();
    game->set_gold(1000);
    ASSERT_TRUE(buy(player_property::MaxSpeed));
    EXPECT_FLOAT_EQ(player._speed, 4.4f);
    ASSERT_TRUE(buy(player_property::MaxSpeed));
    EXPECT_FLOAT_EQ(player._speed, 4.8f);
    ASSERT_TRUE(buy(player_property::MaxRange));
    EXPECT_FLOAT_EQ(player.m_fire_range, 12.5f);
}

// Two levels of 20 % save 40 % of a 2 s reload.
TEST_F(PropertyTest, MoreReloadSpeedShortensTheReload) {
    unit_ex& player = make_player();
    gun_base* gun = player.get_select_gun();
    ASSERT_NE(gun, nullptr);
    // Fixes the base time so that the result does not depend on which gun is in hand.
    gun->static_reload_time = 2.0f;
    gun->reload();
    EXPECT_FLOAT_EQ(gun->m_reload_continued, 2.0f);
    game->set_gold(1000);
    ASSERT_TRUE(buy(player_property::MiniTimeOut));
    ASSERT_TRUE(buy(player_property::MiniTimeOut));
    EXPECT_FLOAT_EQ(player.get_time_out(), 0.4f);
    // The saving is measured on a reload begun after the purchases: 2 x (1 - 0.4) = 1.2 seconds.
    // Two savings of 20 % applied in turn would give 1.28.
    gun->reload();
    EXPECT_FLOAT_EQ(gun->m_reload_continued, 1.2f);
}

// 25 %: a drop of 10 gold pays ceiling(12.5) = 13, as two coins of 5 and one of 3.
TEST_F(PropertyTest, TheGoldBonusScalesALoot) {
    make_player();
    game->set_gold(1000);
    ASSERT_TRUE(buy(player_property::MaxGold));
    engine::SceneObject& spot = world.create_object("spot");
    game->InitGoldNum(spot.transform(), 10, 0);
    int gold = 0;
    ObjectPool* coins = game->m_other_item->GetItemObjectPool("coin");
    ASSERT_NE(coins, nullptr);
    for (engine::Transform* child : coins->object().transform().children()) {
        // Counts only coins in play. The sum is compared, not the split into coins, so another way
        // of dividing 13 would still pass.
        if (child->object().active_self()) {
            gold += child->object().get_component<coin>()->m_gold;
        }
    }
    EXPECT_EQ(gold, 13);
}

// 10 % of the base 100 a level, for defences placed after the purchase and read anew.
TEST_F(PropertyTest, MoreDefenceHitPointsOnANewlyPlacedDefence) {
    // Two levels add 2 x 10 % of 100, hence 120. The first defence is placed before any purchase
    // to establish the base value.
    make_player();
    EXPECT_EQ(place_fort().fort_hp, 100);
    game->set_gold(1000);
    ASSERT_TRUE(buy(player_property::MaxFortHP));
    ASSERT_TRUE(buy(player_property::MaxFortHP));
    EXPECT_EQ(place_fort().fort_hp, 120);
}

// A coin 4 units away lies outside the pick-up range of 3 and inside 3 + 1.5.
TEST_F(PropertyTest, ABiggerPickUpRangeCollectsACoinFromFartherAway) {
    make_player(Vec3(0.0f, 0.5f, 0.0f));
    // Position and worth are set before the coin is activated, so its first active frame already
    // finds both. The coin lies at the character's height, which makes the distance exactly the x
    // offset.
    const auto drop_at = [&](float x) {
        engine::SceneObject* item = game->GetOhterItem("coin");
        item->transform().set_position(Vec3(x, 0.5f, 0.0f));
        sys::InitPickup(*item, 5, false);
        item->set_active(true);
        return item;
    };
    game->set_gold(100);
    engine::SceneObject* near_miss = drop_at(4.0f);
    step_by(0.1f, 5);
    EXPECT_TRUE(near_miss->active_self());
    EXPECT_EQ(game->get_gold(), 100);

    // Costs all of the 100 gold, so the final 5 is the worth of a single coin. The first coin,
    // also dropped 4 units away, adds nothing to it.
    ASSERT_TRUE(buy(player_property::ReceiveRange));
    engine::SceneObject* caught = drop_at(-4.0f);
    step_by(0.1f, 5);
    EXPECT_FALSE(caught->active_self());
    EXPECT_EQ(game->get_gold(), 5);
}

// The first levels of all seven upgrades cost 50 + 6 x 100 = 650, well within the gold given.
TEST_F(PropertyTest, ANewLevelStartsWithNoUpgrades) {
    unit_ex& player = make_player();
    game->set_gold(10000);
    for (int type = 1; type <= 7; ++type) {
        ASSERT_TRUE(buy(static_cast<player_property>(type))) << type;
    }
    // Must clear the levels and also the values derived from them; the checks below cover both.
    // The pick-up range returns to 0 because the field holds only the added part, while the gold
    // bonus returns to 1 because it is a factor.
    player.init();
    for (int type = 1; type <= 7; ++type) {
        EXPECT_EQ(game->GetPlayerProperty(type), 0) << type;
    }
    EXPECT_EQ(player.PropertyConsumptionGold(player_property::MaxHp), 100);
    EXPECT_FLOAT_EQ(player._speed, 4.0f);
    EXPECT_FLOAT_EQ(player.m_fire_range, 10.0f);
    EXPECT_FLOAT_EQ(player.m_receive_range, 0.0f);
    EXPECT_FLOAT_EQ(player.get_time_out(), 0.0f);
    EXPECT_FLOAT_EQ(player.get_addition_gold(), 1.0f);
    EXPECT_EQ(player.m_cur_hp, 200);
    EXPECT_EQ(place_fort().fort_hp, 100);
}

// The short row replaces the whole property_addition row, so every step but the one for hit points
// is gone. Unlike a refusal this ends in an exception, and gold, level and range must all be as
// before: the step has to be read before anything is changed.
TEST_F(PropertyTest, AMissingStepAbortsThePurchaseBeforeTheGoldIsPaid) {
    configure(R"(<config type="property_addition" v0="addition_hp,50"/>)");
    unit_ex& player = make_player();
    game->set_gold(1000);
    EXPECT_THROW(buy(player_property::MaxRange), std::invalid_argument);
    EXPECT_EQ(game->get_gold(), 1000);
    EXPECT_EQ(game->GetPlayerProperty(player_property::MaxRange), 0);
    EXPECT_FLOAT_EQ(player.m_fire_range, 10.0f);
}

// On a zombie the level operations set the spawn bonuses and leave the character's alone.
TEST_F(PropertyTest, OnAZombieTheLevelOperationsSetItsSpawnBonuses) {
    // The zombie is never stepped, so the fields read below hold just what the calls left in them.
    engine::SceneObject& object = world.instantiate(*world.templates().get("unit/zombie_walker"));
    auto& unit = *object.get_component<unit_base>();
    unit.lv_hp(30);
    unit.lv_speed(20);
    unit.lv_damage(5);
    // These five take no amount and must change nothing on a zombie, which is why their fields are
    // expected to stay 0.
    unit.lv_range();
    unit.lv_time_out();
    unit.lv_addition_gold();
    unit.lv_fort_HP();
    unit.lv_receive_range();
    EXPECT_EQ(unit.m_addition_hp, 30);
    EXPECT_FLOAT_EQ(unit.m_lv_speed, 20.0f);
    EXPECT_EQ(unit.m_addition_damage, 5);
    EXPECT_FLOAT_EQ(unit.m_addition_range, 0.0f);
    EXPECT_FLOAT_EQ(unit.m_addition_time_out, 0.0f);
    EXPECT_FLOAT_EQ(unit.m_addition_gold, 0.0f);
    EXPECT_FLOAT_EQ(unit.m_addition_fort_HP, 0.0f);
    EXPECT_FLOAT_EQ(unit.m_receive_range, 0.0f);
}

}  // namespace
}  // namespace bulwark::testing
