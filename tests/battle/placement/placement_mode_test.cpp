#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/placement/draggable.h"
#include "core/object_pool.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_widget.h"
#include "tests/battle/placement/rig_fixture.h"

namespace bulwark {
namespace {

using engine::Vec3;
using testing::RigTest;

// Survivor prices, the rig's rectangle, and a fort that is locked until unlocked for good.
constexpr const char* kExtraRows = R"(
    <config type="surviving_data" v0="index,1" v1="gold,120" v2="unlock,0"/>
    <config type="fort_data" v0="fort_index,4" v1="gold,70" v2="unlock,20"/>
    <config type="rect_camera" v0="x,-2" v1="y,2" v2="z,-100" v3="w,100"/>
</configs>)";

class PlacementModeTest : public RigTest {
protected:
    PlacementModeTest() {
        std::string& text = *game->m_config->m_xml_data;
        text.replace(text.find("</configs>"), std::string("</configs>").size(), kExtraRows);
        game->m_config->load_xml();
        game->set_gold(1000);
        step();
    }
};

// The search walks the ring (2,0), (0,2), (2,2), (-2,2), (-2,0), (0,-2), (-2,-2), (2,-2) and
// goes on from the first ring cell when the whole ring is taken; with every cell of the
// rectangle taken it gives zero.
TEST_F(PlacementModeTest, TheFreeCellSearchTakesTheFirstFreeCellAround) {
    const struct {
        std::vector<Vec3> taken;
        Vec3 from;
        Vec3 rect;
        Vec3 found;
    } cases[] = {
        {{}, {1, 0, 1}, {5, 0, 17}, {1, 0, 1}},
        {{{1, 0, 1}}, {1, 0, 1}, {5, 0, 17}, {3, 0, 1}},
        {{{1, 0, 1}, {3, 0, 1}}, {1, 0, 1}, {5, 0, 17}, {1, 0, 3}},
        {{{1, 0, 1}, {3, 0, 1}, {1, 0, 3}, {3, 0, 3}, {-1, 0, 3}},
         {1, 0, 1},
         {5, 0, 17},
         {-1, 0, 1}},
        {{{5, 0, 1}}, {5, 0, 1}, {5, 0, 17}, {5, 0, 3}},
        {{{-1, 0, -1},
          {1, 0, -1},
          {3, 0, -1},
          {-1, 0, 1},
          {1, 0, 1},
          {3, 0, 1},
          {-1, 0, 3},
          {1, 0, 3},
          {3, 0, 3}},
         {1, 0, 1},
         {5, 0, 17},
         {5, 0, 1}},
    };
    for (const auto& c : cases) {
        std::vector<FortBase*> standing;
        for (const Vec3& cell : c.taken) {
            standing.push_back(&fixed_at(1, cell));
        }
        step();
        EXPECT_EQ(drag->GetContainFortPos(c.from, c.rect), c.found) << c.taken.size();
        for (FortBase* fort : standing) {
            forts->Pushfort(1, &fort->object());
        }
        step();
    }
}

TEST_F(PlacementModeTest, AFullRectangleLeavesNoFreeCell) {
    for (int x = -3; x <= 3; x += 2) {
        for (int z = -3; z <= 3; z += 2) {
            fixed_at(1, Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
        }
    }
    step();
    EXPECT_EQ(drag->GetContainFortPos(Vec3(1, 0, 1), Vec3(3, 0, 3)), Vec3::zero());
}

// A purchase from the list stands at (1, 0, 1), or at the first free cell around it.
TEST_F(PlacementModeTest, AListPurchaseGoesToTheFirstFreeCellAroundTheMiddle) {
    fixed_at(1, Vec3(1, 0, 1));
    step();
    engine::SceneObject* fort = game->InitfortObject(2, true);
    ASSERT_NE(fort, nullptr);
    EXPECT_EQ(fort->transform().position(), Vec3(3, 0, 1));
    EXPECT_EQ(drag->GetFort(), fort);
    EXPECT_TRUE(drag->isEditModel);
    EXPECT_TRUE(drag->isDrage);
}

// The first is cancelled with its refund before the second is placed, so none stays paid and
// half placed.
TEST_F(PlacementModeTest, ASecondPlacingOfTheSameKindCancelsTheFirstWithItsRefund) {
    ASSERT_TRUE(game->PuyFort(2));
    engine::SceneObject* first = game->InitfortObject(2, true);
    ASSERT_TRUE(game->PuyFort(2));
    engine::SceneObject* second = game->InitfortObject(2, true);
    step(2);
    ASSERT_TRUE(first && second);
    // The first went back to its pool, which handed the same object out again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(fort_root->transform().children().size(), 1u);
    EXPECT_EQ(game->get_gold(), 1000 - 60);
    EXPECT_EQ(game->m_now_edit_fort.get(), second);
    EXPECT_TRUE(second->active_self());

    ASSERT_TRUE(game->PuySurviving(1));
    engine::SceneObject* survivor = game->InitfortObject(1, false);
    ASSERT_TRUE(game->PuySurviving(1));
    engine::SceneObject* next = game->InitfortObject(1, false);
    step(2);
    EXPECT_EQ(survivor, next);
    EXPECT_EQ(fort_root->transform().children().size(), 2u);
    EXPECT_EQ(game->m_now_edit_surviving.get(), next);
    EXPECT_EQ(game->get_gold(), 1000 - 60 - 120);
    EXPECT_EQ(game->m_now_edit_fort.get(), second);
}

// A refund gives back what the purchase took and adds nothing to the gold the level collected,
// which the bonus drone doubles: ten archers bought and cancelled leave 22 gold collected. The
// next wave starts its count from nothing, refunds or not.
TEST_F(PlacementModeTest, ARefundGivesThePriceBackWithoutCountingAsCollectedGold) {
    const struct {
        const char* how;
        bool is_fort;
        void (*cancel)(sys&);
        int collected;
    } cases[] = {
        {"cancel button", true, [](sys& g) { g.CancelFort(); }, 22},
        {"cancel button", false, [](sys& g) { g.CancelSurviving(); }, 22},
        {"second purchase", true, [](sys& g) { g.PuyFort(2) && g.InitfortObject(2, true); }, 22},
        {"second purchase", false, [](sys& g) { g.PuySurviving(1) && g.InitfortObject(1, false); },
         22},
        {"next wave", true, [](sys&) { cmessage_center::post(make_message("continue_game")); }, 0},
        {"next wave", false, [](sys&) { cmessage_center::post(make_message("continue_game")); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.is_fort ? ", fort" : ", survivor"));
        const int id = c.is_fort ? 2 : 1;
        game->set_gold(1000);
        game->m_level_gold = 22;
        for (int round = 0; round < 10; ++round) {
            ASSERT_TRUE(c.is_fort ? game->PuyFort(id) : game->PuySurviving(id));
            game->InitfortObject(id, c.is_fort);
            c.cancel(*game);
            step(2);
        }
        EXPECT_EQ(game->m_level_gold, c.collected);
        EXPECT_EQ(game->get_gold(), 1000 - (c.is_fort ? game->m_now_edit_fort_paid
                                                      : game->m_now_edit_surviving_paid));
        game->CancelFort();
        game->CancelSurviving();
        step(2);
        EXPECT_EQ(game->get_gold(), 1000);
    }
}

// A placing a level script handed out for free gives nothing back when it is cancelled,
// whether by the cancel button, by a second placing of the same kind or by the next wave.
TEST_F(PlacementModeTest, AFreeScriptPlacingRefundsNothingWhenCancelled) {
    const struct {
        const char* how;
        bool is_fort;
        void (*cancel)(sys&);
    } cases[] = {
        {"cancel button", true, [](sys& g) { g.CancelFort(); }},
        {"cancel button", false, [](sys& g) { g.CancelSurviving(); }},
        {"second placing", true, [](sys& g) { g.InitfortObject(2, true); }},
        {"second placing", false, [](sys& g) { g.InitfortObject(1, false); }},
        {"next wave", true, [](sys&) { cmessage_center::post(make_message("continue_game")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.is_fort ? ", fort" : ", survivor"));
        game->set_gold(1000);
        game->InitActivefortObject(c.is_fort ? 2 : 1, 3, 5, c.is_fort);
        c.cancel(*game);
        step(2);
        EXPECT_EQ(game->get_gold(), 1000);
        game->DefineFort(nullptr);
        game->m_now_edit_fort = nullptr;
        game->m_now_edit_surviving = nullptr;
    }
}

// Cancelling gives the full price back and reopens the list; demolishing gives nothing and
// leaves edit mode as it was.
TEST_F(PlacementModeTest, CancelRefundsTheSurvivorAndDemolishGivesNothingBack) {
    ASSERT_TRUE(game->PuySurviving(1));
    engine::SceneObject* survivor = game->InitfortObject(1, false);
    ASSERT_NE(survivor, nullptr);
    game->CancelSurviving();
    step(2);
    EXPECT_EQ(game->get_gold(), 1000);
    EXPECT_FALSE(survivor->active_self());
    EXPECT_EQ(received("open_surviving").size(), 1u);
    EXPECT_FALSE(drag->isEditModel);
    game->CancelSurviving();
    step();
    EXPECT_EQ(received("open_surviving").size(), 1u);

    FortBase& standing = fixed_at(3, Vec3(-3, 0, 5));
    game->InitfortObject(2, true, Vec3(1, 0, 1));
    // The finger that bought it is up again; a tap then offers the fixed defence.
    step();
    finger_at(Vec3(-3, 0, 5));
    EXPECT_EQ(drag->GetDestroy(), &standing.object());
    EXPECT_TRUE(standing.m_hud->find_child("destroy")->active_self());
    EXPECT_EQ(game->m_now_edit_fort->transform().position(), Vec3(1, 0, 1));
    finger_up();
    const int gold = game->get_gold();
    game->DestroyFort();
    step(2);
    EXPECT_FALSE(standing.object().active_self());
    EXPECT_EQ(game->get_gold(), gold);
    EXPECT_TRUE(drag->isEditModel);
    // Placed anew on the cell the drag last reached, the demolished object is no longer on
    // offer: its edit HUD stays up under the finger.
    EXPECT_EQ(game->InitfortObject(3, true, Vec3(-3, 0, 5)), &standing.object());
    drag->lodPos = Vec3(-3, 0, 5);
    finger_at(Vec3(-3, 0, 5));
    EXPECT_EQ(drag->GetDestroy(), nullptr);
    EXPECT_TRUE(standing.m_hud->active_self());
    EXPECT_TRUE(standing.m_hud->find_child("edit")->active_self());
}

// The next wave cancels both placements with their refunds, says so, but reopens no list (with
// nothing being placed it says nothing); a recycled
// object goes back to the pool of its kind and ends edit mode.
TEST_F(PlacementModeTest, ContinuingCancelsBothPlacementsAndRecyclingEndsEditMode) {
    ASSERT_TRUE(game->PuyFort(2));
    game->InitfortObject(2, true, Vec3(1, 0, 1));
    ASSERT_TRUE(game->PuySurviving(1));
    game->InitfortObject(1, false, Vec3(3, 0, 1));
    cmessage_center::post(make_message("continue_game"));
    step(2);
    EXPECT_EQ(game->get_gold(), 1000);
    EXPECT_TRUE(log.contains("prompt 2020"));
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_FALSE(game->m_now_edit_surviving);
    EXPECT_TRUE(received("open_fort").empty());
    EXPECT_TRUE(received("open_surviving").empty());
    EXPECT_FALSE(drag->isEditModel);

    engine::SceneObject* survivor = game->InitfortObject(1, false, Vec3(3, 0, 1));
    game->RecyclingFort(survivor);
    step(2);
    EXPECT_FALSE(survivor->active_self());
    EXPECT_FALSE(game->m_now_edit_surviving);
    EXPECT_FALSE(drag->isEditModel);
    EXPECT_EQ(game->InitfortObject(1, false, Vec3(3, 0, 1)), survivor);
    game->DefineFort(survivor);
    log.clear();
    cmessage_center::post(make_message("continue_game"));
    step(2);
    EXPECT_FALSE(log.contains("prompt 2020"));
}

// A defence or survivor destroyed while it is being placed ends the placement as any loss in
// the fight does: edit mode ends, and the next wave neither refunds it nor hands its object
// back to the pool a second time.
TEST_F(PlacementModeTest, AnObjectDestroyedWhileBeingPlacedEndsThePlacementWithoutARefund) {
    for (const bool is_fort : {true, false}) {
        const int type = is_fort ? 3 : 1;
        ASSERT_TRUE(is_fort ? game->PuyFort(type) : game->PuySurviving(type));
        engine::SceneObject* placed = game->InitfortObject(type, is_fort, Vec3(1, 0, 1));
        ASSERT_NE(placed, nullptr);
        const int gold = game->get_gold();
        placed->get_component<FortBase>()->cost_hp(10000, false, false);
        step(5 * 60);
        EXPECT_FALSE(placed->active_self()) << is_fort;
        EXPECT_FALSE(is_fort ? game->m_now_edit_fort : game->m_now_edit_surviving) << is_fort;
        EXPECT_FALSE(drag->isEditModel) << is_fort;

        log.clear();
        cmessage_center::post(make_message("continue_game"));
        step(2);
        EXPECT_EQ(game->get_gold(), gold) << is_fort;
        EXPECT_FALSE(log.contains("prompt 2020")) << is_fort;
        engine::SceneObject* first = game->InitfortObject(type, is_fort, Vec3(1, 0, 1));
        game->DefineFort(first);
        engine::SceneObject* second = game->InitfortObject(type, is_fort, Vec3(3, 0, 1));
        EXPECT_NE(first, second) << is_fort << ": the pool handed one object out twice";
        game->DefineFort(second);
    }
}

// Cells of two units with odd centres: a coordinate in (2k, 2k + 2] goes to 2k + 1.
TEST_F(PlacementModeTest, AGroundPointSnapsToTheCellHoldingIt) {
    const struct {
        float coordinate, cell;
    } cases[] = {{0.3f, 1}, {2.0f, 1}, {2.01f, 3}, {-0.5f, -1}, {-2.0f, -3}, {4.9f, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModelDrage::snap_to_cell(c.coordinate), c.cell) << c.coordinate;
    }
}

// The object follows the finger cell by cell, keeps to x in [-5, 5] and z in [-19, 19],
// ignores a finger beyond |x| 6, and does not move onto a cell another defence holds.
TEST_F(PlacementModeTest, TheObjectBeingPlacedFollowsTheFingerOverFreeCells) {
    fixed_at(1, Vec3(-3, 0, 7));
    engine::SceneObject* fort = game->InitfortObject(2, true, Vec3(1, 0, 1));
    ASSERT_NE(fort, nullptr);
    const struct {
        Vec3 finger;
        Vec3 cell;
    } path[] = {{{1, 0, 1}, {1, 0, 1}},
                {{2.5f, 0, 1.2f}, {3, 0, 1}},
                {{5.7f, 0, 3.5f}, {5, 0, 3}},
                {{6.5f, 0, 5}, {5, 0, 3}},
                {{-2.6f, 0, 7}, {5, 0, 3}},
                {{-0.6f, 0, 6.5f}, {-1, 0, 7}},
                {{-0.6f, 0, -19.8f}, {-1, 0, -19}}};
    for (const auto& p : path) {
        finger_at(p.finger);
        EXPECT_EQ(fort->transform().position(), p.cell) << p.finger.x << " " << p.finger.z;
    }
    EXPECT_TRUE(fort->get_component<FortBase>()->m_hud->active_self());
    EXPECT_TRUE(fort->get_component<FortBase>()->m_hud->find_child("edit")->active_self());
    finger_up();
    EXPECT_FALSE(drag->isDrage);
}

// Hit while it is being placed (the character's bullets meet it on their way up the field), a
// defence shakes where it is; dragged on, it goes with the finger and settles on its new cell.
TEST_F(PlacementModeTest, AShakingDefenceBeingPlacedStillFollowsTheFinger) {
    engine::SceneObject* fort = game->InitfortObject(2, true, Vec3(1, 0, 1));
    ASSERT_NE(fort, nullptr);
    FortBase& base = *fort->get_component<FortBase>();
    finger_at(Vec3(1, 0, 1));
    for (const Vec3 cell : {Vec3(1, 0, 3), Vec3(1, 0, 5), Vec3(3, 0, 7)}) {
        base.cost_hp(1, false, false);
        finger_at(cell);
        step(3);
        EXPECT_LT(Vec3::distance(fort->transform().position(), cell), 0.05f)
            << cell.x << ", " << cell.z;
    }
    finger_up();
    step(60);
    EXPECT_LT(Vec3::distance(fort->transform().position(), Vec3(3, 0, 7)), 0.05f);
}

TEST_F(PlacementModeTest, EditModeSwitchesTheDragAndPostsItsMessages) {
    game->StartEditModel();
    step();
    EXPECT_TRUE(drag->isEditModel);
    game->EndEditModel();
    step();
    EXPECT_FALSE(drag->isEditModel);
    ASSERT_EQ(received("start_edit_model").size(), 1u);
    ASSERT_EQ(received("end_edit_model").size(), 1u);
    EXPECT_LT(received("start_edit_model")[0].frame, received("end_edit_model")[0].frame);
}

// 0.6 falls by 3 a second: gone after 0.2 s, every frame's offset inside that frame's size.
TEST_F(PlacementModeTest, TheCameraShakeDiesOutWithinItsAmplitude) {
    engine::SceneObject& target = world.create_object("target");
    rig_control->SetTaget(&target);
    step();
    game->cam_shake(0.6f);
    for (int frame = 0; frame < 12; ++frame) {
        const float size = game->m_cam_shake;
        step();
        for (float offset : {rig_control->m_add.x, rig_control->m_add.y, rig_control->m_add.z}) {
            EXPECT_LE(std::abs(offset), size + 1e-6f) << frame;
        }
    }
    step();
    EXPECT_EQ(rig_control->m_add, Vec3::zero());
}

// The rig stays inside x [-2, 2] while its follow position goes on after the target.
TEST_F(PlacementModeTest, TheRigFollowsItsTargetInsideItsRectangle) {
    step();
    EXPECT_EQ(rig_control->m_rect, engine::Vec4(-2.0f, 2.0f, -100.0f, 100.0f));
    rig->transform().set_position(Vec3(0, 0, 5));
    rig_control->SetTaget(nullptr);
    step(10);
    EXPECT_EQ(rig->transform().position(), Vec3(0, 0, 5));
    engine::SceneObject& target = world.create_object("target");
    target.transform().set_position(Vec3(10, 0, 20));
    rig_control->SetTaget(&target);
    step_by(0.5f, 20);
    EXPECT_GT(rig_control->m_pos.x, 9.0f);
    EXPECT_EQ(rig->transform().position().x, 2.0f);
    EXPECT_GT(rig->transform().position().z, 19.0f);
}

// The character's stand may begin ahead of the origin (a negative back edge w): behind it the
// character is put on it, as beyond the sides and the front edge.
TEST_F(RigTest, AStandWhoseBackEdgeLiesAheadOfTheOriginHoldsTheCharacterOnIt) {
    unit_ex& player = make_player();
    player.SetPlayerRect(6.0f, 0.0f, 20.0f, -5.0f);
    const struct {
        Vec3 at;
        Vec3 held;
    } cases[] = {
        {{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 5.0f}},
        {{2.0f, 0.5f, -10.0f}, {2.0f, 0.5f, 5.0f}},
        {{-9.0f, 0.5f, 8.0f}, {-6.0f, 0.5f, 8.0f}},
        {{1.0f, 0.5f, 25.0f}, {1.0f, 0.5f, 20.0f}},
    };
    for (const auto& c : cases) {
        player.transform().set_position(c.at);
        step();
        const Vec3 held = player.transform().position();
        EXPECT_NEAR(held.x, c.held.x, 1e-3f) << c.at.z;
        EXPECT_NEAR(held.z, c.held.z, 1e-3f) << c.at.z;
    }
}

// A build-list cell over the whole screen, named with its item id.
class ListDragTest : public PlacementModeTest {
protected:
    ListDragTest() {
        engine::SceneObject& ui = world.create_object("ui");
        ui.add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
        ui.add_component<engine::UiEventSystem>();
        engine::SceneObject& list = ui.create_child("scroll");
        auto& view = list.add_component<engine::UiScrollView>();
        view.set_size(1280.0f, 720.0f);
        view.set_clipping(false);
        cell = &list.create_child("2");
        cell->add_component<engine::UiWidget>().set_size(1280.0f, 720.0f);
        cell->add_component<engine::UiCollider>();
        scrolling = &cell->add_component<engine::UiDragScroll>();
        draggable = &cell->add_component<Draggable>();
        draggable->isFort = true;
        step();
    }
    // Press in the middle of the screen, then move by the pixels.
    void drag_by(engine::Vec2 movement) {
        const engine::Vec2 start(640.0f, 360.0f);
        input.begin_frame();
        input.touch_press(0, start);
        step();
        input.begin_frame();
        input.touch_move(0, start + movement);
        step();
    }

    engine::SceneObject* cell = nullptr;
    engine::UiDragScroll* scrolling = nullptr;
    Draggable* draggable = nullptr;
};

// An upward or diagonal drag takes the card and pays for it; one more than twice as far sideways
// as up is a scroll.
TEST_F(ListDragTest, AnUpwardDragBuysAndDropsTheItemUnderTheFinger) {
    const struct {
        engine::Vec2 movement;
        bool placed;
    } cases[] = {{{10.0f, 10.0f}, true},  {{-15.0f, 8.0f}, true}, {{20.0f, 10.0f}, false},
                 {{-30.0f, 6.0f}, false}, {{12.0f, 0.0f}, false}, {{5.0f, 10.0f}, true}};
    std::size_t bought = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.movement.x << ", " << c.movement.y);
        game->CancelFort();
        game->set_gold(1000);
        drag_by(c.movement);
        ASSERT_EQ(static_cast<bool>(game->m_now_edit_fort), c.placed);
        finger_up();
        bought += c.placed ? 1 : 0;
        EXPECT_EQ(game->get_gold(), c.placed ? 1000 - 60 : 1000);
        EXPECT_EQ(received("hide_fort").size(), bought);
        EXPECT_TRUE(scrolling->enabled());
    }
    EXPECT_EQ(game->m_now_edit_fort->transform().position(), Vec3(1, 0, 1));
}

// A drag that starts where the finger is over nothing (a cell that does not lie over the
// field) buys once the finger reaches the field, there; one that never does buys nothing.
TEST_F(ListDragTest, ADragFromOffTheFieldBuysWhereTheFingerReachesIt) {
    const engine::Vec2 off_field = pixel(Vec3(36, 0, 0));
    const struct {
        Vec3 reached;
        bool placed;
    } cases[] = {{Vec3(36, 0, 10), false}, {Vec3(5, 0, 3), true}};
    for (const auto& c : cases) {
        input.begin_frame();
        input.touch_press(0, off_field);
        step();
        input.begin_frame();
        input.touch_move(0, off_field + engine::Vec2(0.0f, 20.0f));
        step();
        EXPECT_FALSE(game->m_now_edit_fort);
        EXPECT_FALSE(scrolling->enabled());
        input.begin_frame();
        input.touch_move(0, pixel(c.reached));
        step();
        ASSERT_EQ(static_cast<bool>(game->m_now_edit_fort), c.placed);
        finger_up();
        EXPECT_TRUE(scrolling->enabled());
    }
    EXPECT_EQ(game->get_gold(), 1000 - 60);
    EXPECT_EQ(game->m_now_edit_fort->transform().position(), Vec3(5, 0, 3));
    EXPECT_EQ(received("hide_fort").size(), 1u);
}

// A locked item is refused without a word, too little gold with prompt 2006; nothing is paid.
// An item whose object cannot be had (fort 4 has no template) gives its price back.
TEST_F(ListDragTest, ALockedItemTooLittleGoldOrNoObjectPlacesNothingAndKeepsTheGold) {
    cell->set_name("4");
    drag_by({0.0f, 20.0f});
    finger_up();
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_EQ(game->get_gold(), 1000);
    game->UnlockItem("FORT4");
    game->set_gold(69);
    drag_by({0.0f, 20.0f});
    finger_up();
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_EQ(game->get_gold(), 69);
    EXPECT_TRUE(log.contains("prompt 2006"));
    game->set_gold(70);
    drag_by({0.0f, 20.0f});
    finger_up();
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_EQ(game->get_gold(), 70);
    EXPECT_TRUE(log.contains("sys: no object for item 4"));
    EXPECT_EQ(game->m_level_gold, 0);
    cell->set_name("2");
    drag_by({0.0f, 20.0f});
    EXPECT_TRUE(game->m_now_edit_fort);
    EXPECT_EQ(game->get_gold(), 10);
}

}  // namespace
}  // namespace bulwark
