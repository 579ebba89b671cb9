/*
 * Checks how zombies get from their type's pool into the battle and back. The tests first ask for
 * a pool of a type, then have the spawner take zombies from it at one of two points, and read the
 * outcome from the zombie, the pool and the game state's list of units. Killing a zombie and
 * stepping the world sends it, with its HUD, back for the next spawn. The pool has to be requested
 * before the spawn, since a type without one is refused.
 */
#include <gtest/gtest.h>

#include "battle/hud/hud_base.h"
#include "core/object_pool.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_progress_bar.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

class SpawningTest : public BattleTest {
protected:
    void SetUp() override {
        // A spawned zombie is expected to target the player, so one is there before any spawn.
        make_player();
        // Two points, index 0 at x = -4 and index 1 at x = 4; the refused cases rely on 2 and -1
        // being outside this range.
        spawner =
            &make_spawner({engine::Vec3(-4.0f, 0.0f, 20.0f), engine::Vec3(4.0f, 0.0f, 20.0f)});
    }
    // Null when the type has no pool. It looks up with find because operator[] would insert an
    // entry and spoil the checks that none was made.
    ObjectPool* pool_of(int type) {
        auto found = pools->enemy_objectPool.find(type);
        return found == pools->enemy_objectPool.end() ? nullptr : found->second.get();
    }
    // Counts by tag, since the list is not limited by type to zombies; empty references are
    // skipped before the tag is read.
    int zombies_in_units() const {
        int n = 0;
        for (const auto& unit : game->m_units) {
            n += unit && unit->compare_tag("enemy") ? 1 : 0;
        }
        return n;
    }

    create_zombie* spawner = nullptr;
};

TEST_F(SpawningTest, TheFirstRequestOfATypeFixesItsPoolUnderTheGameState) {
    pools->InitLevelEnemyNum(2, 10);
    // The second request changes nothing: the pool stays at 10 instances, neither 30 nor 40.
    pools->InitLevelEnemyNum(2, 30);
    ObjectPool* pool = pool_of(2);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->instances.size(), 10u);
    EXPECT_EQ(pool->object().name(), "zombie_runner");
    EXPECT_EQ(pool->object().parent(), &game->object());
}

TEST_F(SpawningTest, ASpawnWithoutBonusesHasThePlainStatsOfItsSection) {
    pools->InitLevelEnemyNum(1, 1);
    spawner->InstantiateZombie(1, 1, 0, 0, 0, 0);
    zombie* walker = last_spawned(*spawner);
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->object().active_self());
    EXPECT_EQ(walker->m_cur_hp, 100);
    EXPECT_EQ(walker->get_damage(), 10);
    EXPECT_FLOAT_EQ(walker->get_speed(), 2.0f);
    EXPECT_EQ(walker->m_dia, 0);
    EXPECT_TRUE(walker->transform().position() == engine::Vec3(4.0f, 0.0f, 20.0f));
    // A yaw of 180 degrees faces -z, from the spawn row at z = 20 back towards the origin.
    EXPECT_NEAR(walker->transform().euler_angles().y, 180.0f, 0.01f);
    EXPECT_EQ(walker->m_target.get(), game->m_player.get());
    EXPECT_EQ(zombies_in_units(), 1);
}

TEST_F(SpawningTest, TheScriptsBonusesAreAddedToTheSection) {
    pools->InitLevelEnemyNum(1, 1);
    // After type and point come hit points, damage, speed and dia: 100 + 50 = 150, 10 + 5 = 15,
    // and a speed bonus of 50 raises 2.0 by half to 3.0.
    spawner->InstantiateZombie(1, 0, 50, 5, 50, 2);
    zombie* walker = last_spawned(*spawner);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->m_cur_hp, 150);
    EXPECT_EQ(walker->get_damage(), 15);
    EXPECT_FLOAT_EQ(walker->get_speed(), 3.0f);
    EXPECT_EQ(walker->m_dia, 2);
}

// Types 3 (no entry in "enemy_type") and 7 (an entry without a template) get no pool;
// spawn point 2 does not exist. Nothing is taken from a pool, nothing new appears under sys.
struct RefusedCase {
    int type;
    int point;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure
// instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << "type " << c.type << " at point " << c.point;
}

class RefusedSpawnTest : public SpawningTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSpawnTest, IsLoggedAndSpawnsNothing) {
    pools->InitLevelEnemyNum(1, 2);
    pools->InitLevelEnemyNum(3, 2);
    pools->InitLevelEnemyNum(7, 2);
    // Counted after the pools are requested, so that the holder of type 1's pool is not taken for
    // something the refused spawn added.
    const std::size_t children = game->transform().children().size();
    spawner->InstantiateZombie(GetParam().type, GetParam().point, 0, 0, 0, 0);
    EXPECT_TRUE(spawner->m_zombies.empty());
    EXPECT_EQ(pool_of(1)->instances.size(), 2u);
    EXPECT_EQ(pool_of(3), nullptr);
    EXPECT_EQ(pool_of(7), nullptr);
    EXPECT_EQ(game->transform().children().size(), children);
    EXPECT_EQ(zombies_in_units(), 0);
    EXPECT_TRUE(log.contains("create_zombie:"));
}

