#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/defences/fort_base.h"
#include "battle/units/unit_base.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/grenade.h"
#include "battle/weapons/hand_gun.h"
#include "battle/weapons/landmine.h"
#include "battle/weapons/mini_gun.h"
#include "battle/weapons/submachine_gun.h"
#include "engine/physics/collider.h"
#include "tests/battle/battle_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// Frame times that are exact in binary, so that the counted-down timers reach 0 on the frame
// worked out by hand.
constexpr float kEighth = 0.125f;
constexpr float kBulletFrame = 0.02f;

class WeaponsTest : public BattleTest {
protected:
    // A unit facing +z at the origin carrying a gun of kind Gun with a muzzle at its position
    // and an inactive bullet template.
    template <class Gun>
    Gun& make_gun(const std::string& unit_name = "shooter") {
        engine::SceneObject& owner = world.create_object(unit_name);
        shooter = &owner.add_component<unit_base>();
        engine::SceneObject& object = world.create_object("gun", &owner);
        auto& gun = object.add_component<Gun>();
        gun.m_unit = &owner;
        gun.m_gun_fire_root = &world.create_object("muzzle", &object);
        engine::SceneObject& shot = world.create_object("bullet", &object);
        shot.add_component<bullet>();
        shot.set_active(false);
        gun.m_bullet = &shot;
        step_by(kEighth);
        return gun;
    }

    // A solid unit of the given tag with hp hit points, its collider a 1-unit box.
    unit_base& make_target(Vec3 position, int hp, const std::string& tag = "enemy") {
        engine::SceneObject& object = world.create_object("target");
        object.set_tag(tag);
        object.transform().set_position(position);
        object.add_component<engine::BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));
        auto& unit = object.add_component<unit_base>();
        unit.set_hp(hp);
        return unit;
    }

    // An active bullet at position facing +z, placed as its owner places it.
    bullet& fire_from(Vec3 position, bool penetration = false) {
        engine::SceneObject& muzzle = world.create_object("muzzle");
        muzzle.transform().set_position(position);
        engine::SceneObject& object = world.create_object("bullet");
        auto& shot = object.add_component<bullet>();
        shot.m_penetration = penetration;
        shot.m_damage = 10;
        shot.init(muzzle.transform());
        return shot;
    }

    unit_base* shooter = nullptr;
};

// Bullet 2, interval 0.5 s, reload 1 s at 1/8 s frames. Shot 1 leaves in frame 1 (t 0); the
// interval runs out after 4 frames, so shot 2 leaves in frame 5 (t 0.5) and empties the
// magazine. The reload then runs 8 frames (frames 6-13); the refill is due 0.8 s after frame 5,
// first reached in frame 12 (t 1.375); the next shot leaves in frame 13 (t 1.5).
TEST_F(WeaponsTest, PistolFiresEmptiesAndReloadsOnTime) {
    auto& gun = make_gun<hand_gun>();
    gun.m_bullet_max = 2;
    gun.m_bullet_num = 2;
    gun.static_design_interval = 0.5f;
    gun.static_reload_time = 1.0f;
    shooter->m_fire = true;
    std::vector<int> shot_frames;
    std::vector<int> magazine;
    int previous = gun.m_bullet_num;
    for (int frame = 1; frame <= 13; ++frame) {
        step_by(kEighth);
        if (gun.m_bullet_num < previous) {
            shot_frames.push_back(frame);
        }
        previous = gun.m_bullet_num;
        magazine.push_back(gun.m_bullet_num);
    }
    EXPECT_EQ(shot_frames, (std::vector<int>{1, 5, 13}));
    EXPECT_EQ(magazine[10], 0) << "frame 11: refill not yet due";
    EXPECT_EQ(magazine[11], 2) << "frame 12: full 0.2 s before the reload ends";
    // Shot 1 covers 12.5 units a frame and leaves the field (z 30) long before shot 3, which
    // reuses it.
    EXPECT_EQ(gun.m_bullet_res.size(), 2u);
}

struct ReloadCase {
    const char* unit_name;
    float upgrade;
    float expected;
};

// 2 s less 20 % is 1.6 s, for the character only.
TEST_F(WeaponsTest, ReloadUpgradeShortensOnlyTheCharactersReload) {
    const ReloadCase cases[] = {{"player", 0.2f, 1.6f}, {"shooter", 0.2f, 2.0f}};
    for (const ReloadCase& c : cases) {
        auto& gun = make_gun<hand_gun>(c.unit_name);
        shooter->m_addition_time_out = c.upgrade;
        gun.static_reload_time = 2.0f;
        gun.reload();
        EXPECT_FLOAT_EQ(gun.m_reload_continued, c.expected) << c.unit_name;
    }
}

