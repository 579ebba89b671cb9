/*
 * Checks the drop templates that the game's content builds, not just the components on them: how
 * gold and diamond drops look, that the drone can be tapped, and that the pickups are set up to be
 * walked into. Coins, diamonds and the drone come from the named pools through the fixture, while
 * pickups are read from the world's template store by name. Some tests only inspect a template's
 * parts; others run it for a few frames and look at the effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/drops/drone.h"
#include "battle/drops/pickup_item.h"
#include "battle/units/unit_ex.h"
#include "core/message_types.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_event_system.h"
#include "tests/battle/drops/drop_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// The part must carry a mesh renderer with a material, as neither pointer is checked.
engine::Color colour_of(const engine::SceneObject& part) {
    return part.get_component<engine::MeshRenderer>()->shared_material()->color();
}

struct DropLook {
    const char* pool;
    bool pays_diamonds;
};

// GoogleTest finds this by argument-dependent lookup and names the pool in failures instead of
// dumping the struct's bytes.
void PrintTo(const DropLook& c, std::ostream* out) {
    *out << c.pool;
}

class DropTemplateTest : public DropTest, public ::testing::WithParamInterface<DropLook> {};

// Gold reads warm (red and green over blue), diamonds cold (blue over red).
TEST_P(DropTemplateTest, EachPoolDropsItsOwnKindWithAVisiblePartAndATrail) {
    coin& item = drop(GetParam().pool, 1, Vec3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(item.m_idDia, GetParam().pays_diamonds);
    ASSERT_TRUE(item.obj);
    const engine::Color c = colour_of(*item.obj);
    if (GetParam().pays_diamonds) {
        EXPECT_GT(c.b, c.r);
    } else {
        EXPECT_GT(c.r, c.b);
        EXPECT_GT(c.g, c.b);
    }
    // Both pools use the same path, so a diamond's trail also hangs under a child called coin.
    engine::Transform* trail = item.transform().find("GameObject/coin");
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(trail->object().get_component<engine::TrailRenderer>(), nullptr);
}

// The lambda turns the pool name into the test's suffix, so each name may hold only letters,
// digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Pools, DropTemplateTest,
                         ::testing::Values(DropLook{"coin", false}, DropLook{"dia", true}),
                         [](const auto& case_info) { return std::string(case_info.param.pool); });

TEST_F(DropTest, TappingTheDroneTemplateOpensTheGoldDoublingOffer) {
    auto& events = world.create_object("events").add_component<engine::UiEventSystem>();
    Drone& drone = *game->GetOhterItem("Drone_white")->get_component<Drone>();
    EXPECT_GT(drone.m_border, 0.0f);
    EXPECT_GT(drone.m_speed, 0.0f);
    EXPECT_NE(drone.object().get_component<engine::Collider>(), nullptr);
    // The pooled drone is inactive until Pos launches it, so this has to come before the click.
    drone.Pos(&world.create_object("StartGame").transform());
    step();
    // The click is handed the drone itself, which is why its collider is checked separately above.
    events.click(drone.object());
    step(2);
    EXPECT_EQ(bus->count(std::string(msg::show_double_glod)), 1);
    EXPECT_FALSE(drone.object().active_self());
}

TEST_F(DropTest, TheHealPickupTemplateHealsTheCharacterWalkingIntoIt) {
    unit_ex& player = make_player(Vec3(0.0f, 0.5f, 0.0f));
    // Down to 1 so that a full heal shows.
    player.m_cur_hp = 1;
    engine::SceneObject& pickup = world.instantiate(*world.templates().get("item/pickup_heal"));
    engine::Ref<engine::SceneObject> alive = &pickup;
    // Placing the pickup on the character stands in for walking into it; the steps then let the
    // contact take effect and the used pickup disappear.
    pickup.transform().set_position(player.transform().position());
    step(3);
    EXPECT_EQ(player.m_cur_hp, player.get_max_hp());
    EXPECT_FALSE(alive);
}

TEST_F(DropTest, EveryPickupTemplateIsATriggerThatExpires) {
    for (const char* name : {"item/pickup_refill", "item/pickup_heal", "item/pickup_grenade",
                             "item/pickup_landmine", "item/pickup_shotgun"}) {
        // Names the template in any failure, since all five share the same checks.
        SCOPED_TRACE(name);
        const engine::SceneObject* prototype = world.templates().get(name);
        ASSERT_NE(prototype, nullptr);
        const auto* item = prototype->get_component<pickup_item>();
        ASSERT_NE(item, nullptr);
        EXPECT_GT(item->m_life, 0.0f);
        EXPECT_TRUE(item->m_show_obj);
        const auto* trigger = prototype->get_component<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->is_trigger());
    }
}

}  // namespace
}  // namespace bulwark::testing