// Two types without a pool at a valid point, then a good type one past the last point and one
// below the first.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedSpawnTest,
                         ::testing::Values(RefusedCase{3, 0}, RefusedCase{7, 0}, RefusedCase{1, 2},
                                           RefusedCase{1, -1}));

TEST_F(SpawningTest, AZombieHandedBackIsTheNextOneTaken) {
    pools->InitLevelEnemyNum(1, 3);
    spawner->InstantiateZombie(1, 0, 0, 0, 0, 0);
    zombie* first = last_spawned(*spawner);
    step();
    // 1000 is far beyond the walker's 100 hit points, so this one hit kills it.
    first->cost_hp(1000, true, false);
    step();
    ASSERT_FALSE(first->object().active_self());
    spawner->InstantiateZombie(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(last_spawned(*spawner), first);
    // The spawner records each spawn, so the same zombie counts twice here, while the pool went 3,
    // 2, 3 and back to 2 waiting.
    EXPECT_EQ(spawner->m_zombies.size(), 2u);
    EXPECT_EQ(pool_of(1)->instances.size(), 2u);
}

// A zombie's HUD is made with its pool, taken at the spawn and given back with the zombie, for
// the next one spawned.
TEST_F(SpawningTest, AZombiesHudIsMadeWithItsPoolAndComesBackWithIt) {
    engine::SceneObject& item = world.create_object("HUD_item");
    item.set_active(false);
    item.add_component<engine::UiFollowTarget>();
    item.create_child("Sprite").add_component<engine::UiProgressBar>();
    // The template has to be set before the pool is requested, because the HUDs are made from it
    // then.
    game->m_HUD_item = &item;
    game->InitLevelEnemyNum(1, 2);
    EXPECT_EQ(game->waiting_unit_huds(), 2u);
    spawner->InstantiateZombie(1, 0, 0, 0, 0, 0);
    zombie* first = last_spawned(*spawner);
    ASSERT_NE(first, nullptr);
    // Kept as a plain pointer because the zombie's own reference is cleared when it dies, and the
    // HUD is still checked after that.
    engine::SceneObject* hud = first->m_hud_player.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(game->waiting_unit_huds(), 1u);
    EXPECT_EQ(hud->name(), first->object().name());
    EXPECT_TRUE(hud->active_self());
    EXPECT_NE(hud->get_component<HudBase>(), nullptr);
    EXPECT_EQ(hud->get_component<engine::UiFollowTarget>()->target(), &first->object());
    step();
    first->cost_hp(1000, true, false);
    step();
    ASSERT_FALSE(first->object().active_self());
    EXPECT_EQ(first->m_hud_player.get(), nullptr);
    EXPECT_FALSE(hud->active_self());
    EXPECT_EQ(game->waiting_unit_huds(), 2u);
    spawner->InstantiateZombie(1, 1, 0, 0, 0, 0);
    // Two HUDs are waiting by now, so the match shows that the returned one goes out ahead of the
    // unused one.
    EXPECT_EQ(last_spawned(*spawner)->m_hud_player.get(), hud);
}

// A crowd level's zombies and their HUDs are all made with the pool, so that its spawns make
// none in the battle.
TEST_F(SpawningTest, ACrowdLevelsZombiesAreAllMadeBeforeItPlays) {
    constexpr int kCrowd = 800;
    engine::SceneObject& item = world.create_object("HUD_item");
    item.set_active(false);
    item.add_component<engine::UiFollowTarget>();
    game->m_HUD_item = &item;
    game->InitLevelEnemyNum(1, kCrowd);
    ObjectPool* pool = pool_of(1);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->made(), static_cast<std::size_t>(kCrowd));
    EXPECT_EQ(game->waiting_unit_huds(), static_cast<std::size_t>(kCrowd));
    for (int i = 0; i < kCrowd; ++i) {
        spawner->InstantiateZombie(1, i % 2, 0, 0, 0, 0);
    }
    EXPECT_EQ(zombies_in_units(), kCrowd);
    // The same total as before the spawns: the pool was emptied exactly and never had to grow.
    EXPECT_EQ(pool->made(), static_cast<std::size_t>(kCrowd));
    EXPECT_EQ(game->waiting_unit_huds(), 0u);
}

TEST_F(SpawningTest, RestartEndsEveryPoolAndLoginForgetsTheSpawned) {
    pools->InitLevelEnemyNum(1, 2);
    spawner->InstantiateZombie(1, 0, 0, 0, 0, 0);
    // This reference turns false once the object is destroyed, which is how the end of the pool's
    // holder is seen below.
    engine::Ref<engine::SceneObject> holder = &pool_of(1)->object();
    step(2);
    pools->RestartGame();
    // The map is empty as soon as the call returns; the holder is checked only after further
    // frames.
    EXPECT_TRUE(pools->enemy_objectPool.empty());
    cmessage_center::post(make_message("login"));
    step(2);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(spawner->m_zombies.empty());
}

}  // namespace
}  // namespace bulwark
