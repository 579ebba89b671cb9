#include <gtest/gtest.h>

#include <cstdint>

#include "battle/effects/shot_copies.h"
#include "content/battle/timed_expiry.h"
#include "core/object_pool.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr float kLife = 0.1f;

// Counts the copies made of the object it is on.
class Births : public engine::Component {
    BULWARK_COMPONENT(Births)

public:
    int* count = nullptr;

protected:
    void on_create() override {
        if (count && object().name() != "case") {
            ++*count;
        }
    }
};

// A spent case's template, put away under a turret as the shipped ones are: it lasts kLife
// once shown.
class ShotCopiesTest : public WorldTest {
protected:
    ShotCopiesTest() {
        SceneObject& turret = world.create_object("turret");
        turret.transform().set_position({2.0f, 0.0f, 5.0f});
        original = &world.create_object("case", &turret);
        original->transform().set_local_position({0.3f, 1.2f, 0.2f});
        original->add_component<content::timed_expiry>(kLife);
        original->add_component<Births>().count = &made;
        original->set_active(false);
    }

    int made = 0;
    SceneObject* original = nullptr;
    shot_copies copies;
};

// Each copy stands where the template stands when it is shown, apart from the turret, and goes
// back to its pool once its time is up; a later shot shows it again rather than a new one.
TEST_F(ShotCopiesTest, ACopyGoesBackToItsPoolAndIsShownAgain) {
    SceneObject* first = copies.show(world, original);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active_in_hierarchy());
    EXPECT_NEAR((first->transform().position() - original->transform().position()).magnitude(),
                0.0f, 1e-6f);
    ASSERT_NE(first->parent(), nullptr);
    EXPECT_EQ(first->parent()->parent(), nullptr);
    ASSERT_NE(first->parent()->get_component<ObjectPool>(), nullptr);

    step(3);
    EXPECT_TRUE(first->active_in_hierarchy()) << "put away before its time";
    step_by(kLife);
    EXPECT_FALSE(first->active_in_hierarchy());

    original->parent()->transform().set_position({-4.0f, 0.0f, 1.0f});
    original->parent()->transform().set_rotation(Quat::euler(0.0f, 90.0f, 0.0f));
    SceneObject* again = copies.show(world, original);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->active_in_hierarchy());
    EXPECT_NEAR((again->transform().position() - original->transform().position()).magnitude(),
                0.0f, 1e-5f);
    EXPECT_NEAR(Quat::angle(again->transform().rotation(), original->transform().rotation()), 0.0f,
                1e-3f);
}

// Shown while one is still out, a second copy is made; a steady fire then needs no more than
// are out at once, and its owner going takes the pool and its copies along.
TEST_F(ShotCopiesTest, SteadyFireReusesAsManyCopiesAsAreOutAtOnce) {
    // A shot every three frames (0.05 s) for two seconds: two copies are out at a time.
    SceneObject* last = nullptr;
    for (int shot = 0; shot < 40; ++shot) {
        last = copies.show(world, original);
        step(3);
    }
    EXPECT_LE(made, 3);
    EXPECT_GE(made, 2);
    const engine::Ref<SceneObject> holder(last->parent());
    const engine::Ref<SceneObject> copy(last);
    copies.release(world);
    step();
    EXPECT_FALSE(holder);
    EXPECT_FALSE(copy);
}

// Made ahead, the pool's first copies are made before the fire (brought in as they are
// needed) and serve the owner's copies too (a gun zombie's gun, copied from its template),
// whose going leaves the pool to the scene.
TEST_F(ShotCopiesTest, APoolMadeAheadServesTheOwnersCopiesWithCopiesMadeBefore) {
    copies.make_ahead(world, original, 2);
    const std::uint64_t components = world.components_made();
    shot_copies owners_copy(copies);
    SceneObject* first = copies.show(world, original);
    SceneObject* second = owners_copy.show(world, original);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), second->parent());
    EXPECT_EQ(made, 2);
    // Brought into the scene, their components count as made now, as new copies' would.
    EXPECT_GT(world.components_made(), components);
    step_by(kLife);
    step();
    EXPECT_FALSE(first->active_in_hierarchy());
    EXPECT_EQ(owners_copy.show(world, original), second) << "the last one put away comes first";
    const engine::Ref<SceneObject> holder(first->parent());
    owners_copy.release(world);
    step();
    EXPECT_TRUE(holder);
}

// A copy of no pool, as the rest of the shipped copies are, is still removed once its time is
// up.
TEST_F(ShotCopiesTest, ACopyOutsideAPoolIsRemovedOnceItsTimeIsUp) {
    SceneObject& loose = world.instantiate(*original);
    loose.set_active(true);
    const engine::Ref<SceneObject> ref(&loose);
    step(2);
    EXPECT_TRUE(ref);
    step_by(kLife);
    step();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace bulwark::testing
