#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/survivors/surviving_flamethrower.h"
#include "battle/survivors/surviving_rpg.h"
#include "battle/survivors/surviving_shooters.h"
#include "battle/survivors/surviving_unit.h"
#include "battle/weapons/bullet.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "tests/battle/defences/kinds_fixture.h"

namespace bulwark {
namespace {

// A row and a section per kind, with round numbers (hit points enough to outlast the zombies
// biting them); the rocket's blast has its own section.
constexpr const char* kSurvivorRows = R"(
    <config type="surviving_props" v0="id,1" v1="prefab,SurvuvingBow" v2="hp,5" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,10" v7="suffer,1" v8="is_woman,0"/>
    <config type="SurvuvingBow" v0="attack,10" v1="design_interval,0.5" v2="bullet,3" v3="reload,2"/>
    <config type="surviving_props" v0="id,2" v1="prefab,SurvuvingShotGun" v2="hp,5000" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,10" v7="suffer,1" v8="is_woman,0"/>
    <config type="SurvuvingShotGun" v0="attack,3" v1="design_interval,0.5" v2="bullet,2" v3="reload,1"/>
    <config type="surviving_props" v0="id,3" v1="prefab,SurvuvingRPG" v2="hp,5000" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,10" v7="suffer,1" v8="is_woman,0"/>
    <config type="SurvuvingRPG" v0="attack,0" v1="design_interval,0.5" v2="bullet,1" v3="reload,1"/>
    <config type="rocket" v0="attack,7" v1="range,3"/>
    <config type="surviving_props" v0="id,4" v1="prefab,SurvivingFlamethrower" v2="hp,5000" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,5" v7="suffer,1" v8="is_woman,1"/>
    <config type="SurvivingFlamethrower" v0="attack,4" v1="design_interval,0.25" v2="bullet,1" v3="reload,2"/>
    <config type="surviving_props" v0="id,5" v1="prefab,SurvivingUnit" v2="hp,5000" v3="speed,2" v4="attack_range,2" v5="attack_speed,1" v6="guard_range,6" v7="suffer,1" v8="is_woman,0"/>
    <config type="SurvivingUnit" v0="attack,0" v1="design_interval,0" v2="bullet,1" v3="reload,0"/>
    <config type="surviving_props" v0="id,6" v1="prefab,SurvuvingStrikerShotgun" v2="hp,5000" v3="speed,0" v4="attack_range,0" v5="attack_speed,0" v6="guard_range,10" v7="suffer,1" v8="is_woman,0"/>
    <config type="SurvuvingStrikerShotgun" v0="attack,20" v1="design_interval,0.5" v2="bullet,2" v3="reload,1"/>
    <config type="surviving_data" v0="index,1" v1="gold,10"/>
</configs>
)";

constexpr int kRunnerHp = 70;
constexpr int kTough = 100000;

class SurvivorsTest : public testing::KindsTest {
protected:
    SurvivorsTest() : KindsTest(kSurvivorRows) {}

    // Set up at the position, facing +z, and still being placed.
    template <class Kind>
    Kind& placing(int type, engine::Vec3 position = engine::Vec3::zero()) {
        engine::SceneObject* object = forts->GetSurviving(type);
        object->transform().set_parent(&fort_root->transform(), engine::KeepWorldPose::yes);
        object->transform().set_position(position);
        object->set_active(true);
        auto& kind = *object->get_component<Kind>();
        kind.InitFortDate(type);
        return kind;
    }

    // Set up at the position and fixed there, as a level script leaves it, facing +z.
    template <class Kind>
    Kind& survivor(int type, engine::Vec3 position = engine::Vec3::zero()) {
        Kind& kind = placing<Kind>(type, position);
        kind.SceneDefineFort();
        return kind;
    }

