#include <gtest/gtest.h>

#include <cstdint>

#include "battle/defences/fort_effects.h"
#include "battle/effects/effect_lights.h"
#include "core/object_pool.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kLife = 0.5f;

// A blast's template with a light that ages, and the level's pools of it.
class FortEffectsTest : public WorldTest {
protected:
    FortEffectsTest() {
        world.templates().add("effect/blast", [](SceneObject& root) {
            root.create_child("light").add_component<explosion_light>();
        });
        blast = world.templates().get("effect/blast");
        effects = &world.create_object("defence effects").add_component<fort_effects>();
        effects->make_ahead(blast);
    }

    explosion_light& light_of(SceneObject& copy) {
        return *copy.find_child("light")->get_component<explosion_light>();
    }

    SceneObject* blast = nullptr;
    fort_effects* effects = nullptr;
};

// A copy stands where it is shown and goes back to its pool after its life, rather than going;
// shown again, it is the same copy, its light as young as a new copy's.
TEST_F(FortEffectsTest, ACopyGoesBackAfterItsLifeAndIsShownAgainAsNew) {
    EXPECT_EQ(fort_effects::find(world), effects);
    const std::uint64_t components = world.components_made();
    SceneObject* copy = effects->show(blast, Vec3(1.0f, 0.0f, 4.0f), kLife);
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(world.components_made(), components) << "a copy made ahead comes in as new";
    EXPECT_TRUE(copy->active_in_hierarchy());
    EXPECT_EQ(copy->transform().position(), Vec3(1.0f, 0.0f, 4.0f));
    ASSERT_NE(copy->parent()->get_component<ObjectPool>(), nullptr);
    step(3);
    EXPECT_GT(light_of(*copy).m_time, 0.0f);
    step_by(kLife / 2, 2);
    step();
    EXPECT_FALSE(copy->active_in_hierarchy());
    const engine::Ref<SceneObject> kept(copy);

    SceneObject* again = effects->show(blast, Vec3(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(again, copy);
    EXPECT_EQ(light_of(*again).m_time, 0.0f);
    step();
    EXPECT_TRUE(kept) << "a life of 0 hands it back at the end of the frame";
    EXPECT_FALSE(again->active_in_hierarchy());
}

// An effect the level made no pool for is shown as a new copy, and goes after its life.
TEST_F(FortEffectsTest, AnEffectWithoutAPoolIsANewCopy) {
    world.templates().add("effect/other", [](SceneObject&) {});
    SceneObject* other = world.templates().get("effect/other");
    EXPECT_EQ(effects->show(other, Vec3(), kLife), nullptr);
    const engine::Ref<SceneObject> copy(show_effect_copy(world, other, Vec3(), kLife));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), nullptr);
    step_by(kLife / 2, 2);
    step();
    EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace bulwark::testing