// At 1/8 s frames the 1 s spin-up is 8 counted frames; releasing in between starts it again.
TEST_F(WeaponsTest, MinigunSpinUpRestartsOnEveryPress) {
    auto& gun = make_gun<mini_gun>();
    gun.m_bullet_max = 100;
    gun.m_bullet_num = 100;
    gun.static_design_interval = kEighth;
    shooter->m_fire = true;
    step_by(kEighth, 5);
    EXPECT_EQ(gun.m_bullet_num, 100);
    shooter->m_fire = false;
    step_by(kEighth);
    shooter->m_fire = true;
    step_by(kEighth, 7);
    EXPECT_EQ(gun.m_bullet_num, 100) << "7 of 8 spin-up frames";
    step_by(kEighth);
    EXPECT_EQ(gun.m_bullet_num, 99);
}

// Spread limit 4 at 1/8 s frames grows by 1/8 x 4 x 5 = 2.5 per shot while below 4: 2.5, then
// 5, then no more; releasing the trigger resets it.
TEST_F(WeaponsTest, SubmachineGunSpreadGrowsToItsLimitAndResets) {
    auto& gun = make_gun<submachine_gun>();
    gun.m_bullet_max = 30;
    gun.m_bullet_num = 30;
    gun.static_design_interval = kEighth;
    gun.m_rand = engine::Vec2(0.0f, 4.0f);
    shooter->m_fire = true;
    std::vector<float> spread;
    for (int i = 0; i < 3; ++i) {
        step_by(kEighth);
        spread.push_back(gun.m_rand.x);
    }
    EXPECT_EQ(spread, (std::vector<float>{2.5f, 5.0f, 5.0f}));
    shooter->m_fire = false;
    step_by(kEighth);
    EXPECT_EQ(gun.m_rand.x, 0.0f);
}

TEST_F(WeaponsTest, ReloadMessageReloadsActiveGunsOnly) {
    auto& shown = make_gun<hand_gun>();
    auto& hidden = make_gun<hand_gun>();
    for (hand_gun* gun : {&shown, &hidden}) {
        gun->m_bullet_max = 5;
        gun->m_bullet_num = 5;
        gun->static_reload_time = 1.0f;
    }
    hidden.object().set_active(false);
    cmessage_center::post(make_message("reload"));
    step_by(kEighth);
    EXPECT_GT(shown.m_reload_continued, 0.0f);
    EXPECT_EQ(hidden.m_reload_continued, 0.0f);
}