    // Frames (from 1) at which the value changed while stepping n frames.
    template <class Read>
    std::vector<int> changes(int n, Read read) {
        std::vector<int> at;
        auto last = read();
        for (int frame = 1; frame <= n; ++frame) {
            step();
            auto now = read();
            if (now != last) {
                at.push_back(frame);
            }
            last = now;
        }
        return at;
    }
};

// Magazine 3, interval 0.5, reload 2: three shots about 0.5 s apart; the third empties the
// magazine and stops the firing; the reload state plays 0.1 s later and firing resumes with a
// full magazine 1.8 s after the third shot.
TEST_F(SurvivorsTest, ABowShootsItsMagazineThenReloads) {
    auto& bow = survivor<SurvuvingBow>(1);
    zombie_at({0.0f, 0.0f, 6.0f}, false, kRunner, kTough);
    std::vector<std::pair<int, int>> shots;
    int reload_state = 0;
    int refilled = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        const int before = bow.m_bullet_num;
        step();
        if (bow.m_bullet_num < before) {
            shots.emplace_back(frame, bow.m_bullet_num);
        }
        if (!reload_state &&
            bow.get_component<engine::Animator>()->current_state_name() == "Reload") {
            reload_state = frame;
        }
        if (!refilled && shots.size() == 3 && bow.m_start_fire) {
            refilled = frame;
            EXPECT_EQ(bow.m_bullet_num, 3);
        }
    }
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0].first, 1);
    EXPECT_NEAR(shots[1].first - shots[0].first, 30, 1);
    EXPECT_NEAR(shots[2].first - shots[1].first, 30, 1);
    EXPECT_NEAR(reload_state - shots[2].first, 6, 1);
    EXPECT_NEAR(refilled - shots[2].first, 108, 1);
}

// The attack is the survivor's, put into each shot when it fires; the shared template keeps
// its own value; a new bullet leaves from the muzzle.
TEST_F(SurvivorsTest, EachShotLeavesTheMuzzleWithItsOwnersValues) {
    auto& bow = survivor<SurvuvingBow>(1);
    EXPECT_EQ(bow.m_bullet->get_component<bullet>()->m_damage, 1);
    zombie_at({0.0f, 0.0f, 6.0f}, false, kRunner, kTough);
    bow.m_damage = 42;
    step();
    ASSERT_EQ(game->m_bullet_res.size(), 1u);
    const bullet& shot = *game->m_bullet_res[0]->get_component<bullet>();
    EXPECT_EQ(shot.m_damage, 42);
    EXPECT_EQ(shot.m_shooter, "SurvuvingBow");
    EXPECT_EQ(shot.m_root_pos, bow.m_gun_fire_root->transform().position());
    EXPECT_EQ(bow.m_bullet->get_component<bullet>()->m_damage, 1);
}

// Magazine 2: each shot puts five bullets into the air, each turned by its own whole number of
// degrees within 5 of the heading; the second shot starts the reload.
TEST_F(SurvivorsTest, AShotgunFiresFivePelletsAShotWithWholeDegreeSpread) {
    auto& shotgun = survivor<SurvuvingShotGun>(2);
    zombie_at({0.0f, 0.0f, 6.0f}, false, kRunner, kTough);
    step();
    ASSERT_EQ(game->m_bullet_res.size(), 5u);
    const float heading = shotgun.transform().euler_angles().y;
    for (const auto& pellet : game->m_bullet_res) {
        float turn = pellet->transform().euler_angles().y - heading;
        turn = std::remainder(turn, 360.0f);
        EXPECT_LE(std::fabs(turn), 5.0f + 1e-3f);
        EXPECT_NEAR(turn, std::round(turn), 1e-3f);
    }
    EXPECT_TRUE(shotgun.m_start_fire);
    step(31);
    EXPECT_EQ(shotgun.m_bullet_num, 0);
    EXPECT_FALSE(shotgun.m_start_fire);
}

// Its slugs come from the shared list and are reused once their flight is over.
TEST_F(SurvivorsTest, TheStrikersSlugsAreReusedFromTheSharedList) {
    survivor<SurvuvingStrikerShotgun>(6);
    zombie_at({0.0f, 0.0f, 6.0f}, false, kRunner, kTough);
    step(300);
    EXPECT_LE(game->m_bullet_res.size(), 2u);
    for (const auto& slug : game->m_bullet_res) {
        ASSERT_TRUE(slug);
        EXPECT_EQ(slug->parent(), &game->object());
        EXPECT_EQ(slug->get_component<bullet>()->m_damage, 20);
    }
}

