#include <gtest/gtest.h>

#include "battle/effects/effect_lights.h"
#include "battle/units/unit_base.h"
#include "battle/weapons/grenade.h"
#include "battle/weapons/landmine.h"
#include "battle/weapons/throw_pools.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using engine::SceneObject;
using engine::Vec3;
using testing::BattleTest;

// A level's pools beside a thrower standing at the origin, facing +z.
class ThrowPoolsTest : public BattleTest {
protected:
    ThrowPoolsTest() {
        pools = &make_throw_pools(world);
        SceneObject& object = world.create_object("thrower");
        thrower = &object.add_component<unit_base>();
        thrower->m_grenade = world.templates().get("item/grenade");
        thrower->m_landmine = world.templates().get("item/landmine");
        step();
    }

    ObjectPool& pool(const char* name) { return *pools->pool_of(*world.templates().get(name)); }

    unit_base& make_zombie(Vec3 position) {
        SceneObject& object = world.create_object("zombie");
        object.set_tag("enemy");
        object.transform().set_position(position);
        object.add_component<engine::BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));
        auto& unit = object.add_component<unit_base>();
        unit.set_hp(100);
        game->m_units.emplace_back(&object);
        return unit;
    }

    // The copy shown last: the top of the pool's waiting list before it was taken.
    static SceneObject* next_out(ObjectPool& from) { return from.instances.back().get(); }

    throw_pools* pools = nullptr;
    unit_base* thrower = nullptr;
};

// A blast shown a second time is the first copy again, in the state a fresh copy starts in:
// its flash (which hid itself) shown, its light young and in its first colour.
TEST_F(ThrowPoolsTest, ABlastShownAgainStartsAsAFreshCopy) {
    SceneObject& original = *world.templates().get("effect/zombie_blast");
    ObjectPool& blasts = pool("effect/zombie_blast");
    const std::size_t made = blasts.made();
    SceneObject& first = take_copy(world, original);
    first.transform().set_position(Vec3(3.0f, 0.0f, 1.0f));
    first.set_active(true);
    step_by(0.2f);
    SceneObject* flash = first.find_child("flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->active_self());
    step_by(0.25f);
    EXPECT_FALSE(first.active_self()) << "not handed back after its time";
    EXPECT_EQ(first.parent(), &blasts.object());

    SceneObject& again = take_copy(world, original);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(flash->active_self());
    auto* flare = again.find_child("light")->get_component<explosion_light>();
    auto* light = again.find_child("light")->get_component<engine::Light>();
    const auto* start = original.find_child("light")->get_component<engine::Light>();
    EXPECT_EQ(flare->m_time, 0.0f);
    EXPECT_TRUE(light->color == start->color);
    EXPECT_EQ(blasts.made(), made);
}

// A pooled grenade goes back to its pool when it blows up, and thrown again from the same
// place it flies as it did the first time: its fuse full, its spin and speed gone.
TEST_F(ThrowPoolsTest, AGrenadeThrownAgainFliesAsTheFirstDid) {
    ObjectPool& grenades = pool("item/grenade");
    SceneObject* copy = next_out(grenades);
    thrower->grenade();
    EXPECT_TRUE(copy->active_in_hierarchy());
    step_by(0.25f, 2);
    const Vec3 first_flight = copy->transform().position();
    step_by(0.25f, 7);
    EXPECT_FALSE(copy->active_self()) << "still out after its fuse";
    EXPECT_EQ(next_out(grenades), copy);

    thrower->grenade();
    EXPECT_EQ(copy->get_component<grenade>()->m_time, 2.0f);
    step_by(0.25f, 2);
    EXPECT_NEAR((copy->transform().position() - first_flight).magnitude(), 0.0f, 1e-4f);
}

// A mine that went off goes back to its pool; laid again it goes off again for the next
// zombie.
TEST_F(ThrowPoolsTest, AMineLaidAgainIsArmed) {
    ObjectPool& mines = pool("item/landmine");
    unit_base& zombie = make_zombie(Vec3(10.0f, 0.0f, 0.0f));
    auto* body = zombie.object().get_component<engine::Collider>();
    SceneObject* copy = next_out(mines);
    for (const char* laid : {"first", "again"}) {
        SCOPED_TRACE(laid);
        thrower->landmine();
        step();
        EXPECT_TRUE(copy->active_self());
        copy->get_component<landmine>()->on_trigger_enter(*body);
        EXPECT_FALSE(copy->active_self()) << "did not go off";
        EXPECT_EQ(next_out(mines), copy);
    }
}

// Without a level's pools a copy is made, and handed back it is destroyed.
TEST_F(BattleTest, WithoutPoolsACopyIsMadeAndDestroyed) {
    SceneObject& original = *world.templates().get("item/landmine");
    SceneObject& copy = take_copy(world, original);
    EXPECT_EQ(copy.parent(), nullptr);
    give_back(copy);
    EXPECT_TRUE(copy.is_destroying());
}

}  // namespace
}  // namespace bulwark
