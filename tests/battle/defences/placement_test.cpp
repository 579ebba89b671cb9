#include <gtest/gtest.h>

#include "battle/defences/fort_base.h"
#include "battle/defences/game_bottom_line.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

class PlacementTest : public DefenceTest {
protected:
    // After the game's start, which reads the configured rectangle.
    void SetUp() override {
        step();
        game->m_fort_rect = engine::Vec4(6.0f, 0.0f, 19.0f, 0.0f);
    }
    FortBase* placed(std::size_t index) const {
        const auto& children = fort_root->transform().children();
        return index < children.size() ? children[index]->object().get_component<FortBase>()
                                       : nullptr;
    }
};

// Script cells are 2 units wide from (-7, -21): (3, 5) stands at (-1, 0, -11), (4, 9) at
// (1, 0, -3). Placed by a script, the fort is set up and fixed at once.
TEST_F(PlacementTest, AScriptFortStandsOnItsCellAndIsFixedAtOnce) {
    game->InitfortObject(1, 3, 5, true);
    game->InitfortObject(2, 4, 9, true);
    FortBase* first = placed(0);
    FortBase* second = placed(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform().position(), engine::Vec3(-1.0f, 0.0f, -11.0f));
    EXPECT_EQ(second->transform().position(), engine::Vec3(1.0f, 0.0f, -3.0f));
    EXPECT_TRUE(first->object().active_self());
    EXPECT_EQ(first->fort_type, 1);
    EXPECT_EQ(second->fort_Max_hp, 101);
    for (FortBase* fort : {first, second}) {
        EXPECT_TRUE(fort->fort_IsStatic);
        EXPECT_FALSE(fort->m_hud->active_self());
        EXPECT_FALSE(fort->object().find_child("Plane")->active_self());
        EXPECT_EQ(fort->get_component<engine::BoxCollider>()->centre(),
                  engine::Vec3(0.0f, 1.5f, 0.0f));
    }
    EXPECT_FALSE(game->m_now_edit_fort);
}

// Cells far off the field (up to the int bounds, which overflowed the mapping) land on its
// nearest edge, with a log line.
TEST_F(PlacementTest, AScriptCellOffTheFieldLandsOnItsEdge) {
    const struct {
        int x, y;
        engine::Vec3 at;
    } cases[] = {{2147483647, 2147483647, {5.0f, 0.0f, 19.0f}},
                 {-2147483647 - 1, 5, {-5.0f, 0.0f, -11.0f}},
                 {3, -2147483647 - 1, {-1.0f, 0.0f, -19.0f}}};
    for (const auto& c : cases) {
        log.clear();
        game->InitActivefortObject(1, c.x, c.y, true);
        ASSERT_TRUE(game->m_now_edit_fort);
        EXPECT_EQ(game->m_now_edit_fort->transform().position(), c.at) << c.x << ", " << c.y;
        EXPECT_TRUE(log.contains("lies off the field"));
        game->CancelFort();
    }
}

// With a half-width of 6: x - 0.1 rounded half to even, clamped, and an even result moved one
// towards 0 (0 to 1). With 8, 8.4 gives 8.3 -> 8 -> 7.
TEST_F(PlacementTest, APositionSnapsToTheOddCellInsideTheRectangle) {
    const struct {
        float half_width, x, cell;
    } cases[] = {{6, 6.0f, 5}, {6, 9.3f, 5}, {6, 0.2f, 1}, {6, -0.4f, 1}, {6, -2.0f, -1},
                 {6, 2.6f, 1}, {6, 3.6f, 3}, {8, 8.4f, 7}, {6, -9.0f, -5}};
    for (const auto& c : cases) {
        game->m_fort_rect = engine::Vec4(c.half_width, 0.0f, c.half_width, 0.0f);
        engine::SceneObject* fort = game->InitfortObject(1, true, engine::Vec3(c.x, 4.0f, c.x));
        ASSERT_NE(fort, nullptr);
        EXPECT_EQ(fort->transform().position(), engine::Vec3(c.cell, 0.0f, c.cell)) << c.x;
        game->CancelFort();
    }
}

// Left to the player: being placed, the edit HUD up and the collider centred on the ground.
TEST_F(PlacementTest, AnActiveScriptFortIsLeftInPlacement) {
    game->InitActivefortObject(1, 3, 5, true);
    FortBase* fort = placed(0);
    ASSERT_NE(fort, nullptr);
    EXPECT_EQ(game->m_now_edit_fort.get(), &fort->object());
    EXPECT_FALSE(fort->fort_IsStatic);
    EXPECT_TRUE(fort->m_hud->find_child("edit")->active_self());
    EXPECT_TRUE(fort->object().find_child("Plane")->active_self());
    EXPECT_EQ(fort->get_component<engine::BoxCollider>()->centre(), engine::Vec3::zero());
}

// Cancelling a bought fort refunds the "gold" of its "fort_data" entry and reopens the list;
// with nothing being placed it only resets the placed objects.
TEST_F(PlacementTest, TheCancelButtonRefundsThePriceAndReturnsTheFort) {
    game->InitfortObject(3, 1, 1, true);
    FortBase& fixed = *placed(0);
    game->set_gold(100);
    ASSERT_TRUE(game->PuyFort(2));
    game->InitfortObject(2, true, engine::Vec3(-3.0f, 0.0f, -17.0f));
    FortBase& fort = *placed(1);
    fixed.get_component<engine::BoxCollider>()->set_centre(engine::Vec3::zero());
    const int gold = game->get_gold();
    fort.call("CancelFort", fort.m_hud->find_child("edit/cancel"));
    step(2);
    EXPECT_EQ(game->get_gold(), gold + 60);
    EXPECT_FALSE(fort.object().active_self());
    EXPECT_EQ(forts->fort_objectPool[2]->instances.size(), 1u);
    EXPECT_EQ(received("open_fort").size(), 1u);
    EXPECT_EQ(fixed.get_component<engine::BoxCollider>()->centre(), engine::Vec3(0.0f, 1.5f, 0.0f));

    game->CancelFort();
    step(2);
    EXPECT_EQ(game->get_gold(), gold + 60);
    EXPECT_EQ(received("open_fort").size(), 1u);
}

// The line's fall switches the placed defences off and a revive on again; a restart ends
// the fort pools with the placed defences.
TEST_F(PlacementTest, TheGameStateSwitchesAndEndsThePlacedDefences) {
    game->InitfortObject(1, 3, 5, true);
    FortBase& fort = *placed(0);
    cmessage_center::post(make_message("move_camera_buttonline"));
    step();
    EXPECT_FALSE(fort.enabled());
    cmessage_center::post(make_message("revive_player"));
    step();
    EXPECT_TRUE(fort.enabled());
    cmessage_center::post(make_message("restart_game"));
    step(2);
    EXPECT_TRUE(forts->fort_objectPool.empty());
    EXPECT_TRUE(fort_root->transform().children().empty());
}

// The script's hit points go to the active line; without one the game state says so.
TEST_F(PlacementTest, TheScriptsHitPointsGoToTheDefenceLine) {
    game->InitButtomLine(300);
    EXPECT_TRUE(log.contains("the scene has no defence line"));
    auto& line = world.create_object("line").add_component<GameBottomLine>();
    game->InitButtomLine(300);
    EXPECT_EQ(line.fort_Max_hp, 300);
    EXPECT_EQ(line.fort_hp, 300);
}

}  // namespace
}  // namespace bulwark