// Magazine 1: the shot hides the launcher's rocket and reloads; "Shoot_b" falls 0.5 s later
// and the rocket shows again when the reload ends (0.8 s).
TEST_F(SurvivorsTest, TheRocketLauncherHidesItsRocketUntilTheReloadEnds) {
    auto& launcher = survivor<SurvuvingRPG>(3);
    zombie_at({0.0f, 0.0f, 9.0f}, false, kRunner, kTough);
    step();
    EXPECT_FALSE(launcher.Rocket->active_self());
    EXPECT_FALSE(launcher.m_start_fire);
    EXPECT_TRUE(launcher.get_component<engine::Animator>()->get_bool("Shoot_b"));
    step(31);
    EXPECT_FALSE(launcher.get_component<engine::Animator>()->get_bool("Shoot_b"));
    EXPECT_FALSE(launcher.Rocket->active_self());
    int shown = 32;
    while (!launcher.Rocket->active_self() && shown < 120) {
        step();
        ++shown;
    }
    EXPECT_NEAR(shown, 49, 1);
    EXPECT_TRUE(launcher.m_start_fire);
}

// The rocket leaves the field past 30 on either side, by x or by z.
TEST_F(SurvivorsTest, ARocketIsDestroyedPastTheFieldOnEitherSide) {
    auto& launcher = survivor<SurvuvingRPG>(3, {0.0f, 0.0f, -5.0f});
    const struct {
        engine::Vec3 position;
        engine::Vec3 heading;
        bool gone;
    } cases[] = {
        {{-29.9f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, true},
        {{29.9f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
        {{0.0f, 1.0f, -29.9f}, {0.0f, 0.0f, -1.0f}, true},
        {{0.0f, 1.0f, 29.9f}, {0.0f, 0.0f, 1.0f}, true},
        {{-20.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        engine::SceneObject& rocket = world.instantiate(*launcher.m_bullet);
        rocket.transform().set_position(c.position);
        rocket.transform().set_forward(c.heading);
        rocket.set_active(true);
        const engine::Ref<engine::SceneObject> flying(&rocket);
        step(2);
        EXPECT_EQ(!flying, c.gone) << c.position.x << " " << c.position.z;
    }
}

// Damage 7 within range 3: the zombies in range take it as an explosion and are pushed with
// 7 / 2 = 3; one at 4 is spared.
TEST_F(SurvivorsTest, ARocketBlastHurtsAndPushesTheZombiesInItsRange) {
    auto& launcher = survivor<SurvuvingRPG>(3, {0.0f, 0.0f, -10.0f});
    launcher.set_enabled(false);
    zombie& hit = zombie_at({0.0f, 0.0f, 0.0f});
    zombie& beside = zombie_at({2.0f, 0.0f, 1.0f});
    zombie& spared = zombie_at({4.0f, 0.0f, 0.0f});
    engine::SceneObject& rocket = world.instantiate(*launcher.m_bullet);
    rocket.transform().set_position({0.0f, 1.0f, -1.5f});
    rocket.set_active(true);
    step(12);
    EXPECT_EQ(hit.get_hp(), kRunnerHp - 7);
    EXPECT_EQ(beside.get_hp(), kRunnerHp - 7);
    EXPECT_EQ(spared.get_hp(), kRunnerHp);
    EXPECT_GT(beside.m_force_value, 0.0f);
    EXPECT_EQ(spared.m_force_value, 0.0f);
    EXPECT_EQ(count("kill", "SurvuvingRPG"), 0);
}

// Interval 0.25: a zombie in the flame first burns at the fourth burst, then at every burst;
// the sound starts once and ramps up.
TEST_F(SurvivorsTest, TheFlameBurnsAZombieFromItsFourthBurstOn) {
    auto& flamer = survivor<SurvivingFlamethrower>(4);
    auto clip = std::make_shared<engine::AudioClip>("flame", "flame.wav", 30.0f, 1, 44100);
    flamer.m_audioSource->set_clip(clip);
    zombie& burning = zombie_at({0.0f, 0.0f, 2.5f}, false, kRunner, kTough);
    int bursts = 0;
    std::vector<int> burning_bursts;
    int last_hp = burning.get_hp();
    for (int frame = 1; frame <= 110; ++frame) {
        step();
        if (flamer.design_interval == flamer.static_design_interval && flamer.fire->active_self()) {
            ++bursts;
        }
        if (burning.get_hp() < last_hp) {
            burning_bursts.push_back(bursts);
            EXPECT_EQ(last_hp - burning.get_hp(), 4);
        }
        last_hp = burning.get_hp();
    }
    EXPECT_TRUE(flamer.fire->active_self());
    ASSERT_GE(burning_bursts.size(), 3u);
    EXPECT_EQ(burning_bursts[0], 4);
    EXPECT_EQ(burning_bursts[1], 5);
    EXPECT_EQ(burning_bursts[2], 6);
    EXPECT_TRUE(flamer.m_audioSource->is_playing());
    EXPECT_GT(flamer.m_audioSource->time(), 1.0f);
    EXPECT_FLOAT_EQ(flamer.m_audioSource->volume(), 1.0f);
}

// A survivor still being placed neither lures the zombie beside it, nor walks to it, nor
// attacks it, whatever its kind; confirmed, it does.
TEST_F(SurvivorsTest, ASurvivorBeingPlacedFightsOnlyOnceConfirmed) {
    const struct {
        const char* name;
        int type;
    } kinds[] = {{"bow", 1},          {"shotgun", 2}, {"rocket launcher", 3},
                 {"flamethrower", 4}, {"melee", 5},   {"striker", 6}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        SurvivingBase& placed = placing<SurvivingBase>(k.type);
        zombie& near = zombie_at({0.0f, 0.0f, 2.5f}, false, kRunner, kTough);
        step(240);
        EXPECT_EQ(near.get_hp(), near.get_max_hp());
        EXPECT_NE(near.m_target.get(), &placed.object());
        EXPECT_EQ(placed.transform().position(), engine::Vec3::zero());
        EXPECT_EQ(placed.m_bullet_num, placed.m_bullet_max);
        placed.SceneDefineFort();
        step(240);
        EXPECT_LT(near.get_hp(), near.get_max_hp());
        EXPECT_EQ(near.m_target.get(), &placed.object());
        placed.RecyclingFort();
        near.object().set_active(false);
        step(2);
    }
}

// "attack_range" 2: a zombie at 2.0 is in reach and the survivor stays; at 2.01 it walks.
TEST_F(SurvivorsTest, TheMeleeSurvivorWalksOnlyWhenItsTargetIsOutOfReach) {
    const float distances[] = {2.0f, 2.01f};
    for (float d : distances) {
        SCOPED_TRACE(d);
        const float x = d <= 2.0f ? -5.0f : 5.0f;
        auto& brawler = survivor<SurvivingUnit>(5, {x, 0.0f, -20.0f});
        zombie& target = zombie_at({x, 0.0f, -20.0f + d}, false, kRunner, kTough);
        step();
        ASSERT_EQ(brawler._target_unit.get(), &target.object());
        const engine::Vec3 before = brawler.transform().position();
        step();
        EXPECT_EQ(brawler.transform().position() == before, d <= 2.0f);
    }
}

// Its first hit lands after 2 s in reach: the target and two more zombies in front take its
// attack; the fourth does not.
TEST_F(SurvivorsTest, TheMeleeSurvivorHitsItsTargetAndTwoMoreInFront) {
    auto& brawler = survivor<SurvivingUnit>(5);
    zombie& target = zombie_at({0.0f, 0.0f, 1.0f}, false, kRunner, kTough);
    zombie& left = zombie_at({-0.6f, 0.0f, 1.6f}, false, kRunner, kTough);
    zombie& right = zombie_at({0.6f, 0.0f, 1.6f}, false, kRunner, kTough);
    zombie& fourth = zombie_at({0.0f, 0.0f, 1.9f}, false, kRunner, kTough);
    step(115);
    EXPECT_EQ(target.get_hp(), target.get_max_hp());
    step(10);
    const int hit = target.get_max_hp() - brawler.fort_attack;
    EXPECT_EQ(target.get_hp(), hit);
    const int others = (left.get_hp() == hit) + (right.get_hp() == hit) + (fourth.get_hp() == hit);
    EXPECT_EQ(others, 2);
}

// With no zombie in range it walks home and stands within 0.25 of it.
TEST_F(SurvivorsTest, TheMeleeSurvivorWalksBackHome) {
    auto& brawler = survivor<SurvivingUnit>(5, {1.0f, 0.0f, 1.0f});
    brawler.DefineFort(nullptr);
    brawler.transform().set_position({1.0f, 0.0f, 3.0f});
    step(120);
    const engine::Vec3 at = brawler.transform().position();
    EXPECT_LE(engine::Vec3::distance(at, brawler.start_pos), 0.26f);
    step(10);
    EXPECT_EQ(brawler.transform().position(), at);
    EXPECT_EQ(brawler.get_component<engine::Animator>()->get_float("Speed_f"), 0.0f);
}

// 5 hit points hit for 8: the death plays at the next frame and the survivor is back in its
// pool 2 s later.
TEST_F(SurvivorsTest, ADeadSurvivorGoesBackToItsPoolTwoSecondsLater) {
    auto& bow = survivor<SurvuvingBow>(1);
    bow.cost_hp(8, false, false);
    step();
    const std::string state = bow.get_component<engine::Animator>()->current_state_name();
    EXPECT_TRUE(state == "Death_01" || state == "Death_02") << state;
    step(115);
    EXPECT_TRUE(bow.object().active_self());
    step(10);
    EXPECT_FALSE(bow.object().active_self());
    EXPECT_EQ(count("fort", "\"defence\":\"SurvuvingBow\""), 1);
}

// The game state hides a survivor's floating HUD (its own, not a unit's) when it cancels its
// placement or a pool takes it back.
TEST_F(SurvivorsTest, TheGameStateHidesASurvivorsFloatingHud) {
    auto& bow = survivor<SurvuvingBow>(1);
    engine::SceneObject& hud = world.create_object("hud");
    bow.m_hud_player = &hud;
    sys::HideUnitHUD(bow.object());
    EXPECT_FALSE(hud.active_self());
    hud.set_active(true);
    forts->PushSurviving(1, &bow.object());
    EXPECT_FALSE(hud.active_self());
}

// A survivor still standing at a level's end goes with the level's defences, and its floating
// HUD with it: no bar is left over the empty ground of the next level.
TEST_F(SurvivorsTest, ASurvivorAliveAtTheLevelsEndTakesItsFloatingHudAlong) {
    auto& bow = survivor<SurvuvingBow>(1);
    engine::SceneObject& hud = world.create_object("hud");
    bow.m_hud_player = &hud;
    const engine::Ref<engine::SceneObject> bar = &hud;
    cmessage_center::post(make_message("restart_game"));
    step(2);
    EXPECT_FALSE(bar);
}

// Cancel on the edit HUD of a bought survivor: back to its pool with its price refunded, the
// survivor list reopened.
TEST_F(SurvivorsTest, CancellingASurvivorBeingPlacedRefundsItsPrice) {
    game->set_gold(10);
    ASSERT_TRUE(game->PuySurviving(1));
    game->InitfortObject(1, false, engine::Vec3(-1.0f, 0.0f, -1.0f));
    ASSERT_TRUE(game->m_now_edit_surviving);
    auto& bow = *game->m_now_edit_surviving->get_component<SurvuvingBow>();
    const int gold = game->get_gold();
    bow.CancelFort(nullptr);
    step();
    EXPECT_FALSE(bow.object().active_self());
    EXPECT_FALSE(game->m_now_edit_surviving);
    EXPECT_EQ(game->get_gold(), gold + 10);
    EXPECT_EQ(received("open_surviving").size(), 1u);
}

}  // namespace
}  // namespace bulwark
