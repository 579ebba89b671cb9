#include <gtest/gtest.h>

#include "battle/defences/fort_base.h"
#include "battle/unit_calls.h"
#include "core/object_pool.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

class ZombieTest : public BattleTest {
protected:
    // The character at the origin and a spawner with one point 1.6 in front of it: the
    // zombie's reach (1.5) overlaps the character's capsule (radius 0.5) from the start.
    void SetUp() override {
        player = &make_player();
        spawner = &make_spawner({engine::Vec3(0.0f, 0.0f, 1.6f), engine::Vec3(0.0f, 0.0f, 20.0f)});
    }
    zombie& spawn(int type, int point = 0, int hp = 0, int attack = 0, int speed = 0) {
        pools->InitLevelEnemyNum(type, 2);
        spawner->InstantiateZombie(type, point, hp, attack, speed, 0);
        return *last_spawned(*spawner);
    }

    unit_ex* player = nullptr;
    create_zombie* spawner = nullptr;
};

// Attack rate 1: the first bite comes at once, the next ones once a second.
TEST_F(ZombieTest, AZombieBitesAtOnceThenOncePerSecondOfContact) {
    prototype("zombie_walker").m_attack_rate = 1.0f;
    zombie& walker = spawn(1);
    step(6);
    EXPECT_FALSE(walker.m_isMove);
    EXPECT_EQ(player->m_cur_hp, 190);
    step(48);  // 0.9 s
    EXPECT_EQ(player->m_cur_hp, 190);
    step(12);  // 1.1 s
    EXPECT_EQ(player->m_cur_hp, 180);
    step(60);  // 2.1 s
    EXPECT_EQ(player->m_cur_hp, 170);
}

// A gun zombie stands and sets its gun firing instead of biting.
TEST_F(ZombieTest, AGunZombieInContactStandsAndFiresWithoutBiting) {
    zombie& gunner = spawn(4);
    step(30);
    EXPECT_FALSE(gunner.m_isMove);
    EXPECT_TRUE(gunner.m_fire);
    EXPECT_EQ(player->m_cur_hp, 200);
}

TEST_F(ZombieTest, AZombieStartsEatingOnceTheCharacterIsDown) {
    zombie& walker = spawn(1, 0, 0, 500);
    step(6);
    EXPECT_EQ(player->get_hp(), 0);
    EXPECT_TRUE(walker.m_start_eating);
}

TEST_F(ZombieTest, AZombieWalksForwardAtItsSpeedWithTheLevelBonus) {
    // Spawn point 1 is 20 ahead and faces -z; speed 2 with a 50 % bonus is 3 a second.
    zombie& walker = spawn(1, 1, 0, 0, 50);
    EXPECT_FLOAT_EQ(walker.get_speed(), 3.0f);
    step(60);
    EXPECT_NEAR(walker.transform().position().z, 17.0f, 0.1f);
    EXPECT_NEAR(walker.transform().position().x, 0.0f, 0.01f);
}

struct KillCase {
    bool explosion;
    bool blood;
    int frames_to_pool;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << (c.explosion ? "explosion" : "shot") << (c.blood ? ", blood" : "") << ", pooled after "
         << c.frames_to_pool << " frames";
}

class ZombieKillTest : public ZombieTest, public ::testing::WithParamInterface<KillCase> {};

// An explosive kill sends the zombie back to its pool at once; any other kill, or any kill
// with blood off, lets it lie for m_time (3 s).
TEST_P(ZombieKillTest, AKilledZombieGoesBackToItsPoolAtOnceOrAfterItsTime) {
    const KillCase c = GetParam();
    game->m_blood = c.blood;
    zombie& walker = spawn(1, 1);
    step();
    walker.cost_hp(1000, c.explosion, false);
    step();
    EXPECT_TRUE(walker.m_is_die);
    EXPECT_EQ(std::count_if(game->m_units.begin(), game->m_units.end(),
                            [&](const auto& u) { return u.get() == &walker.object(); }),
              0);
    EXPECT_EQ(walker.object().active_self(), c.frames_to_pool > 1);
    step(c.frames_to_pool - 5);
    EXPECT_EQ(walker.object().active_self(), c.frames_to_pool > 1);
    step(10);
    EXPECT_FALSE(walker.object().active_self());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZombieKillTest,
                         ::testing::Values(KillCase{true, true, 0}, KillCase{false, true, 180},
                                           KillCase{true, false, 180}));

// What a zombie's last life left behind does not come back with the next spawn.
TEST_F(ZombieTest, AZombieTakenFromThePoolStartsClean) {
    zombie& walker = spawn(1, 1);
    step();
    walker.RetardStatus(50.0f);
    walker.m_start_eating = true;
    walker.cost_hp(1000, true, false);
    step();
    ASSERT_FALSE(walker.object().active_self());
    spawner->InstantiateZombie(1, 1, 0, 0, 0, 0);
    ASSERT_EQ(last_spawned(*spawner), &walker);
    EXPECT_FLOAT_EQ(walker.m_retard, 1.0f);
    EXPECT_FALSE(walker.m_is_body_explosion);
    EXPECT_FALSE(walker.m_start_eating);
    EXPECT_FALSE(walker.m_is_die);
    EXPECT_EQ(walker.m_cur_hp, 100);
}

// A zombie killed in contact loses its reach; the contact's end must not get it up again.
TEST_F(ZombieTest, ADeadZombieDoesNotReturnToWalkingWhenItsContactEnds) {
    zombie& walker = spawn(1);
    step(6);
    ASSERT_FALSE(walker.m_isMove);
    walker.cost_hp(1000, false, false);
    step(30);
    EXPECT_TRUE(walker.m_is_die);
    EXPECT_FALSE(walker.m_isMove);
    EXPECT_FALSE(walker.return_pending());
}

