/*
 * Checks the figure that add_figure builds: its parts, the poses its limbs take from the state of
 * the unit's Animator, the sinking of a dead body and the flash on a hit. unit() creates the root
 * with its Animator, hangs the figure under it and stores both in m_states and m_figure, so it has
 * to run before the helpers that read them. Tests play a state or change a field, step some frames
 * and compare world positions of named parts with loose bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/units/unit_base.h"
#include "content/battle/model_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {
namespace {

using content::FigureLook;

class FigureTest : public WorldTest {
protected:
    // A unit with the states the battle plays and a figure facing +z on it.
    engine::SceneObject& unit(bool zombie) {
        engine::SceneObject& root = world.create_object("unit");
        // Each call points m_states and m_figure at the new unit. After world.clear() both dangle
        // until unit() is called again.
        m_states =
            &root.add_component<engine::Animator>(engine::AnimatorControllerBuilder("unit")
                                                      .clip("loop", 1.0f, engine::ClipWrap::loop)
                                                      .clip("once", 1.0f, engine::ClipWrap::once)
                                                      .state("Idle", "loop")
                                                      .state("Z_Run", "loop")
                                                      .state("Z_Attack1", "once")
                                                      .state("Shoot", "loop")
                                                      .state("Death_01", "once")
                                                      .default_state("Idle")
                                                      .float_parameter("Speed_f")
                                                      .build());
        FigureLook look{
            {0.5f, 0.7f, 0.4f, 1.0f}, {0.3f, 0.3f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}};
        look.zombie = zombie;
        m_figure = &content::add_figure(root, "model", look, 0.0f);
        return root;
    }

    // How far the left hand reaches before (+) or behind (-) the shoulder, and its height.
    engine::Vec3 hand_from_shoulder() const {
        const engine::SceneObject* arm = m_figure->find_child("body/arm_l");
        // The difference is taken in world space, so z means forward only as long as the unit is
        // not turned away from +z.
        return arm->find_child("lower")->transform().position() - arm->transform().position();
    }
    float head_height() const {
        return m_figure->find_child("body/head")->transform().position().y;
    }

    engine::Animator* m_states = nullptr;
    engine::SceneObject* m_figure = nullptr;
};

TEST_F(FigureTest, ItIsBuiltOfHeadBodyArmsAndLegsOnPivots) {
    // No step follows: the parts and the head's height must be right as soon as the figure is
    // built.
    unit(false);
    for (const char* part : {"leg_l", "leg_r", "body", "body/head", "body/arm_l", "body/arm_r"}) {
        EXPECT_NE(m_figure->find_child(part), nullptr) << part;
    }
    EXPECT_NEAR(head_height(), 1.8f, 0.05f);
}

// The state an animator plays shows in the limbs: where the hand is and whether it stands.
TEST_F(FigureTest, TheAnimatorsStateMovesTheLimbs) {
    struct Case {
        bool zombie;
        const char* state;
        float speed;
        bool hand_forward;  // raised towards the front, above half the arm's length
        bool standing;
    };
    const Case cases[] = {
        {false, "Idle", 0.0f, false, true},      {false, "Shoot", 0.0f, true, true},
        {true, "Z_Run", 1.0f, true, true},       {true, "Z_Attack1", 0.0f, true, true},
        {false, "Death_01", 0.0f, false, false}, {true, "Death_01", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        world.clear();
        unit(c.zombie);
        // One frame in the default Idle comes first, so the state under test is entered from a
        // running animator.
        step();
        m_states->play(c.state);
        m_states->set_float("Speed_f", c.speed);
        // 40 frames of 1/60 s are about 0.67 s, the time a pose has to settle and a dying figure
        // has to fall.
        step(40);
        const engine::Vec3 hand = hand_from_shoulder();
        const std::string what = std::string(c.state) + (c.zombie ? " zombie" : " living");
        // A dead figure has neither flag set, so its hand is not judged and only the head's height
        // below counts.
        if (c.hand_forward) {
            EXPECT_GT(hand.z, 0.25f) << what;
        } else if (c.standing) {
            EXPECT_LT(hand.z, 0.25f) << what;
            EXPECT_LT(hand.y, -0.3f) << what;
        }
        if (c.standing) {
            EXPECT_GT(head_height(), 1.6f) << what;
        } else {
            EXPECT_LT(head_height(), 0.6f) << what;
        }
    }
}

TEST_F(FigureTest, WalkingSwingsTheLegsOneAgainstTheOther) {
    unit(false);
    m_states->set_float("Speed_f", 1.0f);
    step(10);
    const float left = m_figure->find_child("leg_l/lower")->transform().position().z;
    const float right = m_figure->find_child("leg_r/lower")->transform().position().z;
    EXPECT_GT(std::abs(left - right), 0.2f);
    // With the unit at z 0, a negative product means one leg is in front and the other behind. The
    // gap of 0.2 checked before it rules out two legs that are barely apart.
    EXPECT_LT(left * right, 0.0f);
}

TEST_F(FigureTest, ACopyMovesItsOwnLimbs) {
    engine::SceneObject& original = unit(true);
    // The inactive original must keep its arm unturned: if the copy's limbs still referred to the
    // original's parts, that arm would move instead. No state is played, so a zombie's arms come
    // up in Idle too.
    original.set_active(false);
    engine::SceneObject& copy = world.instantiate(original);
    copy.set_active(true);
    step(30);
    const engine::SceneObject* arm = copy.find_child("model/body/arm_l");
    const engine::Vec3 hand =
        arm->find_child("lower")->transform().position() - arm->transform().position();
    EXPECT_GT(hand.z, 0.25f);
    EXPECT_EQ(original.find_child("model/body/arm_l")->transform().local_rotation(),
              engine::Quat::identity());
}

TEST_F(FigureTest, ADeadBodyLiesAMomentThenSinksIntoTheGround) {
    unit(true);
    step();
    m_states->play("Death_01");
    // After 45 frames, 0.75 s, the body lies with its head still above the ground; 150 more, 2.5
    // s, must take it down by over half a unit.
    step(45);
    const float lying = head_height();
    EXPECT_GT(lying, 0.0f);
    EXPECT_LT(lying, 0.6f);
    step(150);
    EXPECT_LT(head_height(), lying - 0.5f);
    // Another state has to undo both the fall and the sinking within a single frame.
    m_states->play("Z_Run");
    step();
    EXPECT_GT(head_height(), 1.6f);
}

// While the flash lasts every part draws its own colour lightened, the same material for every
// copy of the figure; after it, its own material again.
TEST_F(FigureTest, AHitFlashesTheWholeFigureForAMomentAndHealingDoesNot) {
    engine::SceneObject& root = unit(true);
    auto& hp = root.add_component<unit_base>();
    // A frame passes at 100 before the value changes, so the 90 set later is a drop.
    hp.m_cur_hp = 100;
    step();
    const auto parts = m_figure->get_components_in_children<engine::MeshRenderer>();
    // Guards the loops below, which would pass without checking anything if no parts were found.
    ASSERT_GT(parts.size(), 10u);
    std::vector<engine::MaterialPtr> own;
    for (const auto* part : parts) {
        own.push_back(part->shared_material());
    }
    const auto all_flash = [&parts, &own] {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::Material& look = *parts[i]->shared_material();
            // A part flashes only if it draws another material than its own, with _bright above 0
            // and the colour unchanged.
            if (&look == own[i].get() || look.get_float("_bright") <= 0.0f ||
                look.color() != own[i]->color()) {
                return false;
            }
        }
        return true;
    };
    hp.m_cur_hp = 90;
    step();
    EXPECT_TRUE(all_flash());
    step(12);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->shared_material(), own[i]) << i;
    }
    hp.m_cur_hp = 100;
    step();
    EXPECT_EQ(parts.front()->shared_material(), own.front());
}

}  // namespace
}  // namespace bulwark::testing
