#include <gtest/gtest.h>

#include "battle/defences/fort_blast.h"
#include "battle/defences/fort_dici.h"
#include "battle/defences/fort_jiqiang.h"
#include "battle/defences/fort_tiaolei.h"
#include "battle/weapons/bullet.h"
#include "core/object_pool.h"
#include "tests/battle/defences/kinds_fixture.h"

namespace bulwark {
namespace {

// One row per kind, with round numbers; row 4 is the trip mine's, whose blast it reads.
constexpr const char* kKindRows = R"(
    <config type="gun_fort_jiqiang" v0="attack,10" v1="design_interval,0.2" v2="range,8"/>
    <config type="fort_props" v0="id,1" v1="prefab,FortJiQiang" v2="hp,100" v3="attack,0" v4="range,0" v5="move,0" v6="suffer,0" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,0" v12="bullet_auger,0" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,2" v1="prefab,FortDiCi" v2="hp,25" v3="attack,0" v4="range,0" v5="move,0" v6="suffer,0" v7="loss,10" v8="last,7" v9="last_time,0" v10="retard,0" v11="bullet,0" v12="bullet_auger,0" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,3" v1="prefab,FortYouTong" v2="hp,10" v3="attack,30" v4="range,3" v5="move,1" v6="suffer,0" v7="loss,0" v8="last,5" v9="last_time,3" v10="retard,0" v11="bullet,0" v12="bullet_auger,0" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,4" v1="prefab,FortTiaolei" v2="hp,10" v3="attack,40" v4="range,3" v5="move,0" v6="suffer,0" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,0" v12="bullet_auger,0" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,5" v1="prefab,FortYeDanGuan" v2="hp,10" v3="attack,0" v4="range,4" v5="move,1" v6="suffer,0" v7="loss,0" v8="last,0" v9="last_time,2" v10="retard,50" v11="bullet,0" v12="bullet_auger,0" v13="enemy_bullet,0"/>
    <config type="fort_props" v0="id,6" v1="prefab,FortMuZhaLan" v2="hp,10" v3="attack,0" v4="range,0" v5="move,1" v6="suffer,1" v7="loss,0" v8="last,0" v9="last_time,0" v10="retard,0" v11="bullet,1" v12="bullet_auger,0" v13="enemy_bullet,1"/>
    <config type="fort_data" v0="fort_index,1" v1="gold,10"/>
</configs>
)";

class FortKindsTest : public testing::KindsTest {
protected:
    FortKindsTest() : KindsTest(kKindRows) {}