TEST_F(ZombieTest, ALiveZombieWalksOnAfterTheContactEnds) {
    zombie& walker = spawn(1);
    step(6);
    ASSERT_FALSE(walker.m_isMove);
    player->transform().set_position(engine::Vec3(5.0f, 0.5f, -5.0f));
    step(3);
    EXPECT_TRUE(walker.return_pending());
    EXPECT_FALSE(walker.m_isMove);
    step(20);
    EXPECT_TRUE(walker.m_isMove);
    EXPECT_FALSE(walker.return_pending());
}

TEST_F(ZombieTest, AZombieBeyondItsTrackRangeChangesTargetButDoesNotTrack) {
    zombie& walker = spawn(1, 1);
    engine::SceneObject& lure = world.create_object("lure");
    walker.TrackPlayer(7.0f, &lure, false);
    EXPECT_EQ(walker.m_target.get(), &lure);
    EXPECT_FLOAT_EQ(walker.m_track_time, 0.0f);
    EXPECT_FALSE(walker.object().find_child("SI")->active_self());
    walker.TrackPlayer(5.0f, &lure, false);
    EXPECT_FLOAT_EQ(walker.m_track_time, zombie::kTrackSeconds);
    EXPECT_TRUE(walker.object().find_child("SI")->active_self());
}

TEST_F(ZombieTest, ASurvivorsLureNeverTakesAZombieTheCharacterLured) {
    zombie& walker = spawn(1, 1);
    walker.TrackPlayer(3.0f, &player->object(), false);
    step(60);
    ASSERT_GT(walker.m_track_time, 0.0f);
    engine::SceneObject& survivor = world.create_object("survivor");
    walker.TrackPlayer(3.0f, &survivor, true);
    EXPECT_EQ(walker.m_target.get(), &player->object());
    walker.TrackPlayer(3.0f, &survivor, false);
    EXPECT_EQ(walker.m_target.get(), &survivor);
}

// A bomber with attack 0 touching the character explodes: the character takes the blast once
// although two of its colliders lie in the sphere, is pushed, and the bomber is gone at once
// without a death animation. A collider part that names no unit is passed over.
TEST_F(ZombieTest, ABombersBlastHitsEachUnitOnceAndPushesTheSurvivors) {
    engine::SceneObject& arm = player->object().create_child("arm");
    arm.add_component<engine::BoxCollider>(engine::Vec3(0.3f, 0.3f, 0.3f));
    arm.add_component<unit_collider>().m_unit = player;
    arm.set_tag("player");
    engine::SceneObject& stray = world.create_object("stray");
    stray.set_tag("player");
    stray.transform().set_position(engine::Vec3(0.0f, 0.5f, 1.0f));
    stray.add_component<engine::BoxCollider>();
    stray.add_component<unit_collider>();
    zombie& bomber = spawn(5);
    step(6);
    EXPECT_EQ(player->m_cur_hp, 140);
    EXPECT_GT(player->m_force_value, 0.0f);
    EXPECT_FALSE(bomber.object().active_self());
    EXPECT_FALSE(bomber.m_is_die);
    EXPECT_EQ(game->m_cam_shake, 1.0f);
}

TEST_F(ZombieTest, ADefenceThatDoesNotSufferIsIgnored) {
    engine::SceneObject& wall = world.create_object("wall");
    wall.set_tag("fort");
    wall.transform().set_position(engine::Vec3(0.0f, 1.0f, 15.0f));
    wall.add_component<engine::BoxCollider>(engine::Vec3(4.0f, 2.0f, 0.2f));
    auto& fort = wall.add_component<FortBase>();
    fort.fort_hp = 100;
    fort.fort_IsObstruct = true;
    zombie& walker = spawn(1, 1);
    step(120);
    // Not stopped by the bite: only by the wall's collider.
    EXPECT_TRUE(walker.m_isMove);
    fort.fort_IsSuffer = true;
    step(10);
    EXPECT_FALSE(walker.m_isMove);
}

// The game state's forwarders reach the unit: switched off it stands, stopped it holds its
// fire, killed it takes its full hit points.
TEST_F(ZombieTest, TheGameStatesUnitCallsSwitchStopAndKillAUnit) {
    battle_unit_calls calls;
    zombie& walker = spawn(1, 1);
    step();
    const float z = walker.transform().position().z;
    calls.SetUnitBehaviour(walker.object(), false);
    step(30);
    EXPECT_FLOAT_EQ(walker.transform().position().z, z);
    calls.SetUnitBehaviour(walker.object(), true);
    step(30);
    EXPECT_LT(walker.transform().position().z, z - 0.5f);
    walker.m_fire = true;
    calls.StopUnitFire(walker.object());
    EXPECT_FALSE(walker.m_fire);
    calls.KillUnit(walker.object());
    EXPECT_EQ(walker.get_hp(), 0);
    step();
    EXPECT_TRUE(walker.m_is_die);
}

TEST_F(ZombieTest, RestartGameSendsTheZombieBackToItsPoolAndOffTheUnitList) {
    zombie& walker = spawn(1, 1);
    step();
    walker.message(*make_message("restart_game"));
    EXPECT_FALSE(walker.object().active_self());
    EXPECT_FALSE(walker._cont->enabled());
    auto* pool = walker.object().parent()->get_component<ObjectPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->instances.size(), 2u);
    for (const auto& unit : game->m_units) {
        EXPECT_NE(unit.get(), &walker.object());
    }
}

}  // namespace
}  // namespace bulwark
