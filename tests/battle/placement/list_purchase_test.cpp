// Defences bought from the list one after another on the shipped level: where each one starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/sys.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "tests/battle/shipped_level.h"

namespace bulwark {
namespace {

using engine::Vec3;

// The wooden, iron and stone fences, which every bullet that meets them wears down: eight in
// a row, none dragged away, as many as the cells beside the stand hold.
constexpr int kFences[] = {6, 7, 8, 6, 7, 8, 6, 7};

struct Footprint {
    float left, right, front;
};

Footprint footprint_of(const engine::SceneObject& defence) {
    const Vec3 at = defence.transform().position();
    const auto* box = defence.get_component<engine::BoxCollider>();
    const Vec3 half = box ? box->size() * 0.5f : Vec3::zero();
    return {at.x - half.x, at.x + half.x, at.z + half.z};
}

// The character's line of fire: the strip as wide as its body from its back straight up the
// field, the way its bullets fly at the zombies that come down it. A defence whose footprint
// reaches into the strip stands on the character or in the way of its shots.
bool in_line_of_fire(const Footprint& defence, Vec3 character, float body_radius) {
    const bool across =
        defence.right > character.x - body_radius && defence.left < character.x + body_radius;
    return across && defence.front > character.z - body_radius;
}

class ListPurchaseTest : public testing::ShippedLevelTest {};

// Walkers biting the character stand between the camera and the stand; they hide none of its
// cells. Offsets are from the character.
TEST_F(ListPurchaseTest, BoughtFencesStartBesideTheCharacterNeverInItsLineOfFire) {
    const struct {
        const char* crowd;
        std::vector<Vec3> walkers;
    } cases[] = {
        {"no zombie", {}},
        {"a walker biting it", {{0.6f, 0.0f, 1.2f}}},
        {"walkers all round it", {{-0.9f, 0.0f, 1.0f}, {0.9f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.2f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crowd);
        load_level();
        ASSERT_TRUE(game->m_player);
        const Vec3 character = game->m_player->transform().position();
        const auto* body = game->m_player->get_component<engine::CharacterController>();
        ASSERT_NE(body, nullptr);
        for (const Vec3& offset : c.walkers) {
            engine::SceneObject& walker =
                world.instantiate(*world.templates().get("unit/zombie_walker"));
            walker.transform().set_position(character + offset);
        }
        step();

        std::vector<Vec3> cells;
        for (const int id : kFences) {
            // What the list's buy button does once the price is paid.
            engine::SceneObject* fence = game->InitfortObject(id, true);
            ASSERT_NE(fence, nullptr) << id;
            const Vec3 cell = fence->transform().position();
            EXPECT_FALSE(in_line_of_fire(footprint_of(*fence), character, body->radius()))
                << "fence " << id << " starts at (" << cell.x << ", " << cell.z << ")";
            EXPECT_EQ(std::count(cells.begin(), cells.end(), cell), 0)
                << "(" << cell.x << ", " << cell.z << ") twice";
            cells.push_back(cell);
            game->DefineFort(fence);
            step();
        }
        // None pushed the character off the stand it came alive on.
        if (c.walkers.empty()) {
            EXPECT_EQ(game->m_player->transform().position(), character);
        }
    }
}

}  // namespace
}  // namespace bulwark
