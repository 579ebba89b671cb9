#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/units/unit_base.h"
#include "battle/weapons/bullet.h"
#include "battle/weapons/hand_gun.h"
#include "battle/weapons/shot_gun.h"
#include "battle/weapons/sniper_gun.h"
#include "core/object_pool.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {
namespace {

// Exact in binary, so that the counted-down timers reach 0 on the frame worked out by hand.
constexpr float kFrame = 0.125f;

// Records where each activated copy of a gun's muzzle effect or shell sits: the templates are
// inactive, so every entry is one copy made by a shot.
class CopyRecorder : public engine::Component {
    BULWARK_COMPONENT(CopyRecorder)

public:
    std::vector<engine::SceneObject*>* parents = nullptr;

protected:
    void on_enable() override {
        if (parents) {
            engine::Transform* parent = transform().parent();
            parents->push_back(parent ? &parent->object() : nullptr);
        }
    }
};

enum class Kind { pistol, shotgun, sniper };

class GunCycleTest : public BattleTest {
protected:
    // A unit at the origin facing +z carrying a gun of the kind, with a muzzle, an inactive
    // bullet template and inactive effect and shell templates under the gun object.
    gun_base& make_gun(Kind kind) {
        engine::SceneObject& owner = world.create_object("shooter");
        shooter = &owner.add_component<unit_base>();
        engine::SceneObject& object = world.create_object("gun", &owner);
        gun_base* gun = nullptr;
        switch (kind) {
            case Kind::pistol:
                gun = &object.add_component<hand_gun>();
                break;
            case Kind::shotgun:
                gun = &object.add_component<shot_gun>();
                break;
            case Kind::sniper:
                gun = &object.add_component<sniper_gun>();
                break;
        }
        gun->m_unit = &owner;
        gun->m_gun_fire_root = &world.create_object("muzzle", &object);
        engine::SceneObject& shot = world.create_object("bullet", &object);
        shot.add_component<bullet>();
        shot.set_active(false);
        gun->m_bullet = &shot;
        gun->m_gun_fire_effect = &recorded_template("effect", object, effects);
        gun->m_bullet_case = &recorded_template("shell", object, shells);
        // The first frame reads the gun's (absent) section; the values are set afterwards.
        step_by(kFrame);
        current = gun;
        return *gun;
    }

    engine::SceneObject& recorded_template(const std::string& name, engine::SceneObject& parent,
                                           std::vector<engine::SceneObject*>& parents) {
        engine::SceneObject& object = world.create_object(name, &parent);
        object.add_component<CopyRecorder>().parents = &parents;
        object.set_active(false);
        return object;
    }

    // Holds the trigger for the given frames; the frames (from 1) in which a shell left. The
    // bullets made by the first shot are kept in first_volley.
    std::vector<int> shot_frames(int frames) {
        shooter->m_fire = true;
        std::vector<int> shots;
        for (int frame = 1; frame <= frames; ++frame) {
            const std::size_t before = shells.size();
            step_by(kFrame);
            if (shells.size() > before) {
                if (shots.empty()) {
                    first_volley = current->m_bullet_res.size();
                }
                shots.push_back(frame);
            }
        }
        return shots;
    }

