/*
 * Exercises three drop mechanisms one at a time: the spawner that copies item templates, the crate
 * that comes down by parachute, and the interface item that is thrown, hops and then flies to a
 * counter. The spawner tests call add_item directly and read the copies back from m_items, telling
 * them apart by name. The crate test calls its two stages by name, in order. The interface tests
 * drive two components on one object: ItemDrop runs first and FlyToTheTarget takes over from it,
 * so the fixture wires both while the object is inactive.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/drops/create_item.h"
#include "battle/drops/fly_to_the_target.h"
#include "battle/drops/item_drop.h"
#include "battle/drops/parachute.h"
#include "core/message_types.h"
#include "engine/ui/ui_tween.h"
#include "tests/battle/drops/drop_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// ---- the item spawner --------------------------------------------------------------------------

class CreateItemTest : public DropTest {
protected:
    // Templates 0 to count - 1, each named after its index.
    create_item& make_spawner(int count, int max_num) {
        auto& spawner = world.create_object("create_item").add_component<create_item>();
        spawner.m_max_num = max_num;
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& t = world.create_object("item" + std::to_string(i));
            t.set_active(false);
            spawner.m_res.emplace_back(&t);
        }
        return spawner;
    }

    // Reads the template index back from a copy's name: for "item6(" and whatever follows, the
    // digits start at 4 and run up to the parenthesis, giving 6. stoi throws if no digit follows
    // "item".
    int index_of(const engine::SceneObject& item) const {
        const std::string& name = item.name();
        return std::stoi(name.substr(4, name.find('(') - 4));
    }
};

// The exact set comparisons need each allowed index to turn up at least once, hence 200 draws of
// each kind. The limit of 1000 stays above the 400 items spawned, so no call is refused and back()
// is the item just added.
TEST_F(CreateItemTest, DrawsOnlyHeldGunsAndCratesFromTheirOwnRangeUpToTheLimit) {
    create_item& spawner = make_spawner(8, 1000);
    prefs->set_int("gun3", 1);
    std::set<int> plain;
    std::set<int> crates;
    for (int i = 0; i < 200; ++i) {
        spawner.add_item(Vec3(1.0f, 0.0f, 2.0f), false);
        plain.insert(index_of(*spawner.m_items.back()));
        spawner.add_item(Vec3(1.0f, 0.0f, 2.0f), true);
        crates.insert(index_of(*spawner.m_items.back()));
    }
    // Guns 2, 4 and 5 are not held, so they become 1; template 0 is never drawn.
    EXPECT_EQ(plain, (std::set<int>{1, 3, 6, 7}));
    EXPECT_EQ(crates, (std::set<int>{6, 7}));
    const engine::SceneObject& last = *spawner.m_items.back();
    // The templates are inactive, so a visible copy shows that the spawner activates what it
    // makes.
    EXPECT_TRUE(last.active_self());
    EXPECT_EQ(last.transform().position(), Vec3(1.0f, 0.0f, 2.0f));
}

TEST_F(CreateItemTest, StopsAtTheLimitAndMakesRoomOnceSpawnedItemsAreGoneDuringPlay) {
    create_item& spawner = make_spawner(3, 2);
    for (int i = 0; i < 3; ++i) {
        spawner.add_item(Vec3::zero(), false);
    }
    // The third call found the list at its limit of 2 and added nothing.
    ASSERT_EQ(spawner.m_items.size(), 2u);
    world.destroy(*spawner.m_items.front());
    step();
    // The destroyed item still takes up an entry, so the list counts as full and this call is
    // refused.
    spawner.add_item(Vec3::zero(), false);
    EXPECT_EQ(spawner.m_items.size(), 2u) << "the list is cleaned only while the game runs";
    // State 1 is what counts as the game running here. The step has to come between this change
    // and the next add_item, because the clean-up happens in the frame, not in the call.
    game->m_game_state = 1;
    step();
    spawner.add_item(Vec3::zero(), false);
    EXPECT_EQ(spawner.m_items.size(), 2u);
}

// Crates are drawn from index 6 up, as the first test shows, while three templates end at index 2.
// The limit of 5 is not reached, so the empty list comes from the missing templates alone.
TEST_F(CreateItemTest, ATemplateListTooShortIsLoggedAndSpawnsNothing) {
    create_item& spawner = make_spawner(3, 5);
    spawner.add_item(Vec3::zero(), true);
    EXPECT_TRUE(spawner.m_items.empty());
    EXPECT_TRUE(log.contains("create_item"));
}

TEST_F(CreateItemTest, ListensToTheBusAndIgnoresTheZombiesDrops) {
    create_item& spawner = make_spawner(3, 5);
    step();
    message_ptr dropped = make_message(msg::create_item);
    dropped->m_object.emplace_back(Vec3(1.0f, 0.0f, 0.0f));
    cmessage_center::post(dropped);
    step(2);
    // The count proves that the message was delivered, so the empty list below is not due to a
    // lost message.
    EXPECT_EQ(bus->count(std::string(msg::create_item)), 1);
    EXPECT_TRUE(spawner.m_items.empty());
}

// ---- the parachute crate -----------------------------------------------------------------------

TEST_F(DropTest, TheCrateFoldsItsCanopyThenReportsWhereItLandedAndGoes) {
    engine::SceneObject& crate = world.create_object("crate");
    crate.transform().set_position(Vec3(3.0f, 0.0f, 4.0f));
    auto& box = crate.add_component<parachute>();
    engine::SceneObject& canopy = crate.create_child("canopy");
    engine::UiTween& fold =
        engine::UiTween::begin(canopy, engine::UiTweenProperty::scale, 1.0f, 0.0f, 0.5f);
    // Switched off first, since the check after box_end would otherwise hold without the call
    // having done anything.
    fold.set_enabled(false);
    box.m_parachute = &canopy;

    box.call("box_end");
    EXPECT_TRUE(fold.enabled());
    // The reference turns false once the object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Ref<engine::SceneObject> alive = &crate;
    box.call("parachute_end");
    step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(bus->count(std::string(msg::parachute_end)), 1);
}

// ---- the interface drop animation ---------------------------------------------------------------

// At each step of h the velocity and then the gravity so far move the object, so after n steps
// (n h = T) y = vy T + g h^2 n (n + 1) / 2 = dy + g T h / 2: the throw lands short by g T h / 2.
TEST(ThrownArc, TheThrowVelocityLandsOnTheMarkerWithinHalfAStepOfGravity) {
    const Vec3 v =
        thrown_arc::throw_velocity(Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, -2.0f, 1.0f), -4.0f, 0.5f);
    // With T = 0.5, x is 4 / 0.5 = 8 and z is 1 / 0.5 = 2. For y, -2 / 0.5 = -4, and taking off g
    // T / 2 = -1 adds 1, giving -3.
    EXPECT_FLOAT_EQ(v.x, 8.0f);
    EXPECT_FLOAT_EQ(v.y, -4.0f + 1.0f);
    EXPECT_FLOAT_EQ(v.z, 2.0f);
    // A flight time of zero yields a zero velocity instead of a division by zero.
    EXPECT_EQ(thrown_arc::throw_velocity(Vec3(), Vec3(1.0f, 1.0f, 1.0f), -4.0f, 0.0f), Vec3());
}

class ItemDropTest : public DropTest {
protected:
    ItemDropTest() {
        engine::SceneObject& panel = world.create_object("panel");
        start = &panel.create_child("pointA");
        landing = &panel.create_child("pointB");
        counter = &world.create_object("counter");
        counter->transform().set_position(Vec3(300.0f, 200.0f, 0.0f));
        item = &panel.create_child("gem");
        // Inactive until a test activates it, so that both markers and the counter are assigned
        // before the components start to run.
        item->set_active(false);
        drop = &item->add_component<ItemDrop>();
        drop->pointA = start;
        drop->pointB = landing;
        fly = &item->add_component<FlyToTheTarget>();
        // The flight must start out disabled: the hand-over test waits for it to become enabled.
        fly->set_enabled(false);
        fly->pointB = counter;
        // An offset from the origin, so that the reset to zero on activation can be seen.
        item->transform().set_local_position(Vec3(5.0f, 5.0f, 0.0f));
    }

    engine::SceneObject* start = nullptr;
    engine::SceneObject* landing = nullptr;
    engine::SceneObject* counter = nullptr;
    engine::SceneObject* item = nullptr;
    ItemDrop* drop = nullptr;
    FlyToTheTarget* fly = nullptr;
};

// The first hop, 0.6 s after the throw, is 50 high over 0.2 s: at 0.02 s a step its top is the
// fifth step, -5000 x 0.1^2 + 1000 x 0.1 = 50 above where the hops started.
TEST_F(ItemDropTest, IsThrownBelowItsStartHopsAndHandsOverToTheFlight) {
    item->set_active(true);
    EXPECT_EQ(item->transform().local_position(), Vec3::zero());
    const Vec3 mark = landing->transform().local_position();
    EXPECT_GE(mark.y, -75.0f);
    EXPECT_LE(mark.y, -66.0f);
    EXPECT_GE(mark.x, -100.0f);
    EXPECT_LE(mark.x, 99.0f);
    EXPECT_EQ(start->transform().position(), item->transform().position());

    const float step = 0.02f;
    while (!drop->IsJump) {
        step_by(step);
        // Bounds the wait, so a hop that never starts fails the test instead of looping forever.
        // The later loops are bounded in the same way.
        ASSERT_LT(world.clock().time(), 0.7f);
    }
    const float home = drop->_homePos.y;
    float top = -1e9f;
    // Ten steps of 0.02 s cover the whole 0.2 s of the first hop, so its top is among the samples.
    for (int i = 0; i < 10; ++i) {
        step_by(step);
        top = std::max(top, item->transform().local_position().y - home);
    }
    EXPECT_NEAR(top, 50.0f, 1e-2f);

    while (drop->enabled()) {
        step_by(step);
        ASSERT_LE(world.clock().time(), 1.56f);
    }
    EXPECT_GE(world.clock().time(), 1.44f);
    EXPECT_FALSE(drop->IsJump);
    const float stopped = world.clock().time();
    // The flight does not begin when the hops stop but about 0.3 s later; the limits leave room
    // for whole steps.
    while (!fly->enabled()) {
        step_by(step);
        ASSERT_LE(world.clock().time(), stopped + 0.35f);
    }
    EXPECT_GE(world.clock().time(), stopped + 0.29f);
    EXPECT_EQ(item->transform().local_scale(), Vec3::one());
    EXPECT_NE(engine::UiTween::find(*item, engine::UiTweenProperty::alpha), nullptr);
    EXPECT_NE(engine::UiTween::find(*item, engine::UiTweenProperty::scale), nullptr);
    EXPECT_EQ(drop->count, 0);
}

TEST_F(ItemDropTest, TheFlightHeadsForItsTarget) {
    item->set_active(true);
    // With the drop disabled, only the flight moves the item.
    drop->set_enabled(false);
    fly->set_enabled(true);
    const float before =
        Vec3::distance(item->transform().position(), counter->transform().position());
    EXPECT_GE(fly->time, 1.1f);
    EXPECT_LE(fly->time, 1.4f);
    EXPECT_EQ(start->transform().position(), item->transform().position());
    // Twenty steps make 0.4 s, well under the smallest time of 1.1, so the item is checked on its
    // way: at least a fifth of the distance must be gone.
    step_by(0.02f, 20);
    EXPECT_LT(Vec3::distance(item->transform().position(), counter->transform().position()),
              before * 0.8f);
}

}  // namespace
}  // namespace bulwark::testing
