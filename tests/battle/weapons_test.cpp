#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/defences/fort_base.h"
#include "battle/units/unit_base.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/bullet_reserve.h"
#include "battle/weapons/grenade.h"
#include "battle/weapons/hand_gun.h"
#include "battle/weapons/landmine.h"
#include "battle/weapons/mini_gun.h"
#include "battle/weapons/submachine_gun.h"
#include "engine/physics/collider.h"
#include "engine/render/decal_painter.h"
#include "tests/support/battle_fixture.h"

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

// The weapons with a decal painter and the ground: a 20 x 1 x 20 box tagged "terrain" whose top
// lies at y = -1, below the bullets' height and within reach of the blood ray from y = 0.
class WeaponDecalTest : public WeaponsTest {
protected:
    WeaponDecalTest() : painter(world.clock()) {
        world.provide<engine::DecalPainter>(&painter);
        ground = &world.create_object("ground");
        ground->set_tag("terrain");
        ground->transform().set_position(Vec3(0.0f, -1.5f, 0.0f));
        ground->add_component<engine::BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
        game->m_blood_textures = {ground_blood};
        game->m_crater_textures = {crater};
    }
    ~WeaponDecalTest() override { world.provide<engine::DecalPainter>(nullptr); }

    std::vector<const engine::Decal*> decals_on(const engine::SceneObject* target) const {
        std::vector<const engine::Decal*> found;
        for (const engine::Decal& decal : painter.decals()) {
            if (decal.target.get() == target) {
                found.push_back(&decal);
            }
        }
        return found;
    }

