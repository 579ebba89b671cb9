/*
 * Exercises a pool that hands out copies of a template object, and a component that keeps one such
 * pool for each name. Copies leave through GetObject() and come back through ReturnObject() into a
 * last-in, first-out store; StartCreateInstance() fills that store in advance with inactive
 * copies. KeepCopiesAhead() is a separate reserve whose copies run no hooks until they are taken,
 * which the Turns component makes visible through a journal and an instance count. The OtherItem
 * tests then reach pools by name, across a restart and before the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_pool.h"
#include "core/other_item.h"
#include "tests/support/world_fixture.h"

namespace bulwark {
namespace {

// The template is an object of its own beside the pool, not a child of it, so it can outlive the
// pool.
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
    // The first copy has not been handed back, so the next call has to make a new one and shows
    // the template's state at that moment.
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
    // Both copies are out again by now, so a third request has to make a new one.
    EXPECT_NE(pool->GetObject(), first);
}

TEST_F(ObjectPoolTest, ACopyHandedBackTwiceIsHandedOutOnce) {
    engine::SceneObject* copy = pool->GetObject();
    pool->ReturnObject(copy);
    pool->ReturnObject(copy);
    // A second entry for the same copy would let two callers receive one object, so the repeated
    // return must not add one.
    EXPECT_EQ(pool->instances.size(), 1u);
    EXPECT_EQ(pool->GetObject(), copy);
    EXPECT_NE(pool->GetObject(), copy);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsReplacedByANewOne) {
    engine::SceneObject* copy = pool->GetObject();
    pool->ReturnObject(copy);
    world.destroy(*copy);
    // No frame runs between the destroy and this call, so the pool has to pass over the waiting
    // entry at once instead of relying on a later cleanup.
    engine::SceneObject* taken = pool->GetObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, copy);
    EXPECT_FALSE(taken->is_destroying());
}

// The count asked for and the number of copies that should be waiting afterwards; they differ for
// negative counts and for counts above the cap.
struct FillCase {
    int count;
    std::size_t waiting;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter in place of its raw bytes.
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

// A count of -2 makes nothing, and one more than kMaxStartCount makes exactly kMaxStartCount.
INSTANTIATE_TEST_SUITE_P(Counts, ObjectPoolFillTest,
                         ::testing::Values(FillCase{3, 3}, FillCase{0, 0}, FillCase{-2, 0},
                                           // A crowd level's zombies, all made ahead.
                                           FillCase{800, 800},
                                           FillCase{ObjectPool::kMaxStartCount + 1,
                                                    ObjectPool::kMaxStartCount}));

// A script asking for a hundred million copies would stall the game on making them.
TEST_F(ObjectPoolTest, AnExplodingCountIsCappedWithALogLine) {
    pool->StartCreateInstance(100'000'000);
    EXPECT_EQ(pool->instances.size(), static_cast<std::size_t>(ObjectPool::kMaxStartCount));
    // The log line names the count that was asked for, not the capped one.
    EXPECT_TRUE(log.contains("100000000 copies"));
}

TEST_F(ObjectPoolTest, ATemplateThatIsNullOrDestroyedIsNotTaken) {
    engine::SceneObject& other = world.create_object("other");
    world.destroy(other);
    pool->SetPoolObj(&other);
    pool->SetPoolObj(nullptr);
    // A refused template leaves the earlier one in place, so the pool stays usable.
    EXPECT_EQ(pool->prefab.get(), prototype);
}

TEST_F(ObjectPoolTest, APoolWithoutTemplateGivesNothingAndSaysSo) {
    ObjectPool& empty = world.create_object("empty").add_component<ObjectPool>();
    EXPECT_EQ(empty.GetObject(), nullptr);
    EXPECT_TRUE(log.contains("ObjectPool 'empty': no template to copy"));
    // Filling in advance needs a template as well; without one the store stays empty.
    empty.StartCreateInstance(2);
    EXPECT_TRUE(empty.instances.empty());
}

TEST_F(ObjectPoolTest, DestroyingThePoolTakesTheWaitingAndTheUsedCopiesWithIt) {
    // These are Refs and not raw pointers because a Ref can be tested after its object is gone.
    engine::Ref<engine::SceneObject> waiting = pool->GetObject();
    engine::Ref<engine::SceneObject> in_use = pool->GetObject();
    engine::Ref<engine::SceneObject> moved = pool->GetObject();
    // Moved out from under the pool's object, this copy no longer goes with it, although the pool
    // made it.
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
using Journal = std::vector<std::string>;

// Notes the hooks that tell when a copy started and where it takes its turn; counts the
// instances alive, kept copies included.
class Turns : public engine::Component {
    BULWARK_COMPONENT(Turns)

public:
    Turns() { ++alive; }
    Turns(Journal* journal, std::string label) : m_journal(journal), m_label(std::move(label)) {
        ++alive;
    }
    // Copying a pooled object copies this component too. A defaulted copy constructor would skip
    // the increment while the destructor still decrements, and the count would drift down. Copies
    // share the journal and the label, so entries tell templates apart but not single copies.
    Turns(const Turns& other)
        : engine::Component(other), m_journal(other.m_journal), m_label(other.m_label) {
        ++alive;
    }
    ~Turns() override { --alive; }

    // Shared by all tests in the process and including the template's own instance, so tests
    // compare it with a value they read themselves, not with a fixed number.
    static inline int alive = 0;

protected:
    void on_create() override { note("create"); }
    void on_start() override { note("start"); }
    void update() override { note("update"); }

private:
    void note(const char* hook) { m_journal->push_back(m_label + ":" + hook); }

    Journal* m_journal = nullptr;
    std::string m_label;
};

// Copies kept ahead: taken in play, a copy must start then and take its turn after what was
// made before, as a copy instantiated at that moment does.
class KeptCopiesTest : public testing::WorldTest {
protected:
    KeptCopiesTest() {
        world.templates().add("coin", [this](engine::SceneObject& root) {
            root.add_component<Turns>(&journal, "coin");
        });
        pool = &world.create_object("pool").add_component<ObjectPool>();
        pool->SetPoolObj(world.templates().get("coin"));
    }

    // The hooks of the frame a copy is taken in, after an object made meanwhile.
    Journal frame_of_taking(engine::SceneObject*& taken) {
        world.create_object("older").add_component<Turns>(&journal, "older");
        // This frame uses up the create and start hooks of the older object, so after the clear
        // only its update can appear.
        step();
        journal.clear();
        taken = pool->GetObject();
        step();
        return journal;
    }

    ObjectPool* pool = nullptr;
};

struct KeptCase {
    int kept;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.kept << " kept ahead";
}

class KeptCopiesOrderTest : public KeptCopiesTest,
                            public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptCopiesOrderTest, ATakenCopyStartsThenAndTakesItsTurnAfterWhatIsOlder) {
    pool->KeepCopiesAhead(GetParam().kept);
    step();
    EXPECT_TRUE(journal.empty()) << "a kept copy has no hooks";
    engine::SceneObject* taken = nullptr;
    // The copy is created and started when it is taken or in the frame after, yet its update comes
    // behind that of the older object. A kept copy that used its place from when it was made would
    // update first.
    EXPECT_EQ(frame_of_taking(taken),
              (Journal{"coin:create", "coin:start", "older:update", "coin:update"}));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name(), "coin(Clone)");
    EXPECT_EQ(taken->parent(), &pool->object());
    EXPECT_EQ(pool->kept(), 0u);
}

// Both cases share one expected journal: a copy kept ahead must behave just like one made on the
// spot.
INSTANTIATE_TEST_SUITE_P(FreshOrKept, KeptCopiesOrderTest,
                         ::testing::Values(KeptCase{0}, KeptCase{1}));

TEST_F(KeptCopiesTest, PastItsKeptCopiesThePoolMakesNewOnes) {
    pool->KeepCopiesAhead(2);
    // Read after the two copies are kept, so they are already in the count. Three takes then raise
    // it by one, for the copy that had to be made.
    const int alive = Turns::alive;
    std::vector<engine::SceneObject*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(pool->GetObject());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);
    EXPECT_EQ(Turns::alive, alive + 1) << "only the third is new";
    EXPECT_EQ(pool->made(), 3u);
    // The number asked for is a total. Three copies were made already, so asking for 3 adds none,
    // even though all of them are in use.
    pool->KeepCopiesAhead(3);
    EXPECT_EQ(pool->kept(), 0u) << "the copies made count towards those asked";
}

TEST_F(KeptCopiesTest, KeptCopiesGoWithThePool) {
    const int alive = Turns::alive;
    pool->KeepCopiesAhead(3);
    EXPECT_EQ(Turns::alive, alive + 3);
    pool->DestroyAllObject();
    step();
    EXPECT_EQ(Turns::alive, alive);
    // The kept copies were destroyed without ever having run a hook.
    EXPECT_TRUE(journal.empty());
}

TEST_F(KeptCopiesTest, ACopyOfThePoolKeepsNoneOfItsCopies) {
    pool->KeepCopiesAhead(2);
    // This copies the pool component along with its object. If the copy shared the reserve,
    // destroying it would take the original's kept copies too.
    engine::SceneObject& copy = world.instantiate(pool->object());
    auto* copied = copy.get_component<ObjectPool>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->kept(), 0u);
    EXPECT_EQ(pool->kept(), 2u);
    world.destroy(copy);
    step();
    EXPECT_EQ(pool->kept(), 2u) << "the copy's going takes none of the pool's";
    EXPECT_NE(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->kept(), 1u);
}

class OtherItemTest : public testing::WorldTest {
protected:
    OtherItemTest() {
        engine::SceneObject& owner = world.create_object("other_item");
        owner.create_child("coin").set_active(false);
        owner.create_child("dia").set_active(false);
        items = &owner.add_component<OtherItem>();
        // The children become templates in the first frame, so the tests can ask for them by name
        // only after this step.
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
    // The three children are the two templates and the one coin pool; the second request added no
    // other holder.
    EXPECT_EQ(items->object().transform().children().size(), 3u);

    engine::Ref<engine::SceneObject> old_holder = &pool->object();
    items->RestartGame();
    // The name is forgotten at once, while the old pool and its copy are only checked as gone
    // after the next step.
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
    // The template is inactive and so is its copy; switching it on makes the effect of a return
    // visible.
    dia->set_active(true);
    // Only a pool for dia exists here, so a return under the name coin changes nothing.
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
    // The pool stays registered even though it has nothing to copy.
    EXPECT_NE(items->GetItemObjectPool("Explosion"), nullptr);
    // GetOhter gives the template itself, so its name lacks the (Clone) that GetOhterItem's copies
    // carry.
    EXPECT_EQ(items->GetOhter("dia")->name(), "dia");
}

TEST(OtherItemEarly, ARequestBeforeTheFirstFrameFindsNoTemplate) {
    engine::World world;
    engine::LogCapture log;
    engine::SceneObject& owner = world.create_object("other_item");
    owner.create_child("coin");
    OtherItem& items = owner.add_component<OtherItem>();
    // No step has run, so the child has not been taken up as a template yet.
    EXPECT_EQ(items.GetOhterItem("coin"), nullptr);
}

}  // namespace
}  // namespace bulwark