    // Fixed in place, as a level script leaves it.
    FortBase& fixed(int type, engine::Vec3 position = engine::Vec3::zero()) {
        FortBase& fort = place(type, position);
        fort.SceneDefineFort();
        return fort;
    }
};

constexpr int kRunnerHp = 70;

// Interval 0.2 and a zombie in range: the first shot leaves at once, the next every 0.2 s
// (13 frames: twelve frame times leave a hair of the interval),
// each with a muzzle flash; the turret turns to the nearer of two zombies.
TEST_F(FortKindsTest, TheTurretTurnsToTheNearestZombieAndFiresOncePerInterval) {
    auto& turret = static_cast<FortJiQiang&>(fixed(1));
    turret.m_gun_fire_effect->add_component<testing::BlastLog>(&blasts);
    zombie_at({4.0f, 0.0f, 4.0f}, false, kRunner, 100000);
    zombie& near = zombie_at({-3.0f, 0.0f, 0.0f}, false, kRunner, 100000);
    step(66);
    const engine::Vec3 facing = turret.transform().forward();
    EXPECT_NEAR(facing.x, -1.0f, 1e-3f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
    ASSERT_EQ(blasts.size(), 6u);
    for (std::size_t i = 1; i < blasts.size(); ++i) {
        EXPECT_NEAR(blasts[i].time - blasts[i - 1].time, 0.2f, 0.02f);
    }
    EXPECT_LT(near.get_hp(), near.get_max_hp());
    // Finished bullets are reused: far fewer copies than shots.
    EXPECT_LT(turret.m_bullet_res.size(), 3u);
    EXPECT_EQ(turret.m_bullet_res.front()->get_component<bullet>()->m_damage, 10);
}

TEST_F(FortKindsTest, TheTurretsKillsAreInTheTrace) {
    fixed(1);
    zombie& target = zombie_at({0.0f, 0.0f, 4.0f});
    step(120);
    EXPECT_EQ(target.get_hp(), 0);
    EXPECT_EQ(count("kill", "\"by\":\"FortJiQiang\""), 1);
}

// 25 hit points, "loss" 10, "last" 7: each zombie stepping on takes 7 and costs the spikes 10;
// the third leaves them at -5, which becomes 0, and they go back to their pool once, however
// many zombies touched them in that step. One that stays takes 7 again a second later.
TEST_F(FortKindsTest, SpikesHurtOnEntryAndEverySecondAndGoBackOnceWornOut) {
    FortBase& spikes = fixed(2);
    zombie& first = zombie_at({0.0f, 0.0f, 0.3f});
    step(2);
    EXPECT_EQ(first.get_hp(), kRunnerHp - 7);
    EXPECT_EQ(spikes.fort_hp, 15);
    step(60);
    EXPECT_EQ(first.get_hp(), kRunnerHp - 14);
    zombie& second = zombie_at({0.3f, 0.0f, 0.0f});
    step(2);
    EXPECT_EQ(second.get_hp(), kRunnerHp - 7);
    zombie& third = zombie_at({-0.3f, 0.0f, 0.0f});
    zombie& fourth = zombie_at({0.0f, 0.0f, -0.3f});
    step(3);
    EXPECT_EQ(third.get_hp(), kRunnerHp - 7);
    EXPECT_EQ(fourth.get_hp(), kRunnerHp - 7);
    EXPECT_EQ(spikes.fort_hp, 0);
    EXPECT_FALSE(spikes.object().active_self());
    EXPECT_EQ(count("fort", "\"defence\":\"FortDiCi\""), 1);
    // Handed out again, nothing takes it back.
    EXPECT_EQ(forts->Getfort(2), &spikes.object());
    spikes.object().set_active(true);
    spikes.InitFortDate(2);
    step(3);
    EXPECT_TRUE(spikes.object().active_self());
}

// The mine is armed only once fixed in place; then one touch hurts every zombie within 3
// (the one at 3.5 is spared) and the mine is gone, its pool making a new copy next time.
TEST_F(FortKindsTest, TheTripMineArmsWhenFixedAndBlowsUpAtTheFirstTouch) {
    FortBase& mine = place(4);
    const engine::Ref<engine::SceneObject> placed(&mine.object());
    zombie& toucher = zombie_at({0.0f, 0.0f, 0.3f});
    step(3);
    EXPECT_EQ(toucher.get_hp(), kRunnerHp);
    EXPECT_TRUE(mine.object().active_self());
    zombie& near = zombie_at({2.0f, 0.0f, 1.0f});
    zombie& far = zombie_at({0.0f, 0.0f, 3.5f});
    mine.SceneDefineFort();
    toucher.transform().set_position({0.0f, 0.0f, 4.0f});
    step(2);
    toucher.transform().set_position({0.0f, 0.0f, 0.3f});
    step(3);
    EXPECT_EQ(toucher.get_hp(), kRunnerHp - 40);
    EXPECT_EQ(near.get_hp(), kRunnerHp - 40);
    EXPECT_EQ(far.get_hp(), kRunnerHp);
    step();
    EXPECT_FALSE(placed);
    engine::SceneObject* next = forts->Getfort(4);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->get_component<FortTiaolei>(), nullptr);
}

// "range" 3: a zombie just beyond it is spared (the hit's shake moves the drum a hair); the
// blast hits for "attack" 30, then the burn ticks "last" 5 at about 1, 2 and 3 s and the
// drum goes back to its pool at about 4 s.
TEST_F(FortKindsTest, TheOilDrumBlowsUpThenBurnsTheZombiesAroundIt) {
    FortBase& drum = fixed(3);
    zombie& near = zombie_at({0.0f, 0.0f, 2.9f});
    zombie& edge = zombie_at({3.05f, 0.0f, 0.0f});
    drum.cost_hp(10, false, false);
    step();
    EXPECT_EQ(near.get_hp(), kRunnerHp - 30);
    EXPECT_EQ(edge.get_hp(), kRunnerHp);
    EXPECT_FALSE(static_cast<FortBlast&>(drum).m_mode->active_self());
    const int after_blast = near.get_hp();
    step(30);
    for (int ticks = 0; ticks < 4; ++ticks) {
        SCOPED_TRACE(ticks);
        EXPECT_EQ(near.get_hp(), after_blast - 5 * ticks);
        EXPECT_TRUE(drum.object().active_self());
        step(60);
    }
    EXPECT_EQ(near.get_hp(), after_blast - 15);
    EXPECT_FALSE(drum.object().active_self());
    EXPECT_EQ(edge.get_hp(), kRunnerHp);
}

// "last_time" 2 and "retard" 50: zombies in range walk at half speed from the first tick (about
// 1 s after the blast) until about a second after the second; the husk stops nobody and the
// tank is back in its pool about 3 s after the blast.
TEST_F(FortKindsTest, TheNitrogenTankSlowsTheZombiesAroundItAfterItsBlast) {
    FortBase& tank = fixed(5);
    zombie& walker = zombie_at({0.0f, 0.0f, 2.0f});
    tank.cost_hp(10, false, false);
    step();
    EXPECT_FALSE(tank.fort_IsObstruct);
    EXPECT_EQ(walker.m_retard, 1.0f);
    step(63);
    EXPECT_EQ(walker.m_retard, 0.5f);
    step(60);
    EXPECT_EQ(walker.m_retard, 0.5f);
    EXPECT_TRUE(tank.object().active_self());
    step(62);
    EXPECT_EQ(walker.m_retard, 1.0f);
    EXPECT_FALSE(tank.object().active_self());
}

// A defence still being placed is carried over the zombies: the turret neither aims nor
// fires, the spikes hurt nobody stepping on them, and a drum or tank destroyed goes back to
// its pool without going off. Once confirmed, the turret fires at the zombie it spared.
TEST_F(FortKindsTest, ADefenceBeingPlacedActsOnlyOnceConfirmed) {
    const struct {
        const char* name;
        int type;
        engine::Vec3 zombie;
        bool destroyed;
    } cases[] = {
        {"turret", 1, {0.0f, 0.0f, 4.0f}, false},
        {"spikes", 2, {0.0f, 0.0f, 0.3f}, false},
        {"oil drum", 3, {0.0f, 0.0f, 2.0f}, true},
        {"nitrogen tank", 5, {0.0f, 0.0f, 2.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FortBase& fort = place(c.type);
        const int hp = fort.fort_hp;
        zombie& near = zombie_at(c.zombie);
        if (c.destroyed) {
            fort.cost_hp(hp, false, false);
        }
        step(120);
        EXPECT_EQ(near.get_hp(), kRunnerHp);
        EXPECT_EQ(near.m_retard, 1.0f);
        EXPECT_EQ(fort.object().active_self(), !c.destroyed);
        if (!c.destroyed) {
            EXPECT_EQ(fort.fort_hp, hp);
            fort.SceneDefineFort();
            step(120);
            if (c.type == 1) {
                EXPECT_EQ(near.get_hp(), 0);
            }
            fort.RecyclingFort();
        }
        near.object().set_active(false);
        step(2);
    }
    EXPECT_EQ(blasts.size(), 0u);
    EXPECT_EQ(count("kill", "\"by\":\"FortJiQiang\""), 1);
}

TEST_F(FortKindsTest, ABarrierGoesBackToItsPoolOnceAtZeroHitPoints) {
    FortBase& fence = fixed(6);
    fence.cost_hp(15, false, false);
    step(3);
    EXPECT_EQ(fence.fort_hp, 0);
    EXPECT_FALSE(fence.object().active_self());
    EXPECT_EQ(count("fort", "\"defence\":\"FortMuZhaLan\""), 1);
}

}  // namespace
}  // namespace bulwark
