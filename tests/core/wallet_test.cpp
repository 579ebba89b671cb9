/*
 * Checks the money side of the game state: gold and diamonds, permanent unlocks, purchases for one
 * level, prop slots, upgrade prices and scattered loot. WalletTest gives the world a preference
 * store kept in a temporary file and a small price table, then builds sys on them. Tests set its
 * fields directly, call a method and compare the result, the fields, the posted messages and the
 * file. The file is read through fresh_view, which shows what was really written and not what is
 * just held in memory. Posts are counted with delivered, which itself advances a frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/object_pool.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/sys_fixture.h"
#include "tests/support/temp_dir.h"

namespace bulwark {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Gun 9 and fort 9 have no prices; prop 7's operation is one the character lacks and prop 8
// has no entry in "active_props"; upgrade 3 has no "property_max", upgrade 4 no base price.
const char* const kConfig = R"(<configs>
    <config type="weapoom_data" v0="weapon_index,1" v1="unlock,0" v2="gold,0"/>
    <config type="weapoom_data" v0="weapon_index,2" v1="unlock,30" v2="gold,300"/>
    <config type="weapoom_data" v0="weapon_index,6" v1="unlock,0" v2="gold,50"/>
    <config type="weapoom_data" v0="weapon_index,7" v1="unlock,0" v2="gold,50"/>
    <config type="weapoom_data" v0="weapon_index,8" v1="unlock,0" v2="gold,50"/>
    <config type="weapoom_data" v0="weapon_index,9" v1="name,9"/>
    <config type="fort_data" v0="fort_index,4" v1="gold,70" v2="unlock,20"/>
    <config type="fort_data" v0="fort_index,9" v1="name,9"/>
    <config type="surviving_data" v0="index,2" v1="gold,200" v2="unlock,40"/>
    <config type="active_props" v0="id,6" v1="founction,grenade"/>
    <config type="active_props" v0="id,7" v1="founction,fling"/>
    <config type="property_data" v0="property_index,1" v1="property_gold,100" v2="property_max,2"/>
    <config type="property_data" v0="property_index,2" v1="property_gold,0" v2="property_max,5"/>
    <config type="property_data" v0="property_index,3" v1="property_gold,100"/>
    <config type="property_data" v0="property_index,4" v1="property_max,5"/>
</configs>)";

// The character's side of a prop: counts the uses of its one operation.
class PropUser : public engine::Component {
    BULWARK_COMPONENT(PropUser)
    BULWARK_METHODS()

public:
    int grenades = 0;
    void grenade() { ++grenades; }
};

// Adds the name "grenade" to the names of the base class. It must match the "founction" text of
// prop 6 in kConfig, because a prop finds its operation on the character by that name.
const engine::MethodTable& PropUser::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("grenade", &PropUser::grenade);
    return table;
}

// The game state on a store kept in a file, so that what it wrote can be read back through
// a second, fresh view of the same file, as the next run would.
class WalletTest : public testing::SysTest {
protected:
    // The price table and the store are put in place here, before SetUp builds sys, which reads
    // saved values as soon as it is created. The world gets a plain pointer; the fixture remains
    // the owner.
    WalletTest() : m_store(engine::PrefStore::open(store_file())) {
        assets_dir.write("config/config.xml", kConfig);
        world.provide<engine::PrefStore>(m_store.get());
    }

    void SetUp() override {
        game = &make_state();
        // The "dia" template has to be there before the step below, in which the templates are
        // gathered, so that diamonds can be dropped from a pool.
        engine::SceneObject& dia_template = game->m_other_item->object().create_child("dia");
        dia_template.set_active(false);
        // The first frame gathers the pool templates and registers the recorder.
        step();
    }

    std::filesystem::path store_file() const { return m_save.path() / engine::kPrefsFileName; }
    // Opens the file anew at every call, so a value that sys has changed but not yet saved does
    // not show up.
    std::unique_ptr<engine::PrefStore> fresh_view() const {
        return engine::PrefStore::open(store_file());
    }
    // Posts of the type delivered by the next frame.
    std::size_t delivered(const std::string& type) {
        // Compares the count before and after one frame, so posts delivered earlier do not matter.
        // A post still waiting from an earlier operation would be counted too, and tests step
        // first where that could happen.
        const std::size_t before = received(type).size();
        step();
        return received(type).size() - before;
    }
    // Active drops taken from the named pool.
    int active_drops(const std::string& pool) const {
        ObjectPool* drops = game->m_other_item->GetItemObjectPool(pool);
        // A pool that does not exist counts as having no drops, which lets cases expect 0 without
        // creating one.
        if (!drops) {
            return 0;
        }
        int count = 0;
        for (engine::Transform* child : drops->object().transform().children()) {
            // Children that are switched off are not lying in the scene as loot, so they are left
            // out.
            count += child->object().active_self() ? 1 : 0;
        }
        return count;
    }

    sys* game = nullptr;

private:
    // Must stay declared before m_store: members are built in this order, and the constructor
    // opens the store on a path inside this directory. Destruction runs the other way round, so
    // the store goes before its directory.
    testing::TempDir m_save;
    std::unique_ptr<engine::PrefStore> m_store;
};

// ---- gold and diamonds -------------------------------------------------------------------------

struct CostCase {
    // The balance before, the price, whether the payment succeeds, and the balance after, which
    // equals held when it is refused.
    int held;
    int cost;
    bool paid;
    int left;
};

void PrintTo(const CostCase& c, std::ostream* out) {
    *out << "holding " << c.held << ", paying " << c.cost;
}

class WalletCostTest : public WalletTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(WalletCostTest, GoldIsPaidOnlyWhenEnoughIsHeldAndThenStoredAndPosted) {
    const CostCase c = GetParam();
    game->set_gold(c.held);
    // Spending must not lower what was earned in the level, so this 7 has to survive both
    // outcomes.
    game->m_level_gold = 7;
    EXPECT_EQ(game->cost_gold(c.cost), c.paid);
    EXPECT_EQ(game->get_gold(), c.left);
    EXPECT_EQ(game->m_level_gold, 7);
    EXPECT_EQ(delivered("add_gold"), c.paid ? 1u : 0u);
    // Neither set_gold nor a refused payment writes the key, so its presence alone tells whether
    // the payment was stored.
    EXPECT_EQ(fresh_view()->has_key("gold"), c.paid);
    if (c.paid) {
        // The fallback -1 keeps a missing key from passing as a balance of 0, which is a real
        // result in two of the cases.
        EXPECT_EQ(fresh_view()->get_int("gold", -1), c.left);
    }
}

TEST_P(WalletCostTest, DiamondsArePaidOnlyWhenEnoughAreHeldAndThenStoredAndPosted) {
    const CostCase c = GetParam();
    // Set through the field, so nothing is stored or posted before the payment itself.
    game->m_dia = c.held;
    EXPECT_EQ(game->cost_dia(c.cost), c.paid);
    EXPECT_EQ(game->get_dia(), c.left);
    EXPECT_EQ(delivered("add_dia"), c.paid ? 1u : 0u);
    EXPECT_EQ(fresh_view()->has_key("dia"), c.paid);
    if (c.paid) {
        EXPECT_EQ(fresh_view()->get_int("dia", -1), c.left);
    }
}

// The pair 40 and 39 against a price of 40 marks the boundary: an exact amount is enough, one less
// is not. A price of 0 with an empty wallet counts as paid, and is stored and posted like any
// other payment.
INSTANTIATE_TEST_SUITE_P(Amounts, WalletCostTest,
                         ::testing::Values(CostCase{40, 40, true, 0}, CostCase{39, 40, false, 39},
                                           CostCase{100, 30, true, 70}, CostCase{0, 0, true, 0}));

TEST_F(WalletTest, SetGoldStoresAndPostsNothingWhileAddGoldCountsPostsAndStores) {
    game->set_gold(250);
    EXPECT_EQ(delivered("add_gold"), 0u);
    EXPECT_FALSE(fresh_view()->has_key("gold"));
    game->m_level_gold = 10;
    game->add_gold(15);
    // 250 + 15 = 265 in the wallet and 10 + 15 = 25 for the level: earning raises both counters,
    // whereas set_gold above touched neither the file nor the message bus.
    EXPECT_EQ(game->get_gold(), 265);
    EXPECT_EQ(game->m_level_gold, 25);
    EXPECT_EQ(fresh_view()->get_int("gold"), 265);
    EXPECT_EQ(delivered("add_gold"), 1u);
}

TEST_F(WalletTest, DiamondsAreCountedForTheLevelAndOnDiskBeforeAddDiaReturns) {
    game->m_dia = 5;
    game->m_level_dia = 1;
    game->add_dia(7);
    // Read before any frame is stepped, so the 5 + 7 = 12 must have reached the file inside
    // add_dia and not in some later save.
    EXPECT_EQ(fresh_view()->get_int("dia"), 12);
    EXPECT_EQ(game->get_dia(), 12);
    EXPECT_EQ(game->m_level_dia, 8);
    EXPECT_EQ(delivered("add_dia"), 1u);
}

struct SaturationCase {
    int held;
    int added;
    int expected;
};

void PrintTo(const SaturationCase& c, std::ostream* out) {
    *out << c.held << " + " << c.added;
}

class WalletSaturationTest : public WalletTest,
                             public ::testing::WithParamInterface<SaturationCase> {};

// The four counters start from the same value and get the same amount, so one expected number
// covers them. They are clamped separately: a counter at its bound stays there and does not wrap
// to the other sign.
TEST_P(WalletSaturationTest, SumsStopAtTheBoundsOfA32BitInt) {
    const SaturationCase c = GetParam();
    game->m_gold = c.held;
    game->m_level_gold = c.held;
    game->m_dia = c.held;
    game->m_level_dia = c.held;
    game->add_gold(c.added);
    game->add_dia(c.added);
    EXPECT_EQ(game->m_gold, c.expected);
    EXPECT_EQ(game->m_level_gold, c.expected);
    EXPECT_EQ(game->m_dia, c.expected);
    EXPECT_EQ(game->m_level_dia, c.expected);
    EXPECT_EQ(fresh_view()->get_int("dia"), c.expected);
}

// The third case lands exactly on the bound without being cut. The last one shows that a negative
// balance is kept as it is: -10 + 5 gives -5, not 0.
INSTANTIATE_TEST_SUITE_P(Bounds, WalletSaturationTest,
                         ::testing::Values(SaturationCase{kIntMax - 1, 5, kIntMax},
                                           SaturationCase{kIntMax, kIntMax, kIntMax},
                                           SaturationCase{kIntMax - 5, 5, kIntMax},
                                           SaturationCase{kIntMin + 1, -5, kIntMin},
                                           SaturationCase{-10, 5, -5}));

// A negative cost is not guarded against: it pays the player, and saturates too.
TEST_F(WalletTest, PayingANegativeAmountSaturatesInsteadOfWrapping) {
    game->m_gold = 10;
    // Taking away -2147483648 means adding 2147483648, a number that does not fit an int itself.
    // 10 plus that is 2147483658, which is cut to 2147483647.
    EXPECT_TRUE(game->cost_gold(kIntMin));
    EXPECT_EQ(game->m_gold, kIntMax);
}

TEST_F(WalletTest, TheHighestLevelWonOnlyRisesAndIsStoredAtOnce) {
    game->m_level_num = 5;
    // A lower level and an equal one both leave the record alone: no key is written and nothing is
    // posted. Only 6, above the held 5, does both.
    game->add_level(3);
    game->add_level(5);
    EXPECT_EQ(game->get_level(), 5);
    EXPECT_FALSE(fresh_view()->has_key("m_level_num"));
    EXPECT_EQ(delivered("add_level_num"), 0u);
    game->add_level(6);
    EXPECT_EQ(game->get_level(), 6);
    EXPECT_EQ(fresh_view()->get_int("m_level_num"), 6);
    EXPECT_EQ(delivered("add_level_num"), 1u);
}

TEST_F(WalletTest, TheLevelBeingPlayedIsKeptButNotStored) {
    game->set_now_level(4);
    EXPECT_EQ(game->get_now_level(), 4);
    EXPECT_FALSE(fresh_view()->has_key("m_now_level_num"));
}

// ---- permanent unlocks -------------------------------------------------------------------------

struct UnlockCase {
    const char* kind;
    // Unlocking and asking go through plain functions, defined below, so that one test body can
    // serve guns, forts and survivors although sys has separate methods for them.
    bool (*unlock)(sys&, int);
    bool (*is_unlocked)(const sys&, int);
    int id;
    // Has to equal the "unlock" value that kConfig gives for this id.
    int cost;
    // The preference that records the unlock: a prefix for the kind followed by the id. The
    // spelling must be exactly the one sys uses, since saved unlocks are found by it.
    const char* key;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << c.kind;
}

class WalletUnlockTest : public WalletTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(WalletUnlockTest, OneDiamondShortStoresNoKeyAndTakesNothing) {
    const UnlockCase c = GetParam();
    // One diamond short of the price, the closest amount that must still be refused.
    game->m_dia = c.cost - 1;
    EXPECT_FALSE(c.unlock(*game, c.id));
    EXPECT_EQ(game->get_dia(), c.cost - 1);
    EXPECT_FALSE(c.is_unlocked(*game, c.id));
    EXPECT_FALSE(fresh_view()->has_key(c.key));
    EXPECT_EQ(delivered("add_dia"), 0u);
}

TEST_P(WalletUnlockTest, EnoughDiamondsStoreTheKeyAndPayTheUnlockPrice) {
    const UnlockCase c = GetParam();
    game->m_dia = c.cost;
    EXPECT_TRUE(c.unlock(*game, c.id));
    EXPECT_EQ(game->get_dia(), 0);
    EXPECT_TRUE(c.is_unlocked(*game, c.id));
    // One view is opened after the unlock and used for both reads, so the key and the reduced
    // balance are seen in the same state of the file.
    const std::unique_ptr<engine::PrefStore> view = fresh_view();
    EXPECT_EQ(view->get_int(c.key), 1);
    EXPECT_EQ(view->get_int("dia", -1), 0);
    EXPECT_EQ(delivered("add_dia"), 1u);
}

TEST_P(WalletUnlockTest, UnlockingAnItemAlreadyUnlockedChargesNothing) {
    const UnlockCase c = GetParam();
    game->m_dia = 3 * c.cost;
    ASSERT_TRUE(c.unlock(*game, c.id));
    // Delivers the "add_dia" of the first unlock, so that the count at the end covers the second
    // call alone. That call still returns true, and of three prices held exactly one is gone.
    step();
    EXPECT_TRUE(c.unlock(*game, c.id));
    EXPECT_EQ(game->get_dia(), 2 * c.cost);
    EXPECT_EQ(fresh_view()->get_int("dia"), 2 * c.cost);
    EXPECT_EQ(delivered("add_dia"), 0u);
}

bool unlock_gun(sys& game, int id) {
    return game.UnlockGun(id);
}
bool unlock_fort(sys& game, int id) {
    return game.UnlockFort(id);
}
bool unlock_surviving(sys& game, int id) {
    return game.UnlockSurviving(id);
}
bool is_gun(const sys& game, int id) {
    return game.IsUnlockGun(id);
}
bool is_fort(const sys& game, int id) {
    return game.IsUnlockFort(id);
}
bool is_surviving(const sys& game, int id) {
    return game.IsUnlockSurviving(id);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WalletUnlockTest,
    ::testing::Values(UnlockCase{"gun", &unlock_gun, &is_gun, 2, 30, "GUN2"},
                      UnlockCase{"fort", &unlock_fort, &is_fort, 4, 20, "FORT4"},
                      UnlockCase{"survivor", &unlock_surviving, &is_surviving, 2, 40, "SURVIING2"}),
    [](const auto& case_info) { return std::string(case_info.param.kind); });

TEST_F(WalletTest, AnUnlockKeyCountsWhateverItsValue) {
    // Written from outside the game with the value 0: the mere presence of the key unlocks the
    // fort. Prefix and id both belong to the key, so fort 5 and gun 4 stay locked.
    fresh_view()->set_int("FORT4", 0);
    EXPECT_TRUE(game->IsUnlockFort(4));
    EXPECT_FALSE(game->IsUnlockFort(5));
    EXPECT_FALSE(game->IsUnlockGun(4));
    game->UnlockItem("skin3");
    EXPECT_TRUE(game->IsUnlockItem("skin3"));
    EXPECT_EQ(fresh_view()->get_int("skin3"), 1);
}

TEST_F(WalletTest, AMissingPriceAbortsBeforeAnythingChanges) {
    // There is plenty of money, so the exceptions come from the missing prices and not from a
    // shortage. The price has to be read before a payment, a list entry or a key is made;
    // otherwise the checks below would find a half-finished purchase.
    game->m_dia = 100;
    game->m_gold = 1000;
    EXPECT_THROW(game->UnlockGun(9), std::invalid_argument);
    EXPECT_THROW(game->UnlockFort(9), std::invalid_argument);
    EXPECT_THROW(game->PuyGun(9), std::invalid_argument);
    EXPECT_THROW(game->PuyFort(9), std::invalid_argument);
    EXPECT_THROW(game->PuyActiveProps(9), std::invalid_argument);
    EXPECT_EQ(game->m_dia, 100);
    EXPECT_EQ(game->m_gold, 1000);
    EXPECT_TRUE(game->m_Paid_gun.empty());
    EXPECT_TRUE(game->m_activeProps.empty());
    EXPECT_FALSE(fresh_view()->has_key("GUN9"));
    EXPECT_FALSE(fresh_view()->has_key("FORT9"));
}

// ---- purchases for the level -------------------------------------------------------------------

TEST_F(WalletTest, GunsBoughtForTheLevelAreListedInBuyingOrderWithDuplicates) {
    // Two guns at 300 leave 650 - 600 = 50, too little for a third. A gun that is already owned is
    // charged again and listed again.
    game->m_gold = 650;
    EXPECT_TRUE(game->PuyGun(2));
    EXPECT_TRUE(game->PuyGun(2));
    EXPECT_FALSE(game->PuyGun(2));
    EXPECT_EQ(game->m_gold, 50);
    EXPECT_EQ(game->m_Paid_gun, (std::vector<int>{2, 2}));
    EXPECT_TRUE(game->GetmPaidGun(2));
    EXPECT_FALSE(game->GetmPaidGun(3));
    EXPECT_EQ(game->m_level_gold, 0);
}

TEST_F(WalletTest, FortsAndSurvivorsArePaidAndNothingElse) {
    // The fort costs 70, which leaves 199, one short of the survivor's 200. The refused purchase
    // takes nothing; with exactly 200 it goes through.
    game->m_gold = 269;
    EXPECT_TRUE(game->PuyFort(4));
    EXPECT_EQ(game->m_gold, 199);
    EXPECT_FALSE(game->PuySurviving(2));
    EXPECT_EQ(game->m_gold, 199);
    game->m_gold = 200;
    EXPECT_TRUE(game->PuySurviving(2));
    EXPECT_EQ(game->m_gold, 0);
    EXPECT_TRUE(game->m_Paid_gun.empty());
    EXPECT_EQ(fresh_view()->get_int("gold", -1), 0);
}

TEST_F(WalletTest, TheCharacterTakesGunOneAlwaysAndAnotherOnlyOnceBoughtThisLevel) {
    EXPECT_TRUE(game->SetmAlreadyGun(1));
    EXPECT_TRUE(game->GetmAlreadyGun(1));
    // A refused gun leaves the current choice in place, so gun 1 is still the one carried.
    EXPECT_FALSE(game->SetmAlreadyGun(2));
    EXPECT_EQ(game->m_already_gun, 1);
    game->m_gold = 300;
    ASSERT_TRUE(game->PuyGun(2));
    EXPECT_TRUE(game->SetmAlreadyGun(2));
    EXPECT_TRUE(game->GetmAlreadyGun(2));
    EXPECT_FALSE(game->GetmAlreadyGun(1));
    // A restart empties the list of bought guns. Gun 2 is refused again afterwards, while gun 1
    // needs no purchase.
    post("restart_game");
    step();
    EXPECT_FALSE(game->SetmAlreadyGun(2));
    EXPECT_TRUE(game->SetmAlreadyGun(1));
}

// ---- consumable props --------------------------------------------------------------------------

class WalletPropTest : public WalletTest {
protected:
    void SetUp() override {
        // The base part comes first because it creates game, which the lines below use.
        WalletTest::SetUp();
        engine::SceneObject& player = world.create_object("player");
        user = &player.add_component<PropUser>();
        game->m_player = &player;
    }

    PropUser* user = nullptr;
};

TEST_F(WalletPropTest, ThreeSlotsFillInOrderAndAFourthPurchaseTakesNoGold) {
    game->m_gold = 200;
    EXPECT_TRUE(game->PuyActiveProps(6));
    EXPECT_TRUE(game->PuyActiveProps(7));
    EXPECT_TRUE(game->PuyActiveProps(6));
    // Slots are numbered from 1 and hold prop ids; the same prop may fill several slots.
    EXPECT_EQ(game->m_activeProps, (std::map<int, int>{{1, 6}, {2, 7}, {3, 6}}));
    EXPECT_EQ(game->m_gold, 50);
    // The 50 gold left would pay for another prop, so it is the lack of a free slot that refuses
    // this one, and it must do so before any gold is taken.
    EXPECT_FALSE(game->PuyActiveProps(6));
    EXPECT_EQ(game->m_gold, 50);
    EXPECT_EQ(game->m_activeProps.size(), 3u);
    EXPECT_EQ(game->ActivePropsNum(6), 2);
    EXPECT_EQ(game->ActivePropsNum(7), 1);
    EXPECT_EQ(game->ActivePropsNum(8), 0);
}

TEST_F(WalletPropTest, APurchaseWithoutEnoughGoldIsRefused) {
    game->m_gold = 49;
    EXPECT_FALSE(game->PuyActiveProps(6));
    EXPECT_TRUE(game->m_activeProps.empty());
    EXPECT_EQ(game->m_gold, 49);
    EXPECT_EQ(delivered("add_gold"), 0u);
}

TEST_F(WalletPropTest, AUsedPropRunsItsOperationOnTheCharacterAndFreesItsSlotForTheNext) {
    game->m_gold = 200;
    // Prop 6 sits between two props whose operation the character lacks, so a mix-up of slots
    // would show as a refused use.
    game->m_activeProps = {{1, 7}, {2, 6}, {3, 7}};
    EXPECT_TRUE(game->UserActiveProps(2));
    EXPECT_EQ(game->m_activeProps.count(2), 0u);
    // A timed call: not inside the use, but once 0.01 s of game time went by.
    EXPECT_EQ(user->grenades, 0);
    step();
    EXPECT_EQ(user->grenades, 1);
    // Ten more frames show that the timed call runs once and does not repeat.
    step(10);
    EXPECT_EQ(user->grenades, 1);
    // The new prop goes into the freed slot 2; it is not put behind slot 3.
    EXPECT_TRUE(game->PuyActiveProps(8));
    EXPECT_EQ(game->m_activeProps.at(2), 8);
}

// The slots before the use, which must be the same afterwards, and the slot that is tried. The
// text in what also names the test, so it may hold letters, digits and underscores only.
struct UseRefusal {
    const char* what;
    std::map<int, int> slots;
    int slot;
};

void PrintTo(const UseRefusal& c, std::ostream* out) {
    *out << c.what;
}

class WalletUseRefusalTest : public WalletPropTest,
                             public ::testing::WithParamInterface<UseRefusal> {};

// Prop 7's operation "fling" is on no component of the character; prop 8 has no entry, so its
// operation name is the lookup's "null".
TEST_P(WalletUseRefusalTest, ASlotIsKeptWhenItHoldsNothingOrItsOperationIsNotFound) {
    const UseRefusal c = GetParam();
    game->m_activeProps = c.slots;
    // Emptied so that the one line counted at the end belongs to the refusal.
    log.clear();
    EXPECT_FALSE(game->UserActiveProps(c.slot));
    EXPECT_EQ(game->m_activeProps, c.slots);
    // Long enough for a timed call to have come due, had one been started in spite of the refusal.
    step(5);
    EXPECT_EQ(user->grenades, 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WalletUseRefusalTest,
                         ::testing::Values(UseRefusal{"empty_slot", {{1, 6}}, 2},
                                           UseRefusal{"no_slots", {}, 1},
                                           UseRefusal{"unknown_operation", {{1, 7}}, 1},
                                           UseRefusal{"no_entry", {{3, 8}}, 3}),
                         [](const auto& case_info) { return std::string(case_info.param.what); });

// Built on WalletTest, which sets no m_player. Prop 6 has a valid operation, so the missing
// character is the sole reason for the refusal.
TEST_F(WalletTest, APropIsKeptWhileThereIsNoCharacter) {
    game->m_activeProps = {{1, 6}};
    EXPECT_FALSE(game->UserActiveProps(1));
    EXPECT_EQ(game->m_activeProps.size(), 1u);
}

// ---- player upgrades ---------------------------------------------------------------------------

struct PriceCase {
    // The base price, the number of levels already held, and the price of the next one.
    int base;
    int level;
    int price;
};

void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << "base " << c.base << " at level " << c.level;
}

class WalletUpgradePriceTest : public ::testing::TestWithParam<PriceCase> {};

// 1.15f is 1.14999997615814208984375. 100 * 1.15f = 114.99999761..., which rounds to the float
// 115 (floats are 2^-17 apart there), ceiling 115; 115 * 1.15f = 132.2499972... -> 133;
// 133 * 1.15f = 152.9499968... -> 153. 20 * 1.15f = 22.99999952... rounds to the float 23 ->
// 23. 4000007 * 1.15f = 4600008.05 - 0.0953... = 4600007.954...; floats are 0.5 apart there,
// so the product is the float 4600008 and its ceiling 4600008, where exact (or double)
// arithmetic gives 4600008.05 and 4600009. 2000000000 * 1.15 is beyond INT32_MAX.
TEST_P(WalletUpgradePriceTest, EachLevelHeldMultipliesThePriceBy115HundredthsInFloatRoundedUp) {
    const PriceCase c = GetParam();
    EXPECT_EQ(sys::upgrade_price(c.base, c.level), c.price);
}

// Rounding happens at each level and the next starts from the rounded price: 100, 115, 133, 153. A
// base of 0 stays free. The last case holds a million levels, and the price must rest at the bound
// through all of them.
INSTANTIATE_TEST_SUITE_P(Prices, WalletUpgradePriceTest,
                         ::testing::Values(PriceCase{100, 0, 100}, PriceCase{100, 1, 115},
                                           PriceCase{100, 2, 133}, PriceCase{100, 3, 153},
                                           PriceCase{20, 1, 23}, PriceCase{4000007, 1, 4600008},
                                           PriceCase{0, 4, 0}, PriceCase{2000000000, 1, kIntMax},
                                           PriceCase{2000000000, 1000000, kIntMax}));

// An entry without its maximum is left out, as if it were missing, and the log says why.
TEST_F(WalletTest, TheMaximumLevelOfAnUpgradeComesFromItsEntry) {
    EXPECT_EQ(game->PropertyMaxLevel(1), 2);
    EXPECT_EQ(game->PropertyMaxLevel(7), 0);
    // Cleared so that the single line expected below can come only from the entry without its
    // maximum.
    log.clear();
    EXPECT_EQ(game->PropertyMaxLevel(3), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("property_data 3"), std::string::npos);
}

// Without a character there is nobody to upgrade: every purchase is refused.
TEST_F(WalletTest, AnUpgradeWithoutACharacterIsRefusedAndCostsNothing) {
    // One gold below the price of upgrade 1; the same call is then repeated with enough gold, and
    // the answer stays false.
    game->m_gold = 99;
    EXPECT_FALSE(game->AddPlayerProperty(1));
    game->m_gold = 1000;
    EXPECT_FALSE(game->AddPlayerProperty(1));
    // Refusal covers the odd entries as well: 2 costs nothing, 7 does not exist and 4 has no base
    // price. They return false and throw nothing.
    EXPECT_FALSE(game->AddPlayerProperty(2));
    EXPECT_FALSE(game->AddPlayerProperty(7));
    EXPECT_FALSE(game->AddPlayerProperty(4));
    EXPECT_EQ(game->m_gold, 1000);
    EXPECT_FALSE(fresh_view()->has_key("gold"));
    EXPECT_EQ(game->GetPlayerProperty(1), 0);
}

// ---- loot
// ----------------------------------------------------------------------------------------

struct LootGoldCase {
    // The gold of a drop, the bonus in percent, and the gold after the bonus.
    int gold_num;
    float bonus;
    int gold;
};

void PrintTo(const LootGoldCase& c, std::ostream* out) {
    *out << c.gold_num << " gold with a bonus of " << c.bonus << " %";
}

class WalletLootGoldTest : public ::testing::TestWithParam<LootGoldCase> {};

// 0.1f + 1 rounds to the float 1.10000002384185791015625. 12 * that = 13.2000002861 -> 14.
// 50 * that = 55.0000011920..., within half a float step (2^-19) of 55, so the float 55 and
// its ceiling 55, where double arithmetic gives 55.00000000000001 and 56. 25 percent is exact:
// 10 * 1.25 = 12.5 -> 13. No bonus (0 or below) leaves the gold as it is.
TEST_P(WalletLootGoldTest, TheGoldBonusScalesADropInFloatRoundedUp) {
    const LootGoldCase c = GetParam();
    EXPECT_EQ(sys::loot_gold(c.gold_num, c.bonus), c.gold);
}

// Doubling the largest int is cut to that int, and no bonus can turn a drop of 0 into gold.
INSTANTIATE_TEST_SUITE_P(Drops, WalletLootGoldTest,
                         ::testing::Values(LootGoldCase{12, 10.0f, 14}, LootGoldCase{50, 10.0f, 55},
                                           LootGoldCase{10, 25.0f, 13}, LootGoldCase{12, 0.0f, 12},
                                           LootGoldCase{12, -5.0f, 12}, LootGoldCase{0, 50.0f, 0},
                                           LootGoldCase{kIntMax, 100.0f, kIntMax}));

// The last two members count the objects expected in the scene, not the amount they are worth.
struct ScatterCase {
    int gold_num;
    int dia_num;
    int coins;
    int dias;
};

void PrintTo(const ScatterCase& c, std::ostream* out) {
    *out << c.gold_num << " gold and " << c.dia_num << " diamonds";
}

class WalletScatterTest : public WalletTest, public ::testing::WithParamInterface<ScatterCase> {};

// Drops of 5 and one of the rest: 12 gold is 5 + 5 + 2, 7 diamonds 5 + 2.
TEST_P(WalletScatterTest, LootIsScatteredAsDropsOfFiveAndOneOfTheRest) {
    const ScatterCase c = GetParam();
    engine::SceneObject& zombie = world.create_object("zombie");
    // A place away from the origin, so that a drop left at the default position would be noticed.
    zombie.transform().set_position(engine::Vec3(1.0f, 0.0f, -3.0f));
    game->InitGoldNum(zombie.transform(), c.gold_num, c.dia_num);
    EXPECT_EQ(active_drops("coin"), c.coins);
    EXPECT_EQ(active_drops("dia"), c.dias);
    for (const char* pool : {"coin", "dia"}) {
        // The pool may be missing when the case drops nothing of its kind.
        if (ObjectPool* drops = game->m_other_item->GetItemObjectPool(pool)) {
            for (engine::Transform* drop : drops->object().transform().children()) {
                // No frame has passed since the loot was made, so the drops must still be exactly
                // where the zombie stands.
                EXPECT_EQ(drop->position(), engine::Vec3(1.0f, 0.0f, -3.0f));
            }
        }
    }
}

// 10 gold makes two drops and no empty third one for a rest of 0, while 4 gold makes a single drop
// of the rest. Zero and negative amounts drop nothing.
INSTANTIATE_TEST_SUITE_P(Loot, WalletScatterTest,
                         ::testing::Values(ScatterCase{12, 7, 3, 2}, ScatterCase{10, 5, 2, 1},
                                           ScatterCase{4, 0, 1, 0}, ScatterCase{0, 0, 0, 0},
                                           ScatterCase{-3, -2, 0, 0}));

}  // namespace
}  // namespace bulwark
