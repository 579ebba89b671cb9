#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

using bulwark::testing::PhysicsTest;
using engine::Vec3;
using Events = std::vector<std::string>;

namespace {

constexpr std::uint32_t all = ~std::uint32_t{0};

struct FilterCase {
    const char* name;
    std::uint32_t reach_group, reach_mask, body_group, body_mask;
    bool pairs;
};

class PairFilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

// A trigger sphere (a zombie's reach) over a box (another zombie's body): they pair only when
// each one's group meets the other's mask.
TEST_P(PairFilterTest, TriggerPairsOnlyWhenBothFiltersPass) {
    const FilterCase& c = GetParam();
    auto& reach = sphere("reach", {0, 0, 0}, 1.0f, true);
    reach.set_pair_filter(c.reach_group, c.reach_mask);
    auto& body = box("body", {0.5f, 0, 0});
    body.set_pair_filter(c.body_group, c.body_mask);
    listen(reach.object());
    const Events expected = c.pairs ? Events{"reach:trigger_enter:body"} : Events{};
    EXPECT_EQ(physics_frame(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairFilterTest,
    ::testing::Values(FilterCase{"both open", 1, all, 1, all, true},
                      FilterCase{"reach leaves the body's group out", 1, ~2u, 2, all, false},
                      FilterCase{"body leaves the reach's group out", 1, all, 2, ~1u, false},
                      FilterCase{"groups meet in one bit of several", 5, 4, 6, 1, true},
                      FilterCase{"empty group", 0, all, 1, all, false}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

class PairFilterChangeTest : public PhysicsTest {};

// Changing a filter works the pairs out anew: a touching pair it now leaves out ends with one
// exit at the next step, and comes back with an enter when allowed again.
TEST_F(PairFilterChangeTest, ChangedFilterEndsAndRestoresThePair) {
    auto& reach = sphere("reach", {0, 0, 0}, 1.0f, true);
    auto& body = box("body", {0.5f, 0, 0});
    listen(reach.object());
    EXPECT_EQ(physics_frame(), (Events{"reach:trigger_enter:body"}));
    body.set_pair_filter(2, all);
    reach.set_pair_filter(1, ~2u);
    EXPECT_EQ(physics_frame(), (Events{"reach:trigger_exit:body"}));
    EXPECT_EQ(physics_frame(), Events{});
    reach.set_pair_filter(1, all);
    EXPECT_EQ(physics_frame(), (Events{"reach:trigger_enter:body"}));
}

// A rigid body's part keeps its own filter: the trigger sphere skips the part it leaves out
// and still meets the body's other part.
TEST_F(PairFilterChangeTest, BodyPartsAreFilteredOneByOne) {
    auto& reach = sphere("reach", {0, 0, 0}, 1.0f, true);
    reach.set_pair_filter(1, ~2u);
    engine::SceneObject& cart = place("cart", {0.5f, 0, 0});
    auto& hidden = cart.add_component<engine::BoxCollider>(Vec3::one());
    hidden.set_pair_filter(2, all);
    auto& seen = cart.add_component<engine::BoxCollider>(Vec3::one(), Vec3{0, 0, 1.2f});
    cart.add_component<engine::Rigidbody>().set_kinematic(true);
    const bulwark::testing::EventLog::ColliderNames names = {{&hidden, "hidden"}, {&seen, "seen"}};
    reach.object().add_component<bulwark::testing::EventLog>(&journal, "reach", &names);
    EXPECT_EQ(physics_frame(), (Events{"reach:trigger_enter:seen"}));
}

}  // namespace