    unit_base* shooter = nullptr;
    gun_base* current = nullptr;
    std::size_t first_volley = 0;
    std::vector<engine::SceneObject*> effects;
    std::vector<engine::SceneObject*> shells;
};

struct CycleCase {
    const char* what;
    Kind kind;
    int bullet;
    float interval;
    float reload;
    int frames;
    std::vector<int> shots;
    std::size_t bullets_per_shot;
    // The muzzle effect copy stays beside the effect (under the gun) or stands alone.
    bool effect_under_gun;
};

// Frames of 1/8 s; a timer set in frame n with t seconds runs out in frame n + 8t, and the
// refill is due 0.2 s before the reload ends, so it never holds a shot back here.
// - shotgun, 2 rounds 0.25 s apart, reload 0.5 s: shots in 1 and 3; the second empties the
//   magazine, the reload runs out in 3 + 4 = 7.
// - sniper, 2 rounds 1 s apart, reload 0.5 s: shots in 1 and 9; the emptying shot re-arms
//   after 0.2 s (by frame 11) instead of 1 s, so the reload decides: 9 + 4 = 13.
// - pistol with the same values: the emptying shot re-arms after the full 1 s, 9 + 8 = 17.
// - sniper, 1 round, reload 0.125 s: every shot empties the magazine; the reload has run out
//   a frame later, but the 0.2 s delay holds the next shot back to the second frame.
TEST_F(GunCycleTest, ShotsLeaveOnTheFramesWorkedOutByHand) {
    const CycleCase cases[] = {
        {"shotgun", Kind::shotgun, 2, 0.25f, 0.5f, 8, {1, 3, 7}, 5, false},
        {"sniper, reload decides", Kind::sniper, 2, 1.0f, 0.5f, 16, {1, 9, 13}, 1, true},
        {"pistol, interval decides", Kind::pistol, 2, 1.0f, 0.5f, 17, {1, 9, 17}, 1, true},
        {"sniper, delay decides", Kind::sniper, 1, 1.0f, 0.125f, 6, {1, 3, 5}, 1, true},
    };
    for (const CycleCase& c : cases) {
        gun_base& gun = make_gun(c.kind);
        gun.m_bullet_max = c.bullet;
        gun.m_bullet_num = c.bullet;
        gun.static_design_interval = c.interval;
        gun.static_reload_time = c.reload;
        EXPECT_EQ(shot_frames(c.frames), c.shots) << c.what;
        EXPECT_EQ(first_volley, c.bullets_per_shot) << c.what;
        ASSERT_EQ(effects.size(), c.shots.size()) << c.what << ": one effect copy a shot";
        EXPECT_EQ(effects[0], c.effect_under_gun ? &gun.object() : nullptr) << c.what;
        // The shells stand apart from the gun, in a pool of their own among the roots.
        ASSERT_NE(shells[0], nullptr) << c.what;
        EXPECT_EQ(shells[0]->parent(), nullptr) << c.what;
        EXPECT_NE(shells[0]->get_component<ObjectPool>(), nullptr) << c.what;
        shooter->m_fire = false;
        step_by(kFrame);
        world.destroy_immediate(shooter->object());
        effects.clear();
        shells.clear();
    }
}

// Each pellet of a shotgun round turns by its own random yaw within the spread of 10 degrees.
TEST_F(GunCycleTest, ShotgunPelletsSpreadEachByItsOwnYaw) {
    gun_base& gun = make_gun(Kind::shotgun);
    gun.m_bullet_max = 5;
    gun.m_bullet_num = 5;
    gun.m_rand = engine::Vec2(10.0f, 0.0f);
    shot_frames(1);
    EXPECT_EQ(gun.m_bullet_num, 4) << "five pellets are one round";
    ASSERT_EQ(gun.m_bullet_res.size(), 5u);
    std::vector<float> yaws;
    for (const auto& pellet : gun.m_bullet_res) {
        float yaw = pellet->transform().euler_angles().y;
        yaw = yaw > 180.0f ? yaw - 360.0f : yaw;
        EXPECT_LE(std::fabs(yaw), 10.0f + 1e-3f);
        yaws.push_back(yaw);
    }
    bool differ = false;
    for (float yaw : yaws) {
        differ = differ || std::fabs(yaw - yaws[0]) > 1e-3f;
    }
    EXPECT_TRUE(differ) << "the pellets share one yaw";
}

// The shotgun and the sniper rifle ignore "full_gun", which the pistol answers with a refill;
// all three stop and reload on "reload".
TEST_F(GunCycleTest, OnlyThePistolOfTheThreeRefillsOnFullGun) {
    const struct {
        Kind kind;
        bool refills;
    } cases[] = {{Kind::pistol, true}, {Kind::shotgun, false}, {Kind::sniper, false}};
    for (const auto& c : cases) {
        gun_base& gun = make_gun(c.kind);
        gun.m_bullet_max = 3;
        gun.m_bullet_num = 0;
        gun.static_reload_time = 1.0f;
        cmessage_center::post(make_message("full_gun"));
        step_by(kFrame);
        EXPECT_EQ(gun.m_bullet_num, c.refills ? 3 : 0) << static_cast<int>(c.kind);
        EXPECT_EQ(gun.m_reload_continued, 0.0f);
        cmessage_center::post(make_message("reload"));
        step_by(kFrame);
        EXPECT_GT(gun.m_reload_continued, 0.0f) << static_cast<int>(c.kind);
        world.destroy_immediate(shooter->object());
    }
}

}  // namespace
}  // namespace bulwark::testing
