#include <gtest/gtest.h>

#include <string>

#include "engine/physics/cloth.h"
#include "engine/scene/world.h"
#include "tests/battle/shipped_level.h"

namespace bulwark {
namespace {

using engine::Vec3;

class ShippedDressingTest : public testing::ShippedLevelTest {};

// The long-haired survivor, the archer, wears a braid of cloth in place of its solid tail;
// the braid hangs from the back of its head once it stands on the field.
TEST_F(ShippedDressingTest, TheArchersBraidOfClothHangsFromTheBackOfItsHead) {
    engine::SceneObject* prototype = world.templates().get("item/SurvuvingBow");
    ASSERT_NE(prototype, nullptr);
    engine::SceneObject& archer = world.instantiate(*prototype);
    archer.transform().set_position(Vec3(2.0f, 0.0f, -4.0f));
    step(30);
    engine::SceneObject* braid = archer.find_child("model/body/head/braid");
    ASSERT_NE(braid, nullptr);
    EXPECT_FALSE(archer.find_child("model/body/head/tail")->active_self());
    auto* cloth = braid->get_component<engine::Cloth>();
    ASSERT_TRUE(cloth->simulating());
    EXPECT_LT(cloth->node_positions().back().y, braid->transform().position().y - 0.3f);
}

}  // namespace
}  // namespace bulwark
