/*
 * Checks what a pickup_item does on contact with the player or with another object, when its life
 * runs out and when the game restarts, and how its model moves. Tests build the pickup through
 * make_pickup, away from the player, then move it, let time pass or post a message. Results are
 * read from the unit's fields, the player's sparkle children and the audio sources on the game
 * object. A Ref tells whether the pickup still exists, as a raw pointer could not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "battle/drops/pickup_item.h"
#include "battle/units/unit_ex.h"
#include "battle/weapons/gun_base.h"
#include "core/message_types.h"
#include "engine/physics/collider.h"
#include "tests/battle/drops/drop_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

constexpr int kShotgun = 2;

class PickupTest : public DropTest {
protected:
    PickupTest() {
        game->m_Paid_gun.push_back(kShotgun);
        player = &make_player(Vec3(0.0f, 0.5f, 0.0f));
        effect = &world.create_object("sparkle");
        // effects_on_player counts active children only, so a copy of this inactive template has
        // to be switched on to be seen.
        effect->set_active(false);
        clip = std::make_shared<engine::AudioClip>("pling", "pling.wav", 1.0f, 1, 1000);
    }

    // A trigger pickup of that kind, with an effect and a sound, a little away from where it
    // is wanted so that it touches nothing until moved there.
    pickup_item& make_pickup(const std::string& type, int value) {
        engine::SceneObject& object = world.create_object("pickup");
        auto& item = object.add_component<pickup_item>();
        item.m_type = type;
        item.m_value = value;
        item.m_end_effect = effect;
        item.m_audio = clip;
        object.add_component<engine::SphereCollider>(0.8f).set_trigger(true);
        // Set before a step runs: the sphere of radius 0.8 is then about 42 units from the player.
        object.transform().set_position(Vec3(30.0f, 0.5f, 30.0f));
        return item;
    }

    int effects_on_player() const {
        int n = 0;
        for (engine::Transform* child : player->transform().children()) {
            // The name has to begin with sparkle, not equal it, so a copy with something added to
            // its name still counts.
            n += child->object().name().rfind("sparkle", 0) == 0 && child->object().active_self();
        }
        return n;
    }

    // Sources playing the pickup's own sound (a gun taken in hand may play its own).
    int sounds() const {
        int n = 0;
        for (const engine::AudioSource* source :
             game->object().get_components<engine::AudioSource>()) {
            n += source->clip() == clip;
        }
        return n;
    }

    unit_ex* player = nullptr;
    engine::SceneObject* effect = nullptr;
    engine::ClipPtr clip;
};

struct ContactCase;
void PrintTo(const ContactCase& c, std::ostream* out);

struct ContactCase {
    const char* name;
    const char* type;
    int value;
    bool resource;
    std::function<void(unit_ex&)> prepare;
    std::function<void(unit_ex&)> check;
};

// The pickup is used up in all of these cases, even where the unit stays as it was: res 7 still
// shows the effect and plays the sound, the unknown type does neither.
const ContactCase kContacts[] = {
    {"gun_takes_the_gun", "gun", kShotgun, false, [](unit_ex&) {},
     [](unit_ex& u) { EXPECT_EQ(u.m_gun_id, kShotgun); }},
    {"state_takes_the_gun", "state", kShotgun, false, [](unit_ex&) {},
     [](unit_ex& u) { EXPECT_EQ(u.m_gun_id, kShotgun); }},
    {"res0_refills_the_gun_in_hand", "res", 0, true,
     [](unit_ex& u) {
         u.set_gun(kShotgun);
         // Fixes the clip at 12 and empties it, so a refill shows as 0 becoming 12 whatever the
         // gun's own size.
         u.get_select_gun()->m_clip_max = 12;
         u.get_select_gun()->m_clip_num = 0;
     },
     [](unit_ex& u) { EXPECT_EQ(u.get_select_gun()->m_clip_num, 12); }},
    {"res1_heals_to_full", "res", 1, true,
     [](unit_ex& u) {
         // Full is then m_max_hp + 50, so healing from 10 to m_max_hp alone would fail the check.
         u.m_addition_hp = 50;
         u.m_cur_hp = 10;
     },
     [](unit_ex& u) { EXPECT_EQ(u.m_cur_hp, u.m_max_hp + 50); }},
    {"res1_keeps_hit_points_above_the_maximum", "res", 1, true,
     [](unit_ex& u) { u.m_cur_hp = 2 * u.m_max_hp; },
     [](unit_ex& u) { EXPECT_EQ(u.m_cur_hp, 2 * u.m_max_hp); }},
    {"res2_adds_a_grenade", "res", 2, true, [](unit_ex& u) { u.m_grenade_num = 1; },
     [](unit_ex& u) { EXPECT_EQ(u.m_grenade_num, 2); }},
    {"res3_adds_a_landmine", "res", 3, true, [](unit_ex& u) { u.m_landmine_num = 0; },
     [](unit_ex& u) { EXPECT_EQ(u.m_landmine_num, 1); }},
    {"other_res_changes_nothing", "res", 7, true, [](unit_ex& u) { u.m_cur_hp = 10; },
     [](unit_ex& u) { EXPECT_EQ(u.m_cur_hp, 10); }},
    {"unknown_type_changes_nothing", "coin", kShotgun, false, [](unit_ex&) {},
     [](unit_ex& u) { EXPECT_EQ(u.m_gun_id, 0); }},
};

void PrintTo(const ContactCase& c, std::ostream* out) {
    *out << c.name;
}

class PickupContactTest : public PickupTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PickupContactTest, TheCharacterWalkingInTakesItAndOnlyResourcesShowTheEffectAndSound) {
    const ContactCase& c = GetParam();
    c.prepare(*player);
    pickup_item& item = make_pickup(c.type, c.value);
    engine::Ref<engine::SceneObject> object = &item.object();
    step();
    item.transform().set_position(player->transform().position());
    // The frame before the move passed without contact; within these two the contact must be
    // handled and the object destroyed.
    step(2);
    c.check(*player);
    EXPECT_FALSE(object);
    EXPECT_EQ(effects_on_player(), c.resource ? 1 : 0);
    EXPECT_EQ(sounds(), c.resource ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupContactTest, ::testing::ValuesIn(kContacts),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PickupTest, OnlyTheCharacterTakesIt) {
    pickup_item& item = make_pickup("res", 1);
    engine::SceneObject& other = world.create_object("walker");
    other.set_tag("enemy");
    other.add_component<engine::BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));
    // The same spot as the pickup, so the two colliders overlap from the first frame and only who
    // touches it can matter.
    other.transform().set_position(Vec3(30.0f, 0.5f, 30.0f));
    step(3);
    EXPECT_FALSE(item.object().is_destroying());
    EXPECT_EQ(effects_on_player(), 0);
}

struct LifeCase {
    float life;
    // Frames of a quarter second until it is gone; 0: it stays.
    int gone_after;
};

void PrintTo(const LifeCase& c, std::ostream* out) {
    *out << "life " << c.life << " s";
}

class PickupLifeTest : public PickupTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(PickupLifeTest, ExpiresAfterItsLifeUnlessTheLifeIsZero) {
    pickup_item& item = make_pickup("res", 1);
    item.m_life = GetParam().life;
    engine::Ref<engine::SceneObject> object = &item.object();
    // A life of 0 has no end to wait for, so staying is judged after 400 frames, 100 seconds.
    const int frames = GetParam().gone_after ? GetParam().gone_after : 400;
    // Stops one frame short of the end: for a life of 2 s, seven frames make 1.75 s and the pickup
    // must still be there; the eighth makes 2 s.
    step_by(0.25f, frames - 1);
    EXPECT_TRUE(object);
    step_by(0.25f);
    EXPECT_EQ(static_cast<bool>(object), GetParam().gone_after == 0);
}

// A quarter second a frame: a life of 2 s is over in the eighth frame.
INSTANTIATE_TEST_SUITE_P(Lives, PickupLifeTest,
                         ::testing::Values(LifeCase{2.0f, 8}, LifeCase{0.0f, 0}));

TEST_F(PickupTest, ItsModelSpinsAndBobsHalfAUnitAroundItsHeight) {
    pickup_item& item = make_pickup("res", 1);
    engine::SceneObject& model = item.object().create_child("model");
    item.m_show_obj = &model;
    float low = 10.0f;
    float high = -10.0f;
    // pi seconds at 1/64 s: the phase grows by 2 per second, a full bob.
    const int frames = static_cast<int>(3.14159265f * 64.0f) + 1;
    // 64 times pi is 201.06, cut to 201 and one added: 202 frames cover the full bob. The phase
    // moves 1/32 a frame, fine enough to sample both extremes, 1.3 plus and minus 0.5, within
    // 1e-3.
    for (int i = 0; i < frames; ++i) {
        step_by(kSixtyFourth);
        low = std::min(low, model.transform().local_position().y);
        high = std::max(high, model.transform().local_position().y);
    }
    EXPECT_NEAR(low, 0.8f, 1e-3f);
    EXPECT_NEAR(high, 1.8f, 1e-3f);
    // 180 degrees a second: after 2 s the model has turned a full circle back, after 0.5 s more
    // it faces sideways.
    item.m_show_obj->transform().set_local_rotation(engine::Quat());
    // 32 frames of 1/64 s are 0.5 s, or 90 degrees, which turns forward from +z to +x.
    step_by(kSixtyFourth, 32);
    EXPECT_NEAR(model.transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(PickupTest, RestartingTheGameClearsARegisteredPickupFromTheBus) {
    pickup_item& item = make_pickup("res", 1);
    engine::Ref<engine::SceneObject> object = &item.object();
    cmessage_center::instance()->add_handle(&item);
    cmessage_center::post(make_message(msg::restart_game));
    // The message must be delivered and the registered pickup destroyed within these two frames.
    step(2);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace bulwark::testing
