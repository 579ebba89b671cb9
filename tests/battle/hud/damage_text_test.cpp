#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/hud/damage_text.h"
#include "core/object_pool.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_label.h"
#include "tests/battle/hud/hud_fixture.h"

namespace bulwark {
namespace {

// 8 x 0.125 = 1: the phase steps by exactly 1 radian a frame.
constexpr float kFrame = 0.125f;

class DamageTextTest : public testing::HudTest {
protected:
    // A zombie whose controller's centre, scaled by 2, lies on the camera's axis 10 units
    // ahead: (0, -2, 10) + (0, 1, 0) x 2. The box collider is a decoy a zombie must not use.
    engine::SceneObject& make_zombie() {
        engine::SceneObject& unit = world.create_object("zombie_walker");
        unit.set_tag("enemy");
        unit.transform().set_position(engine::Vec3(0.0f, -2.0f, 10.0f));
        unit.transform().set_local_scale(engine::Vec3(2.0f, 2.0f, 2.0f));
        unit.add_component<engine::CharacterController>(0.5f, 2.0f, engine::Vec3(0.0f, 1.0f, 0.0f));
        unit.add_component<engine::BoxCollider>(engine::Vec3::one(),
                                                engine::Vec3(0.0f, 4.0f, 0.0f));
        return unit;
    }
    // A survivor (tagged "fort") anchored at its box: (0, -3, 10) + (0, 1.5, 0) x 2.
    engine::SceneObject& make_survivor() {
        engine::SceneObject& unit = world.create_object("surviving_1");
        unit.set_tag("fort");
        unit.transform().set_position(engine::Vec3(0.0f, -3.0f, 10.0f));
        unit.transform().set_local_scale(engine::Vec3(2.0f, 2.0f, 2.0f));
        unit.add_component<engine::BoxCollider>(engine::Vec3::one(),
                                                engine::Vec3(0.0f, 1.5f, 0.0f));
        unit.add_component<engine::CharacterController>(0.5f, 2.0f, engine::Vec3(0.0f, 5.0f, 0.0f));
        return unit;
    }
    // The number the game state shows for a hit on the unit, with a known drift and jump.
    damage_text& hit(engine::SceneObject& unit, int value = 25) {
        game->creat_damage_text(unit, value, engine::Color(1.0f, 1.0f, 0.0f, 1.0f));
        engine::SceneObject& root = *game->m_damage_text_root;
        auto& number = *root.transform().children().back()->object().get_component<damage_text>();
        number.m_add = engine::Vec3(8.0f, 60.0f, 0.0f);
        return number;
    }
    engine::Vec3 position(const damage_text& number) const {
        return number.transform().local_position();
    }
};

TEST_F(DamageTextTest, TheNumberIsTakenFromItsPoolUnderTheRootShowingTheValueInItsColour) {
    damage_text_template->transform().set_local_scale(engine::Vec3(3.0f, 3.0f, 3.0f));
    engine::SceneObject& unit = make_zombie();
    damage_text& number = hit(unit, 25);
    EXPECT_EQ(number.m_unit.get(), &unit);
    EXPECT_EQ(number.object().parent(), game->m_damage_text_root.get());
    EXPECT_TRUE(number.object().active_self());
    EXPECT_EQ(number.transform().local_scale(), engine::Vec3::one());
    const auto& label = *number.object().find_child("Label")->get_component<engine::UiLabel>();
    EXPECT_EQ(label.text(), "25");
    EXPECT_FLOAT_EQ(label.color().g, 1.0f);
    EXPECT_FLOAT_EQ(label.color().b, 0.0f);
}

TEST_F(DamageTextTest, EachStartDrawsADriftAndAJumpInTheirRanges) {
    engine::SceneObject& unit = make_zombie();
    for (int i = 0; i < 40; ++i) {
        game->creat_damage_text(unit, i, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        auto& number = *game->m_damage_text_root->transform()
                            .children()
                            .back()
                            ->object()
                            .get_component<damage_text>();
        EXPECT_GE(number.m_add.x, -25.0f);
        EXPECT_LE(number.m_add.x, 25.0f);
        EXPECT_GE(number.m_add.y, 50.0f);
        EXPECT_LE(number.m_add.y, 90.0f);
        EXPECT_EQ(number.m_angle, 0.0f);
        EXPECT_FLOAT_EQ(number._scale_x, 0.5f);
    }
}

struct ScreenCase {
    int width, height;
    // The unit's centre projects to the screen's centre, (width / 2, height / 2) pixels,
    // times 640 / width on both axes.
    float x, y;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class DamageTextScreenTest : public DamageTextTest,
                             public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DamageTextScreenTest, SurvivorsAreAnchoredAtTheirBoxZombiesAtTheirController) {
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    for (engine::SceneObject* unit : {&make_zombie(), &make_survivor()}) {
        damage_text& number = hit(*unit);
        step_by(kFrame);
        EXPECT_NEAR(number.m_start_pos.x, GetParam().x, 1e-3f) << unit->name();
        EXPECT_NEAR(number.m_start_pos.y, GetParam().y, 1e-3f) << unit->name();
        EXPECT_EQ(number.m_start_pos.z, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DamageTextScreenTest,
                         ::testing::Values(ScreenCase{1280, 720, 320.0f, 180.0f},
                                           ScreenCase{2560, 720, 320.0f, 90.0f},
                                           ScreenCase{640, 1136, 320.0f, 568.0f}),
                         [](const auto& case_info) {
                             return std::to_string(case_info.param.width) + "x" +
                                    std::to_string(case_info.param.height);
                         });

// Base (320, 180); frame k: x = 320 + 8 x 0.125 x k, y = 180 + 60 sin k
// (sin 1 = 0.841471, sin 2 = 0.909297, sin 3 = 0.141120, sin 4 = -0.756802).
TEST_F(DamageTextTest, ItPopsUpFallsBackBelowTheCentreAndReturnsToItsPoolAfterHalfASecond) {
    damage_text& number = hit(make_zombie());
    const float expected_y[] = {230.48826f, 234.55782f, 188.46720f, 134.59188f};
    for (int k = 1; k <= 4; ++k) {
        step_by(kFrame);
        EXPECT_NEAR(position(number).x, 320.0f + static_cast<float>(k), 1e-3f) << k;
        EXPECT_NEAR(position(number).y, expected_y[k - 1], 1e-3f) << k;
        EXPECT_TRUE(number.object().active_self()) << k;
    }
    step_by(kFrame);
    EXPECT_FALSE(number.object().active_self());
    ObjectPool* pool = game->m_other_item->GetItemObjectPool("damage_text");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->instances.size(), 1u);
    EXPECT_EQ(pool->instances[0].get(), &number.object());
}

TEST_F(DamageTextTest, AReturnedNumberIsReusedAndStartsAgain) {
    engine::SceneObject& unit = make_zombie();
    damage_text& first = hit(unit);
    step_by(kFrame, 5);
    damage_text& second = hit(unit);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.m_angle, 0.0f);
    step_by(kFrame);
    EXPECT_NEAR(position(second).y, 230.48826f, 1e-3f);
}

// A battle's numbers are made when it starts, so that a hit makes none; once every one floats,
// the one that floated longest is shown again for the new hit.
TEST_F(DamageTextTest, ABattleMakesItsNumbersAheadAndWhenAllFloatTheOldestStartsAgain) {
    game->prepare_damage_text();
    const ObjectPool& pool = *game->m_other_item->GetItemObjectPool("damage_text");
    const auto count = static_cast<std::size_t>(sys::kDamageNumbers);
    EXPECT_EQ(pool.made(), count);
    EXPECT_EQ(pool.instances.size(), count);
    engine::SceneObject& unit = make_zombie();
    damage_text& oldest = hit(unit);
    step_by(kFrame);
    for (std::size_t i = 1; i < count; ++i) {
        hit(unit);
    }
    EXPECT_TRUE(pool.instances.empty());
    engine::SceneObject& other = make_survivor();
    game->creat_damage_text(other, 7, engine::Color(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(pool.made(), count);
    EXPECT_EQ(oldest.m_unit.get(), &other);
    EXPECT_EQ(oldest.m_angle, 0.0f);
    EXPECT_TRUE(oldest.object().active_self());
    EXPECT_EQ(oldest.object().find_child("Label")->get_component<engine::UiLabel>()->text(), "7");
}

// The oldest is asked for on every hit once the pool is spent, and the numbers under the root
// are kept between the asks: a change of the numbers, their ages or their shown state between
// two asks is seen by the next.
TEST_F(DamageTextTest, TheOldestFollowsTheNumbersUnderTheRootAsTheyChange) {
    engine::SceneObject& unit = make_zombie();
    engine::SceneObject& root = world.create_object("numbers");
    const auto add_number = [&](const char* name) -> damage_text& {
        auto& text = root.create_child(name).add_component<damage_text>();
        text.m_unit = &unit;
        return text;
    };
    damage_text& a = add_number("a");
    damage_text& b = add_number("b");
    engine::SceneObject& c = add_number("c").object();
    const auto angle = [&c](float value) { c.get_component<damage_text>()->m_angle = value; };
    battle_hud_calls calls;
    a.m_angle = 1.0f;
    b.m_angle = 3.0f;
    angle(2.0f);
    EXPECT_EQ(calls.oldest_damage_text(root), &b.object());
    b.m_angle = 0.5f;
    EXPECT_EQ(calls.oldest_damage_text(root), &c);
    damage_text& d = add_number("d");
    d.m_angle = 4.0f;
    EXPECT_EQ(calls.oldest_damage_text(root), &d.object());
    world.destroy(d.object());
    step();
    a.m_angle = 1.0f;
    b.m_angle = 0.5f;
    angle(2.0f);
    EXPECT_EQ(calls.oldest_damage_text(root), &c);
    world.destroy(*c.get_component<damage_text>());
    step();
    a.m_angle = 1.0f;
    b.m_angle = 0.5f;
    EXPECT_EQ(calls.oldest_damage_text(root), &a.object());
    c.add_component<damage_text>().m_unit = &unit;
    angle(9.0f);
    EXPECT_EQ(calls.oldest_damage_text(root), &c);
    c.set_active(false);
    a.m_angle = 5.0f;
    b.m_angle = 5.0f;
    EXPECT_EQ(calls.oldest_damage_text(root), &a.object());
    a.object().set_active(false);
    EXPECT_EQ(calls.oldest_damage_text(root), &b.object());
    b.object().set_active(false);
    EXPECT_EQ(calls.oldest_damage_text(root), nullptr);
}

TEST_F(DamageTextTest, ItEndsEarlyWhenItsUnitIsDestroyed) {
    engine::SceneObject& unit = make_zombie();
    damage_text& number = hit(unit);
    step_by(kFrame);
    world.destroy(unit);
    step_by(kFrame);  // the destruction completes at the end of this frame
    EXPECT_TRUE(number.object().active_self());
    step_by(kFrame);
    EXPECT_FALSE(number.object().active_self());
    EXPECT_LT(number.m_angle, damage_text::kPhaseEnd);
}

TEST_F(DamageTextTest, ItFreezesWithTheGame) {
    damage_text& number = hit(make_zombie());
    step_by(kFrame);
    world.clock().set_time_scale(0.0f);
    step_by(kFrame, 10);
    EXPECT_FLOAT_EQ(number.m_angle, 1.0f);
    EXPECT_TRUE(number.object().active_self());
}

}  // namespace
}  // namespace bulwark