    engine::DecalPainter painter;
    engine::SceneObject* ground = nullptr;
    engine::TexturePtr body_blood = std::make_shared<engine::Texture>();
    engine::TexturePtr ground_blood = std::make_shared<engine::Texture>();
    engine::TexturePtr crater = std::make_shared<engine::Texture>();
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

// The upgrade is held in percent: 2 s less 20 % is 1.6 s, two levels of 20 % leave 60 %, 1.2 s;
// a negative upgrade saves nothing, and only the character's reload is shortened.
// A gun's section with values it cannot use: each keeps the template's own and is reported
// with the file, the line and the key; the good ones are read.
TEST_F(WeaponsTest, AGunKeepsItsOwnValuesWhereItsSectionHasNoUsableOne) {
    engine::SceneObject& owner = world.create_object("shooter");
    owner.add_component<unit_base>();
    engine::SceneObject& object = world.create_object("faulty", &owner);
    auto& gun = object.add_component<hand_gun>();
    gun.m_unit = &owner;
    engine::SceneObject& shot = world.create_object("bullet", &object);
    shot.add_component<bullet>().m_damage = 9;
    shot.set_active(false);
    gun.m_bullet = &shot;
    gun.m_clip_max = 3;
    gun.static_design_interval = 0.25f;
    step_by(kEighth);
    EXPECT_EQ(shot.get_component<bullet>()->m_damage, 9);
    EXPECT_EQ(gun.m_bullet_max, 6);
    EXPECT_EQ(gun.m_clip_max, 3);
    EXPECT_FLOAT_EQ(gun.static_reload_time, 1.5f);
    EXPECT_FLOAT_EQ(gun.static_design_interval, 0.25f);
    const std::string element = "脚本错误 config/config.xml line 20 <config type=\"gun_faulty\">, ";
    EXPECT_TRUE(log.contains(element + "key attack: \"nan\" is not an integer; keeping 9"));
    EXPECT_TRUE(log.contains(element + "key clip: \"0\" is below 1; keeping 3"));
    EXPECT_TRUE(log.contains(element + "key design_interval: \"0\" is not above 0; keeping 0.25"))
        << ::testing::PrintToString(log.lines());
}

TEST_F(WeaponsTest, ReloadUpgradeShortensOnlyTheCharactersReload) {
    const ReloadCase cases[] = {{"player", 20.0f, 1.6f},
                                {"player", 40.0f, 1.2f},
                                {"player", -10.0f, 2.0f},
                                {"shooter", 20.0f, 2.0f}};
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

// A gun's new bullets come from its reserve while it has some: made before, counted as made
// when brought in, with the damage the gun wrote into its template since, from the muzzle.
// With the reserve spent, the gun copies its template again; a reserve going takes the rest.
TEST_F(WeaponsTest, NewBulletsComeFromTheReserveWhileItHasSome) {
    auto& gun = make_gun<hand_gun>();
    engine::SceneObject& holder = world.create_object("reserves");
    auto& reserve = holder.add_component<bullet_reserve>();
    reserve.fill(*gun.m_bullet, 2, nullptr);
    gun.m_reserve = &reserve;
    gun.m_bullet->get_component<bullet>()->m_damage = 17;
    gun.m_gun_fire_root->transform().set_position(Vec3(1.0f, 2.0f, 3.0f));
    const std::uint64_t components = world.components_made();
    engine::SceneObject* shot = gun.create_bullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(reserve.left(), 1u);
    EXPECT_GT(world.components_made(), components);
    EXPECT_EQ(shot->get_component<bullet>()->m_damage, 17);
    EXPECT_EQ(shot->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
    gun.create_bullet();
    ASSERT_EQ(reserve.left(), 0u);
    EXPECT_NE(gun.create_bullet(), nullptr) << "a spent reserve leaves the gun its copies";
    EXPECT_EQ(gun.m_bullet_res.size(), 3u);

    auto& spare = holder.add_component<bullet_reserve>();
    spare.fill(*gun.m_bullet, 1, nullptr);
    const engine::Ref<bullet_reserve> gone(&spare);
    world.destroy(holder);
    step_by(kEighth);
    EXPECT_FALSE(gone);
}

// Speed 100 at 0.02 s frames covers 2 units a frame. The bullet starts at z 0, steps back to
// z -1 in its first frame and covers z -1..1 in the next; the unit boxes face it at z -0.85
// and 0.85, both on that stretch, so both are hit even without penetration, which only decides
// whether the flight goes on.
TEST_F(WeaponsTest, BulletHitsEverythingOnItsStretchAndStopsUnlessPenetrating) {
    const struct {
        bool penetration;
        int beyond_hp;
    } cases[] = {{false, 100}, {true, 90}};
    for (const auto& c : cases) {
        // The third frame covers z 1..3: only a flight that goes on reaches the box at z 2.5.
        unit_base& beyond = make_target(Vec3(0.0f, 0.0f, 2.5f), 100);
        unit_base& far = make_target(Vec3(0.0f, 0.0f, 0.8f + 0.55f), 100);
        unit_base& near = make_target(Vec3(0.0f, 0.0f, 0.2f - 0.55f), 100);
        bullet& shot = fire_from(Vec3(0.0f, 0.0f, 0.0f), c.penetration);
        step_by(kBulletFrame, 2);
        EXPECT_EQ(near.get_hp(), 90) << c.penetration;
        EXPECT_EQ(far.get_hp(), 90) << c.penetration;
        EXPECT_EQ(shot.m_destroy, !c.penetration);
        step_by(kBulletFrame, 1);
        EXPECT_EQ(beyond.get_hp(), c.beyond_hp) << c.penetration;
        for (unit_base* unit : {&far, &near, &beyond}) {
            world.destroy_immediate(unit->object());
        }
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

// The bullet from z 0 steps back to z -1 and, in its next 0.02 s frame, covers z -1..1 and hits
// the unit whose box spans z -0.85..0.15 at its near face. The body decal goes on the unit's
// mesh at the bullet's new position (z 1), two-sided; the ground blood 2 units past the hit
// point, on the ground at the decal height, one-sided.
TEST_F(WeaponDecalTest, BulletHitsPaintBloodOnTheBodyAndTheGround) {
    const struct {
        const char* what;
        int impact;
        bool blood;
        bool bullet_textures;
        std::size_t body;
        std::size_t ground;
    } cases[] = {
        {"blood on", 0, true, true, 1, 1},
        {"bullet without textures", 0, true, false, 0, 1},
        {"unit that shows no blood", 1, true, true, 0, 0},
        {"blood switched off", 0, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        painter.clear();
        game->m_blood = c.blood;
        unit_base& target = make_target(Vec3(0.0f, 0.0f, -0.35f), 100);
        engine::SceneObject& mesh = world.create_object("mesh", &target.object());
        target.m_mesh = &mesh;
        target.m_impact = c.impact;
        bullet& shot = fire_from(Vec3(0.0f, 0.0f, 0.0f));
        if (c.bullet_textures) {
            shot.m_blood_textures = {body_blood};
        }
        step_by(kBulletFrame, 2);
        ASSERT_EQ(target.get_hp(), 90) << c.what;
        const auto body = decals_on(&mesh);
        ASSERT_EQ(body.size(), c.body) << c.what;
        if (c.body == 1) {
            EXPECT_EQ(body[0]->texture, body_blood);
            EXPECT_TRUE(body[0]->double_sided);
            EXPECT_EQ(body[0]->point, Vec3(0.0f, 0.0f, 1.0f));
            EXPECT_EQ(body[0]->rotation, shot.transform().rotation());
            EXPECT_GE(body[0]->size, 2.0f);
            EXPECT_LE(body[0]->size, 5.0f);
            EXPECT_GE(body[0]->alpha, 0.2f);
        }
        const auto under = decals_on(ground);
        ASSERT_EQ(under.size(), c.ground) << c.what;
        if (c.ground == 1) {
            EXPECT_EQ(under[0]->texture, ground_blood);
            EXPECT_FALSE(under[0]->double_sided);
            EXPECT_NEAR(under[0]->point.z, -0.85f + 2.0f, 1e-3f);
        }
        world.destroy_immediate(target.object());
    }
}

// The bullet's own ground blood: one decal on each "terrain" object its ray along m_dir meets,
// placed at the given position's x and z at height 1.5, facing down, whatever the bullet's
// place; a box in between takes none.
TEST_F(WeaponDecalTest, BulletGroundBloodMarksTheTerrainBelowAtTheGivenPlace) {
    world.create_object("crate").add_component<engine::BoxCollider>(Vec3(1.0f, 0.2f, 1.0f));
    step();
    bullet& shot = fire_from(Vec3(0.0f, 0.5f, 0.0f));
    shot.m_blood_textures = {body_blood};
    game->m_blood = false;
    shot.terrain_blood(Vec3(4.0f, 0.0f, -2.0f));
    EXPECT_TRUE(painter.decals().empty()) << "blood switched off";
    game->m_blood = true;
    shot.terrain_blood(Vec3(4.0f, 0.0f, -2.0f));
    ASSERT_EQ(painter.decals().size(), 1u);
    const engine::Decal& decal = painter.decals()[0];
    EXPECT_EQ(decal.target.get(), ground);
    EXPECT_EQ(decal.texture, body_blood);
    EXPECT_EQ(decal.point, Vec3(4.0f, 1.5f, -2.0f));
    EXPECT_FALSE(decal.double_sided);
    EXPECT_NEAR(decal.normal.y, 1.0f, 1e-4f) << "turned 90 degrees about x, it faces up";
    EXPECT_GE(decal.size, 5.0f);
    EXPECT_LE(decal.size, 15.0f);
    EXPECT_GE(decal.alpha, 0.2f);
}

// A grenade leaves a crater (and hides itself) only when it has crater textures; a landmine
// always does. Both paint on the ground under the blast.
TEST_F(WeaponDecalTest, ExplosivesLeaveACraterOnTheGround) {
    const struct {
        const char* what;
        bool mine;
        bool crater_textures;
        std::size_t craters;
    } cases[] = {
        {"grenade with crater textures", false, true, 1},
        {"grenade without", false, false, 0},
        {"landmine", true, false, 1},
    };
    for (const auto& c : cases) {
        painter.clear();
        engine::SceneObject& object = world.create_object(c.mine ? "mine" : "grenade");
        object.transform().set_position(Vec3(3.0f, 0.0f, 5.0f));
        if (c.mine) {
            auto& mine = object.add_component<landmine>();
            mine.m_tag = "enemy";
            unit_base& zombie = make_target(Vec3(3.0f, 0.0f, 5.0f), 100);
            step();
            mine.on_trigger_enter(*zombie.object().get_component<engine::Collider>());
            world.destroy_immediate(zombie.object());
        } else {
            auto& blast = object.add_component<grenade>();
            blast.m_time = 0.25f;
            blast.m_tag = "enemy";
            if (c.crater_textures) {
                blast.m_crater_textures = {crater};
            }
            step_by(0.25f, 2);
        }
        const auto craters = decals_on(ground);
        ASSERT_EQ(craters.size(), c.craters) << c.what;
        if (c.craters == 1) {
            EXPECT_EQ(craters[0]->texture, crater);
            EXPECT_EQ(craters[0]->point, Vec3(3.0f, 1.5f, 5.0f));
        }
    }
}

}  // namespace
}  // namespace bulwark::testing
