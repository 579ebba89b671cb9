/*
 * Exercises unit_base through its public fields and methods: reading a config section, taking
 * damage and healing, bonuses, slowing, ground blood, knock-back and throws. Each test builds
 * units with make_unit, whose object name chooses the section, then overwrites the fields it cares
 * about, calls one operation and reads the fields back. Time passes only when a test steps the
 * world, so delayed effects can be checked before and after they fall due. Services such as the
 * damage overlay and the decal painter are locals lent to the world by pointer. The parameterised
 * suites reuse the same fixture and run one test body over a table of cases.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/hud/hud_base.h"
#include "battle/units/unit_base.h"
#include "engine/render/decal_painter.h"
#include "engine/services/screen_damage.h"
#include "engine/ui/ui_progress_bar.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

// A plain unit on an object named after a section, with its section loaded.
class UnitCoreTest : public BattleTest {
protected:
    // The name must lead to a section of the config. load_config is called directly, so the values
    // are in place on return without a frame being stepped.
    unit_base& make_unit(const std::string& name) {
        engine::SceneObject& object = world.create_object(name);
        auto& unit = object.add_component<unit_base>();
        unit.load_config();
        return unit;
    }
};

TEST_F(UnitCoreTest, TheSectionIsTheObjectNameWithoutEveryCloneSuffix) {
    // Two suffixes, because stripping just one would leave "zombie_walker(Clone)", which is not
    // the section's name.
    unit_base& unit = make_unit("zombie_walker(Clone)(Clone)");
    EXPECT_TRUE(unit.m_isLoadXml);
    EXPECT_EQ(unit.m_max_hp, 100);
    EXPECT_FLOAT_EQ(unit.m_speed, 2.0f);
    EXPECT_FLOAT_EQ(unit.m_range, 1.5f);
    EXPECT_EQ(unit.m_damage, 10);
    EXPECT_EQ(unit.m_gold, 5);
    EXPECT_FLOAT_EQ(unit.m_track_range, 6.0f);
    EXPECT_FLOAT_EQ(unit.m_retard, 1.0f);
}

// A key that is missing, is no number or is out of range keeps the template's own value and
// is reported with the file, the line and the key; the other keys are read.
TEST_F(UnitCoreTest, AKeyThatDoesNotServeKeepsTheTemplatesOwnValue) {
    // The line is the one the report must name for the section; the checks below also use it to
    // tell the two cases apart.
    struct Case {
        const char* section;
        int line;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"zombie_broken",
         13,
         {"range: is missing", "attack: is missing", "gold: is missing",
          "track_range: is missing"}},
        {"zombie_bad",
         14,
         {"hp: \"-5\" is below 1; keeping 33", "speed: \"abc\" is not a number; keeping 0.25",
          "gold: \"-2147483648\" is below 0; keeping 4",
          "track_range: \"nan\" is not a number; keeping 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Drops the reports of the case before, so that the first line printed on a failure
        // belongs to this section.
        log.clear();
        // make_unit does not serve here: the fields have to be set between adding the component
        // and loading the section, or there would be no earlier values to keep.
        engine::SceneObject& object = world.create_object(c.section);
        auto& unit = object.add_component<unit_base>();
        // The template's own values.
        unit.m_max_hp = 33;
        unit.m_speed = 0.25f;
        unit.m_gold = 4;
        unit.load_config();
        EXPECT_TRUE(unit.m_isLoadXml);
        EXPECT_EQ(unit.m_max_hp, c.line == 13 ? 55 : 33);
        EXPECT_FLOAT_EQ(unit.m_speed, c.line == 13 ? 2.0f : 0.25f);
        // Gold stays 4 in both cases, once because the key is missing and once because its value
        // is below 0.
        EXPECT_EQ(unit.m_gold, 4);
        for (const std::string& fault : c.logged) {
            EXPECT_TRUE(log.contains("脚本错误 config/config.xml line " + std::to_string(c.line) +
                                     " <config type=\"" + c.section + "\">, key " + fault))
                << fault << "\n"
                << (log.lines().empty() ? "" : log.lines()[0]);
        }
    }
}

TEST_F(UnitCoreTest, DamageBelowZeroIsKeptUntilReadAndADeadUnitTakesNoMore) {
    unit_base& unit = make_unit("zombie_walker");
    unit.m_cur_hp = 30;
    unit.cost_hp(50, false, false);
    // 30 - 50 is stored as it is. This has to be checked before get_hp, which writes the 0 it
    // returns back into the field.
    EXPECT_EQ(unit.m_cur_hp, -20);
    EXPECT_EQ(unit.get_hp(), 0);
    EXPECT_EQ(unit.m_cur_hp, 0);
    // The second hit is an explosion on a unit already at 0: it must neither subtract again nor
    // mark the body.
    unit.cost_hp(50, true, false);
    EXPECT_EQ(unit.m_cur_hp, 0);
    EXPECT_FALSE(unit.m_is_body_explosion);
}

TEST_F(UnitCoreTest, OnlyTheCharactersHitsShowTheScreenBloodOverlay) {
    engine::ScreenDamageOverlay overlay;
    // The world is given a plain pointer to a local, so the test withdraws it with nullptr before
    // the overlay goes out of scope.
    world.provide<engine::ScreenDamageOverlay>(&overlay);
    unit_base& zombie = make_unit("zombie_walker");
    zombie.m_cur_hp = 100;
    zombie.cost_hp(10, false, false);
    EXPECT_EQ(overlay.shown_count(), 0);
    unit_ex& player = make_player();
    player.m_cur_hp = 100;
    player.cost_hp(10, false, false);
    // One showing in all: the zombie's hit of the same size left the count at 0.
    EXPECT_EQ(overlay.shown_count(), 1);
    EXPECT_EQ(overlay.level(), 0);
    EXPECT_FLOAT_EQ(overlay.strength(world.clock().real_time_precise()), 1.0f);
    world.provide<engine::ScreenDamageOverlay>(nullptr);
}

// A hit on a unit with the given hit points, and whether the body must be marked as exploding
// afterwards.
struct KillCase {
    int hp;
    int damage;
    bool explosion;
    bool body_explosion;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of KillCase.
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.damage << " damage on " << c.hp << " hp" << (c.explosion ? ", explosion" : "")
         << (c.body_explosion ? ", body explodes" : "");
}

class ExplosionKillTest : public UnitCoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ExplosionKillTest, OnlyAKillingExplosionMarksTheBody) {
    const KillCase c = GetParam();
    unit_base& unit = make_unit("zombie_walker");
    unit.m_cur_hp = c.hp;
    unit.cost_hp(c.damage, c.explosion, false);
    EXPECT_EQ(unit.m_is_body_explosion, c.body_explosion);
}

// The edge lies at 0 hit points: 30 - 30 = 0 kills and marks the body, while 30 - 29 = 1 leaves
// the unit alive and unmarked. The last case kills without an explosion, so it does not mark the
// body either.
INSTANTIATE_TEST_SUITE_P(Cases, ExplosionKillTest,
                         ::testing::Values(KillCase{30, 30, true, true},
                                           KillCase{30, 50, true, true},
                                           KillCase{30, 29, true, false},
                                           KillCase{30, 30, false, false}));

TEST_F(UnitCoreTest, GettersAddTheBonuses) {
    unit_base& unit = make_unit("zombie_walker");
    EXPECT_FLOAT_EQ(unit.get_speed(), 2.0f);
    unit.lv_speed(50);
    unit.lv_hp(40);
    unit.lv_damage(5);
    // 2 * (1 + 50 / 100) = 3.
    EXPECT_FLOAT_EQ(unit.get_speed(), 3.0f);
    // Hit points and damage add their bonus as a plain amount, 100 + 40 and 10 + 5, whereas the
    // speed bonus is a percentage.
    EXPECT_EQ(unit.get_max_hp(), 140);
    EXPECT_EQ(unit.get_damage(), 15);
    // The range bonus is set on the field directly: 1.5 + 0.5 = 2.
    unit.m_addition_range = 0.5f;
    EXPECT_FLOAT_EQ(unit.get_range(), 2.0f);
}

// A script's hit points of 2147483647 overflowed the sums.
TEST_F(UnitCoreTest, HitPointSumsSaturateInsteadOfOverflowing) {
    constexpr int kMax = 2147483647;
    unit_base& unit = make_unit("zombie_walker");
    // 100 + 2147483647 does not fit an int, so the maximum must stay at the largest int instead of
    // wrapping to a negative number.
    unit.lv_hp(kMax);
    EXPECT_EQ(unit.get_max_hp(), kMax);
    unit.m_cur_hp = kMax;
    unit.add_hp(kMax);
    EXPECT_EQ(unit.m_cur_hp, kMax);
    unit.cost_hp(kMax, false, false);
    EXPECT_EQ(unit.m_cur_hp, 0);
}

// A script's attack of -2147483648 (a zombie's bonus damage) overflowed the damage sum and the
// subtraction from the hit points; both stop at the bounds of an int.
struct SaturatedHitCase {
    // The hit points before the bite, the biter's own damage and its bonus, and the hit points
    // expected after it.
    int hp;
    int damage;
    int bonus_damage;
    int hp_after;
};

void PrintTo(const SaturatedHitCase& c, std::ostream* out) {
    *out << c.hp << " hp bitten for " << c.damage << " + " << c.bonus_damage;
}

class SaturatedHitTest : public UnitCoreTest,
                         public ::testing::WithParamInterface<SaturatedHitCase> {};

TEST_P(SaturatedHitTest, DamageAndHitPointsStopAtTheBoundsOfAnInt) {
    const SaturatedHitCase c = GetParam();
    unit_base& biter = make_unit("zombie_walker");
    biter.m_damage = c.damage;
    biter.lv_damage(c.bonus_damage);
    unit_base& bitten = make_unit("zombie_walker");
    bitten.m_cur_hp = c.hp;
    // The biter is there only for its damage sum, so one case passes through both saturating
    // steps: the addition in get_damage and the subtraction in cost_hp.
    bitten.cost_hp(biter.get_damage(), false, false);
    EXPECT_EQ(bitten.m_cur_hp, c.hp_after);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Negative damage raises hit points. In the first case -10 + kIntMin stops at kIntMin, and 100 -
// kIntMin then stops at kIntMax. In the last, 10 + kIntMax stops at kIntMax, and 1 - kIntMax =
// -2147483646, which is kIntMin + 2 and fits without being cut.
INSTANTIATE_TEST_SUITE_P(Bounds, SaturatedHitTest,
                         ::testing::Values(SaturatedHitCase{100, -10, kIntMin, kIntMax},
                                           SaturatedHitCase{100, 0, kIntMin, kIntMax},
                                           SaturatedHitCase{kIntMax, -1, 0, kIntMax},
                                           SaturatedHitCase{1, 10, kIntMax, kIntMin + 2}));

TEST_F(UnitCoreTest, TheCharactersLevelOperationsAddTheirConfiguredSteps) {
    unit_base& unit = make_unit("player");
    // The argument is not what gets added here, unlike for zombie_walker: two calls with 999 give
    // 100 in all, not 1998, and lv_speed(999) gives 10.
    unit.lv_hp(999);
    unit.lv_hp(999);
    unit.lv_speed(999);
    EXPECT_EQ(unit.m_addition_hp, 100);
    EXPECT_FLOAT_EQ(unit.m_lv_speed, 10.0f);
}

// The bar is measured against the maximum with the bonus: 100 + 100 extra, hit for 50 from
// 200, shows 150 / 200.
TEST_F(UnitCoreTest, TheHitPointBarUsesTheMaximumWithTheBonus) {
    unit_base& unit = make_unit("zombie_walker");
    engine::SceneObject& hud = world.create_object("hud");
    auto& bar = hud.create_child("Sprite").add_component<engine::UiProgressBar>();
    hud.add_component<HudBase>();
    // The unit is handed the HUD object, not the bar on its child, so a changed bar shows that
    // cost_hp and add_hp pass the new value on themselves.
    unit.m_hud_player = &hud;
    unit.m_addition_hp = 100;
    unit.m_cur_hp = 200;
    unit.cost_hp(50, false, false);
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
    unit.add_hp(10);
    // 160 / 200.
    EXPECT_FLOAT_EQ(bar.value(), 0.8f);
}

// A heal stops at the maximum with the bonus, and never lowers hit points that an upgrade
// lifted beyond it. The kit heals 400.
TEST_F(UnitCoreTest, AHealStopsAtTheMaximumWithTheBonusAndNeverLowersHitPoints) {
    // In the rows with the kit, AddHp is called without an amount and heal is unused. For example,
    // 900 + 400 is cut to 1000, or to 1050 with a bonus of 50, while 1400 stays 1400 because the
    // cap must not pull it down.
    const struct {
        const char* name;
        int cur;
        int bonus;
        bool kit;
        int heal;
        int expected;
    } cases[] = {
        {"below the maximum", 900, 0, false, 400, 1000},
        {"kit, maximum with the bonus", 900, 50, true, 0, 1050},
        {"at the maximum", 1000, 0, true, 0, 1000},
        {"kit above the maximum", 1400, 0, true, 0, 1400},
        {"heal above the maximum", 1001, 0, false, 1, 1001},
        {"kit above the maximum with the bonus", 1100, 50, true, 0, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit_base& unit = make_unit("zombie_walker");
        unit.m_max_hp = 1000;
        unit.m_addition_hp = c.bonus;
        unit.m_cur_hp = c.cur;
        if (c.kit) {
            unit.AddHp();
        } else {
            unit.add_hp(c.heal);
        }
        EXPECT_EQ(unit.m_cur_hp, c.expected);
    }
}

TEST_F(UnitCoreTest, APropCallsTheNamedOperationAHundredthOfASecondLater) {
    unit_base& unit = make_unit("zombie_walker");
    unit.m_max_hp = 1000;
    unit.m_cur_hp = 100;
    unit.UserActiveProps("AddHp");
    // Still unchanged, since the operation is looked up by name and runs later. Two frames of 1/60
    // s cover the 0.01 s delay, and then 100 + 400 = 500.
    EXPECT_EQ(unit.m_cur_hp, 100);
    step(2);
    EXPECT_EQ(unit.m_cur_hp, 500);
}

TEST_F(UnitCoreTest, ASecondSlowIsCutOffByTheFirstSlowsRestore) {
    unit_base& unit = make_unit("zombie_walker");
    unit.RetardStatus(50.0f);
    EXPECT_FLOAT_EQ(unit.m_retard, 0.5f);
    step(30);
    // The new slow replaces the factor instead of multiplying it: 1 - 20 / 100 = 0.8, not 0.5 *
    // 0.8. It does not cancel the restore already pending from the first slow.
    unit.RetardStatus(20.0f);
    EXPECT_FLOAT_EQ(unit.m_retard, 0.8f);
    // The first restore is due at 1 s (frame 60), the second at 1.5 s (frame 90).
    step(25);
    EXPECT_FLOAT_EQ(unit.m_retard, 0.8f);
    step(10);
    // Frame 65 is past the first restore but well before the second, so the second slow has lasted
    // about half a second instead of a full one.
    EXPECT_FLOAT_EQ(unit.m_retard, 1.0f);
}

// A blood decal on every "terrain" collider under the unit, 2 above the unit, 20 times its
// x scale; nothing with blood off.
TEST_F(UnitCoreTest, GroundBloodIsPaintedOnTheTerrainUnderTheUnitWhileBloodIsOn) {
    engine::DecalPainter painter(world.clock());
    world.provide<engine::DecalPainter>(&painter);
    engine::SceneObject& ground = world.create_object("ground");
    ground.set_tag("terrain");
    ground.add_component<engine::BoxCollider>(engine::Vec3(20.0f, 1.0f, 20.0f),
                                              engine::Vec3(0.0f, -0.5f, 0.0f));
    // The rock lies between the unit and the ground but has no "terrain" tag: it must neither
    // receive a decal nor keep the ground from getting one.
    engine::SceneObject& rock = world.create_object("rock");
    rock.add_component<engine::BoxCollider>(engine::Vec3(1.0f, 0.2f, 1.0f),
                                            engine::Vec3(0.0f, 0.3f, 0.0f));
    unit_base& unit = make_unit("zombie_walker");
    unit.transform().set_position(engine::Vec3(0.0f, 1.0f, 0.0f));
    unit.transform().set_local_scale(engine::Vec3(0.5f, 1.0f, 1.0f));
    // No blood texture has been assigned yet, so there is nothing to paint with.
    unit.terrain_blood();
    EXPECT_TRUE(painter.decals().empty());
    unit.m_blood_textures = {std::make_shared<engine::Texture>()};
    game->m_blood = false;
    unit.terrain_blood();
    EXPECT_TRUE(painter.decals().empty());
    game->m_blood = true;
    unit.terrain_blood();
    ASSERT_EQ(painter.decals().size(), 1u);
    const engine::Decal& decal = painter.decals()[0];
    EXPECT_EQ(decal.target.get(), &ground);
    // The unit's height of 1 plus 2 gives 3, and its x scale of 0.5 times 20 gives the size of 10
    // below.
    EXPECT_TRUE(decal.point == engine::Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(decal.size, 10.0f);
    EXPECT_FALSE(decal.double_sided);
    world.provide<engine::DecalPainter>(nullptr);
}

TEST_F(UnitCoreTest, KnockBackFromAPointIsHorizontalCappedAndScaled) {
    unit_base& unit = make_unit("zombie_walker");
    unit.transform().set_position(engine::Vec3(3.0f, 5.0f, 4.0f));
    unit.transform().set_local_scale(engine::Vec3(1.0f, 2.0f, 1.0f));
    // The height difference of 5 is dropped before normalising. The strength is capped at 4 and
    // divided by the unit's y scale of 2.
    unit.to_force(engine::Vec3::zero(), 10.0f);
    // (3, 0, 4) / 5; min(10, 4) / 50 / 2 = 0.04.
    EXPECT_TRUE(unit.m_force_pos == engine::Vec3(0.6f, 0.0f, 0.8f));
    EXPECT_FLOAT_EQ(unit.m_force_value, 0.04f);
    // This replaces the earlier push rather than adding to it, and the y scale of 2 does not
    // divide the strength here.
    unit.add_force(engine::Vec3(0.0f, 0.0f, -2.0f), 10.0f);
    // min(10, 2) / 50 = 0.04, along the direction normalised.
    EXPECT_TRUE(unit.m_force_pos == engine::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(unit.m_force_value, 0.04f);
}

TEST_F(UnitCoreTest, KnockBackFromStraightAboveHasNoDirection) {
    unit_base& unit = make_unit("zombie_walker");
    // The unit is at the origin, so nothing is left of the offset once its height is dropped.
    // Normalising that must give zero and not NaN, which would fail the comparison.
    unit.to_force(engine::Vec3(0.0f, 3.0f, 0.0f), 4.0f);
    EXPECT_TRUE(unit.m_force_pos == engine::Vec3::zero());
}

// The parameter is true for a grenade and false for a landmine.
class ThrowTest : public UnitCoreTest, public ::testing::WithParamInterface<bool> {};

// Grenades and landmines are thrown whatever the count, which goes below 0 at a count of 0.
TEST_P(ThrowTest, AThrowTakesOneFromTheCountEvenAtZero) {
    const bool is_grenade = GetParam();
    unit_base& unit = make_unit("zombie_walker");
    // Any template will do as the thing thrown; its name decides what the copy is called in the
    // lookups below.
    engine::SceneObject& prototype = *world.templates().get("effect/zombie_blast");
    (is_grenade ? unit.m_grenade : unit.m_landmine) = &prototype;
    // A reference, so the checks read the unit's own counter after each throw.
    int& count = is_grenade ? unit.m_grenade_num : unit.m_landmine_num;
    auto throw_one = [&] { is_grenade ? unit.grenade() : unit.landmine(); };
    count = 1;
    unit.transform().set_position(engine::Vec3(1.0f, 0.0f, 1.0f));
    throw_one();
    EXPECT_EQ(count, 0);
    engine::SceneObject* copy = world.find("zombie_blast(Clone)");
    ASSERT_NE(copy, nullptr);
    // Own position + forward (0, 0, 1), and 2 up for a grenade.
    const engine::Vec3 expected(1.0f, is_grenade ? 2.0f : 0.0f, 2.0f);
    EXPECT_TRUE(copy->transform().position() == expected);
    // Renamed so that the last lookup can find only a second copy, which proves that the throw at
    // a count of 0 really made one.
    copy->set_name("first");
    throw_one();
    EXPECT_EQ(count, -1);
    EXPECT_NE(world.find("zombie_blast(Clone)"), nullptr);
}

// Bool() runs the test with false and true, and the lambda names the two runs after what is thrown
// instead of by index.
INSTANTIATE_TEST_SUITE_P(GrenadeAndLandmine, ThrowTest, ::testing::Bool(),
                         [](const auto& case_info) {
                             return case_info.param ? "grenade" : "landmine";
                         });

}  // namespace
}  // namespace bulwark