// A bullet made new by its gun starts at the muzzle with the muzzle as its origin, whatever
// its template holds.
TEST_F(WeaponsTest, NewBulletStartsFromTheMuzzle) {
    auto& gun = make_gun<hand_gun>();
    gun.m_gun_fire_root->transform().set_position(Vec3(1.0f, 2.0f, 3.0f));
    gun.m_bullet->get_component<bullet>()->m_root_pos = Vec3(9.0f, 9.0f, 9.0f);
    engine::SceneObject* shot = gun.create_bullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->get_component<bullet>()->m_root_pos, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(shot->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
}

// Speed 100 at 0.02 s frames covers 2 units a frame. The bullet starts at z 0, steps back to
// z -1 in its first frame and covers z -1..1 in the next; the unit boxes face it at z -0.85
// and 0.85, both on that stretch. Without penetration only the nearer is hit.
TEST_F(WeaponsTest, BulletHitsNearestFirstAndStopsUnlessPenetrating) {
    const struct {
        bool penetration;
        int near_hp;
        int far_hp;
    } cases[] = {{false, 90, 100}, {true, 90, 90}};
    for (const auto& c : cases) {
        unit_base& far = make_target(Vec3(0.0f, 0.0f, 0.8f + 0.55f), 100);
        unit_base& near = make_target(Vec3(0.0f, 0.0f, 0.2f - 0.55f), 100);
        bullet& shot = fire_from(Vec3(0.0f, 0.0f, 0.0f), c.penetration);
        step_by(kBulletFrame, 2);
        EXPECT_EQ(near.get_hp(), c.near_hp) << c.penetration;
        EXPECT_EQ(far.get_hp(), c.far_hp) << c.penetration;
        EXPECT_EQ(shot.m_destroy, !c.penetration);
        world.destroy_immediate(far.object());
        world.destroy_immediate(near.object());
    }
}

// Defence flags: a wall stops bullets; with an auger of 4 the character's bullet passes it
// while within 4 units of its muzzle. A spike trap (no flags) lets bullets pass. The bullet
// from z 0 reaches the far unit at z 8 in its fifth flight frame.
TEST_F(WeaponsTest, DefenceFlagsDecideWhetherBulletsPass) {
    const struct {
        const char* what;
        float wall_z;
        bool stops;
        bool auger;
        bool far_hit;
    } cases[] = {
        {"wall", 3.0f, true, false, false},
        {"wall with auger, near", 3.0f, true, true, true},
        {"wall with auger, beyond", 5.5f, true, true, false},
        {"spike trap", 3.0f, false, false, true},
    };
    for (const auto& c : cases) {
        engine::SceneObject& wall = world.create_object("wall");
        wall.set_tag("fort");
        wall.transform().set_position(Vec3(0.0f, 0.0f, c.wall_z));
        wall.add_component<engine::BoxCollider>(Vec3(2.0f, 2.0f, 0.2f));
        auto& fort = wall.add_component<FortBase>();
        fort.fort_hp = 50;
        fort.fort_bullet = c.stops;
        fort.fort_IsPenetrate = !c.stops;
        fort.fort_bullet_auger = c.auger;
        fort.fort_bullet_auger_distance = 4.0f;
        unit_base& far = make_target(Vec3(0.0f, 0.0f, 8.0f), 100);
        fire_from(Vec3(0.0f, 0.0f, 0.0f), true);
        step_by(kBulletFrame, 7);
        EXPECT_EQ(far.get_hp() < 100, c.far_hit) << c.what;
        world.destroy_immediate(wall);
        world.destroy_immediate(far.object());
    }
}

TEST_F(WeaponsTest, BulletLeavingTheFieldEnds) {
    engine::SceneObject& muzzle = world.create_object("muzzle");
    muzzle.transform().set_position(Vec3(0.0f, 0.0f, 29.5f));
    auto& shot = world.create_object("bullet").add_component<bullet>();
    shot.init(muzzle.transform());
    step_by(kBulletFrame, 2);
    EXPECT_TRUE(shot.m_destroy);
    step_by(kBulletFrame);
    EXPECT_FALSE(shot.object().active_self());
}

// Fuse 2 s at 1/4 s frames: the eighth frame sets it off. Range 3: the enemy at 2 is hurt, the
// enemy at 4 and the player at 1 are not.
TEST_F(WeaponsTest, GrenadeHurtsUnitsOfItsTagInRangeAfterItsFuse) {
    unit_base& hit = make_target(Vec3(2.0f, 0.0f, 0.0f), 100);
    unit_base& far = make_target(Vec3(4.0f, 0.0f, 0.0f), 100);
    unit_base& own = make_target(Vec3(1.0f, 0.0f, 0.0f), 100, "player");
    for (unit_base* unit : {&hit, &far, &own}) {
        game->m_units.emplace_back(&unit->object());
    }
    auto& blast = world.create_object("grenade").add_component<grenade>();
    blast.m_time = 2.0f;
    blast.m_tag = "enemy";
    step_by(0.25f);
    blast.m_range = 3.0f;
    blast.m_damage = 30;
    step_by(0.25f, 6);
    EXPECT_EQ(hit.get_hp(), 100);
    step_by(0.25f);
    EXPECT_EQ(hit.get_hp(), 70);
    EXPECT_GT(hit.m_force_value, 0.0f);
    EXPECT_EQ(far.get_hp(), 100);
    EXPECT_EQ(own.get_hp(), 100);
}

// Two zombies entering in the same step set the mine off once: each loses the damage once. A
// defence entering first does nothing.
TEST_F(WeaponsTest, LandmineExplodesOnceForTheFirstZombie) {
    unit_base& a = make_target(Vec3(0.5f, 0.0f, 0.0f), 100);
    unit_base& b = make_target(Vec3(-0.5f, 0.0f, 0.0f), 100);
    game->m_units.emplace_back(&a.object());
    game->m_units.emplace_back(&b.object());
    engine::SceneObject& wall = world.create_object("wall");
    wall.set_tag("fort");
    auto& wall_collider = wall.add_component<engine::BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));
    auto& mine = world.create_object("mine").add_component<landmine>();
    mine.m_tag = "enemy";
    step();
    mine.m_range = 2.0f;
    mine.m_damage = 40;
    mine.on_trigger_enter(wall_collider);
    EXPECT_EQ(a.get_hp(), 100);
    mine.on_trigger_enter(*a.object().get_component<engine::Collider>());
    mine.on_trigger_enter(*b.object().get_component<engine::Collider>());
    EXPECT_EQ(a.get_hp(), 60);
    EXPECT_EQ(b.get_hp(), 60);
}

}  // namespace
}  // namespace bulwark::testing
