#include <gtest/gtest.h>

#include "core/object_pool.h"
#include "core/other_item.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

class ObjectPoolTest : public testing::WorldTest {
protected:
    ObjectPoolTest() {
        prototype = &world.create_object("coin");
        pool = &world.create_object("pool").add_component<ObjectPool>();
        pool->SetPoolObj(prototype);
    }

    engine::SceneObject* prototype = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, AnEmptyPoolMakesACopyUnderItselfInTheTemplatesActiveState) {
    engine::SceneObject* active = pool->GetObject();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->name(), "coin(Clone)");
    EXPECT_EQ(active->parent(), &pool->object());
    EXPECT_TRUE(active->active_self());
    prototype->set_active(false);
    EXPECT_FALSE(pool->GetObject()->active_self());
}

TEST_F(ObjectPoolTest, TheCopyHandedBackLastComesOutFirstAndInactive) {
    engine::SceneObject* first = pool->GetObject();
    engine::SceneObject* second = pool->GetObject();
    pool->ReturnObject(first);
    pool->ReturnObject(second);
    EXPECT_FALSE(first->active_self());
    EXPECT_EQ(pool->GetObject(), second);
    EXPECT_EQ(pool->GetObject(), first);
    EXPECT_NE(pool->GetObject(), first);
}

TEST_F(ObjectPoolTest, ACopyHandedBackTwiceIsHandedOutOnce) {
    engine::SceneObject* copy = pool->GetObject();
    pool->ReturnObject(copy);
    pool->ReturnObject(copy);
    EXPECT_EQ(pool->instances.size(), 1u);
    EXPECT_EQ(pool->GetObject(), copy);
    EXPECT_NE(pool->GetObject(), copy);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsReplacedByANewOne) {
    engine::SceneObject* copy = pool->GetObject();
    pool->ReturnObject(copy);
    world.destroy(*copy);
    engine::SceneObject* taken = pool->GetObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, copy);
    EXPECT_FALSE(taken->is_destroying());
}

struct FillCase {
    int count;
    std::size_t waiting;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << "start count " << c.count;
}

class ObjectPoolFillTest : public ObjectPoolTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ObjectPoolFillTest, FillingInAdvanceMakesThatManyInactiveCopies) {
    pool->StartCreateInstance(GetParam().count);
    ASSERT_EQ(pool->instances.size(), GetParam().waiting);
    for (const auto& copy : pool->instances) {
        EXPECT_FALSE(copy->active_self());
        EXPECT_EQ(copy->parent(), &pool->object());
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ObjectPoolFillTest,
                         ::testing::Values(FillCase{3, 3}, FillCase{0, 0}, FillCase{-2, 0},
                                           FillCase{ObjectPool::kMaxStartCount + 1,
                                                    ObjectPool::kMaxStartCount}));

// A script asking for a hundred million copies would stall the game on making them.
TEST_F(ObjectPoolTest, AnExplodingCountIsCappedWithALogLine) {
    pool->StartCreateInstance(100'000'000);
    EXPECT_EQ(pool->instances.size(), static_cast<std::size_t>(ObjectPool::kMaxStartCount));
    EXPECT_TRUE(log.contains("100000000 copies"));
}

TEST_F(ObjectPoolTest, ATemplateThatIsNullOrDestroyedIsNotTaken) {
    engine::SceneObject& other = world.create_object("other");
    world.destroy(other);
    pool->SetPoolObj(&other);
    pool->SetPoolObj(nullptr);
    EXPECT_EQ(pool->prefab.get(), prototype);
}

TEST_F(ObjectPoolTest, APoolWithoutTemplateGivesNothingAndSaysSo) {
    ObjectPool& empty = world.create_object("empty").add_component<ObjectPool>();
    EXPECT_EQ(empty.GetObject(), nullptr);
    EXPECT_TRUE(log.contains("ObjectPool 'empty': no template to copy"));
    empty.StartCreateInstance(2);
    EXPECT_TRUE(empty.instances.empty());
}

TEST_F(ObjectPoolTest, DestroyingThePoolTakesTheWaitingAndTheUsedCopiesWithIt) {
    engine::Ref<engine::SceneObject> waiting = pool->GetObject();
    engine::Ref<engine::SceneObject> in_use = pool->GetObject();
    engine::Ref<engine::SceneObject> moved = pool->GetObject();
    moved->transform().set_parent(nullptr);
    pool->ReturnObject(waiting.get());
    engine::Ref<engine::SceneObject> holder = &pool->object();
    pool->DestroyAllObject();
    step();
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(in_use);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(prototype->alive());
}

// The registry's templates are its children at its first frame.
class OtherItemTest : public testing::WorldTest {
protected:
    OtherItemTest() {
        engine::SceneObject& owner = world.create_object("other_item");
        owner.create_child("coin").set_active(false);
        owner.create_child("dia").set_active(false);
        items = &owner.add_component<OtherItem>();
        step();
    }

    OtherItem* items = nullptr;
};

TEST_F(OtherItemTest, APoolIsMadeOnceForANameAndAnewAfterARestart) {
    engine::Ref<engine::SceneObject> coin = items->GetOhterItem("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name(), "coin(Clone)");
    ObjectPool* pool = items->GetItemObjectPool("coin");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->object().name(), "coin");
    EXPECT_EQ(pool->object().parent(), &items->object());
    items->GetOhterItem("coin");
    EXPECT_EQ(items->GetItemObjectPool("coin"), pool);
    EXPECT_EQ(items->object().transform().children().size(), 3u);

    engine::Ref<engine::SceneObject> old_holder = &pool->object();
    items->RestartGame();
    EXPECT_EQ(items->GetItemObjectPool("coin"), nullptr);
    step();
    EXPECT_FALSE(coin);
    EXPECT_FALSE(old_holder);
    EXPECT_NE(items->GetOhterItem("coin"), nullptr);
    ObjectPool* fresh = items->GetItemObjectPool("coin");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->object().alive());
    EXPECT_EQ(items->objectPool.size(), 1u);
}

TEST_F(OtherItemTest, HandingBackByNameReachesThatPoolOnly) {
    engine::SceneObject* dia = items->GetOhterItem("dia");
    dia->set_active(true);
    items->ReturnItemObject("coin", dia);
    EXPECT_TRUE(dia->active_self());
    items->ReturnItemObject("dia", dia);
    EXPECT_FALSE(dia->active_self());
    EXPECT_EQ(items->GetOhterItem("dia"), dia);
}

TEST_F(OtherItemTest, ANameWithoutTemplateGetsAnEmptyPoolThatGivesNothing) {
    EXPECT_EQ(items->GetOhter("Explosion"), nullptr);
    EXPECT_EQ(items->GetOhterItem("Explosion"), nullptr);
    EXPECT_TRUE(log.contains("ObjectPool 'Explosion': no template to copy"));
    EXPECT_NE(items->GetItemObjectPool("Explosion"), nullptr);
    EXPECT_EQ(items->GetOhter("dia")->name(), "dia");
}

TEST(OtherItemEarly, ARequestBeforeTheFirstFrameFindsNoTemplate) {
    engine::World world;
    engine::LogCapture log;
    engine::SceneObject& owner = world.create_object("other_item");
    owner.create_child("coin");
    OtherItem& items = owner.add_component<OtherItem>();
    EXPECT_EQ(items.GetOhterItem("coin"), nullptr);
}

}  // namespace
}  // namespace bulwark
