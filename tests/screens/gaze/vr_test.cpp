/*
 * Steps the gaze pointer frame by frame at 60 frames a second and checks what a dwell hovers,
 * clicks and draws. Turning the head picks the target, and the buttons note their pointer events
 * as name:event strings in a shared log, which the tests count or search for order. The vr
 * component is tested first, then select_line, which follows different rules for parents and
 * layers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui_sprite.h"
#include "screens/gaze/select_line.h"
#include "screens/gaze/ui_select.h"
#include "screens/gaze/vr.h"
#include "tests/screens/gaze/gaze_fixture.h"

namespace bulwark::testing {
namespace {

// Puts a vr pointer in a started gaze room, with the marker parented to the head so that its local
// z is the distance along the gaze.
class VrTest : public GazeTest {
protected:
    void SetUp() override {
        start();
        marker = &head->create_child("look_at");
        marker->transform().set_local_position({0.0f, 0.0f, 2.0f});
        game->m_look_at = marker;
        engine::SceneObject& shown = world.create_object("pointer");
        game->m_show_select = &shown;
        // The progress sprite sits on a child, so it can be inactive while the pointer object
        // above it stays shown.
        progress = &shown.create_child("wait").add_component<engine::UiSprite>();
        game->m_wait_show = &progress->object();
        pointer = &world.create_object("rig").add_component<vr>();
        pointer->m_cam = head;
    }

    engine::SceneObject* marker = nullptr;
    engine::UiSprite* progress = nullptr;
    vr* pointer = nullptr;
};

TEST_F(VrTest, ADwellClicksOnceJustOverTwoSecondsAndNotJustUnder) {
    button("start", 0.0f);
    step(118);  // 1.97 s
    EXPECT_EQ(count("start:click"), 0);
    EXPECT_LT(pointer->m_wait_time, 2.0f);
    // The fill is half the seconds dwelt: 118 frames give 1.967 s and a fill of about 0.983.
    EXPECT_NEAR(progress->fill_amount(), 118.0f / 60.0f * 0.5f, 1e-4f);
    EXPECT_TRUE(progress->object().active_self());

    // This makes 121 frames. Stopping at exactly 120 would leave the result to float rounding in
    // the summed frame times.
    step(3);  // 2.02 s
    EXPECT_EQ(count("start:click"), 1);
    EXPECT_TRUE(pointer->m_input_down);
    step();
    EXPECT_EQ(progress->fill_amount(), 0.0f);

    step(120);  // keeping the gaze there clicks no more
    EXPECT_EQ(count("start:click"), 1);
    EXPECT_EQ(count("start:hover:1"), 1);
}

TEST_F(VrTest, LookingAwayAndBackStartsANewDwell) {
    button("start", 0.0f);
    step(60);
    look(0.0f, 90.0f);  // nothing there
    step();
    EXPECT_EQ(pointer->m_wait_time, 0.0f);
    EXPECT_FALSE(pointer->m_old_select);
    EXPECT_FALSE(progress->object().active_self());
    EXPECT_EQ(count("start:hover:0"), 1);

    // Had the first 60 frames been kept, 100 more would pass two seconds. Alone they make 1.67 s,
    // and the next 25 bring it to 2.08 s.
    look(0.0f, 0.0f);
    step(100);
    EXPECT_EQ(count("start:click"), 0);
    step(25);
    EXPECT_EQ(count("start:click"), 1);
}

TEST_F(VrTest, MovingToAnotherButtonUnhoversTheOldFirstAndRestartsTheDwell) {
    button("left", -30.0f);
    button("right", 30.0f);
    look(0.0f, -30.0f);
    step(90);
    look(0.0f, 30.0f);
    step();
    const auto old_out = std::find(pointer_log.begin(), pointer_log.end(), "left:hover:0");
    const auto new_in = std::find(pointer_log.begin(), pointer_log.end(), "right:hover:1");
    // Both entries must exist before their order is compared: a missing new hover would be end()
    // and pass the comparison below.
    ASSERT_NE(old_out, pointer_log.end());
    ASSERT_NE(new_in, pointer_log.end());
    EXPECT_LT(old_out, new_in);
    // The frame that changes buttons already counts towards the new dwell.
    EXPECT_NEAR(pointer->m_wait_time, 1.0f / 60.0f, 1e-6f);
    // The left button had 90 frames and the right gets 101, so neither reaches two seconds, though
    // their sum does.
    step(100);
    EXPECT_EQ(count("left:click") + count("right:click"), 0);
}

TEST_F(VrTest, AStoryChoiceHoversItsParentTooAndBothHearTheEnd) {
    engine::SceneObject& card = world.create_object("card");
    card.add_component<PointerLog>(&pointer_log);
    // The card carries its own log and is the choice's parent, so its entries show the hover being
    // passed upwards.
    button("choice", 0.0f, 5, false, &card).add_component<ui_select>();
    step();
    EXPECT_EQ(count("choice:hover:1"), 1);
    EXPECT_EQ(count("card:hover:1"), 1);
    look(0.0f, 90.0f);
    step();
    EXPECT_EQ(count("choice:hover:0"), 1);
    EXPECT_EQ(count("card:hover:0"), 1);
}

TEST_F(VrTest, WithoutAToolkitButtonTheProgressNeverFillsAndNothingIsClicked) {
    button("sign", 0.0f, 5, true);
    step(180);
    EXPECT_EQ(count("sign:hover:1"), 1);
    EXPECT_EQ(count("sign:click"), 0);
    EXPECT_FALSE(progress->object().active_self());
    EXPECT_EQ(pointer->m_wait_time, 0.0f);
}

TEST_F(VrTest, OnlyTheUiLayersAreClicked) {
    // Three thin panels one behind the other: every hit is hovered, layers 5 and 12 click.
    for (const auto& [name, layer] : {std::pair{"five", 5}, {"twelve", 12}, {"zero", 0}}) {
        engine::SceneObject& b = button(name, 0.0f, layer);
        // The depths are 5.5, 6.2 and 5.0, so the layer 0 panel is nearest and must not block
        // clicks on those behind it.
        b.transform().set_position({0.0f, 0.0f, 5.0f + static_cast<float>(layer) * 0.1f});
    }
    step(125);
    EXPECT_EQ(count("five:click"), 1);
    EXPECT_EQ(count("twelve:click"), 1);
    EXPECT_EQ(count("zero:click"), 0);
    EXPECT_EQ(count("zero:hover:1"), 1);
}

TEST_F(VrTest, TheMarkerMovesOutToTheHitAndScalesWithItsDistance) {
    button("start", 0.0f);
    step(30);
    const engine::Vec3 p = marker->transform().local_position();
    EXPECT_GT(p.z, 2.0f);
    EXPECT_LT(p.z, 5.0f);
    EXPECT_FLOAT_EQ(marker->transform().local_scale().x, 1.2f * p.z);
}

TEST_F(VrTest, TheHeadPointMessagesShowAndHideThePointerAndAHiddenPointerDwellsNot) {
    button("start", 0.0f);
    post("hide_head_point");
    // These 150 frames are 2.5 s, enough to click if a hidden pointer still dwelt.
    step(150);
    EXPECT_FALSE(game->m_show_select->active_self());
    EXPECT_EQ(count("start:click"), 0);
    post("show_head_point");
    step(125);
    EXPECT_TRUE(game->m_show_select->active_self());
    EXPECT_EQ(count("start:click"), 1);
}

TEST_F(VrTest, RestartTurnsTheRigBackAndPlacesTheBase) {
    pointer->m_base = &world.create_object("base");
    // Turned away first, so that the identity check below can't pass on an untouched rig.
    pointer->transform().set_local_rotation(engine::Quat::euler(0.0f, 40.0f, 0.0f));
    pointer->restart();
    EXPECT_EQ(pointer->transform().local_rotation(), engine::Quat::identity());
    EXPECT_EQ(pointer->m_base->transform().local_position(), engine::Vec3(0.0f, 1.68f, -0.97f));
    EXPECT_EQ(pointer->GetInput(), engine::Vec2::zero());
}

// Built on GazeTest, not VrTest, because a vr pointer in the same world would write its own hovers
// and clicks to the log.
TEST_F(GazeTest, TheSelectLineTurnsToTheHitMovesItsTagAndClicksLayerFiveOnly) {
    start();
    auto& line = world.create_object("line").add_component<select_line>();
    line.m_cam = head;
    line.m_look_at = &head->create_child("look_at");
    line.m_look_at->transform().set_local_position({0.0f, 0.0f, 1.0f});
    line.m_tag = &world.create_object("tag");
    line.m_wait_show = &world.create_object("wait");
    line.m_wait_show->add_component<engine::UiSprite>();
    engine::SceneObject& card = world.create_object("card");
    card.add_component<PointerLog>(&pointer_log);
    button("five", 0.0f, 5, false, &card).add_component<ui_select>();
    // Layer 12 clicks under vr but not here, although this panel lies on the same line of sight.
    button("twelve", 0.0f, 12).transform().set_position({0.0f, 0.0f, 5.5f});
    step(125);
    EXPECT_EQ(count("five:click"), 1);
    EXPECT_EQ(count("twelve:click"), 0);
    // Unlike vr, select_line doesn't hover the parent of a ui_select button.
    EXPECT_EQ(count("card:hover:1"), 0);
    EXPECT_NEAR(line.m_tag->transform().position().z, 4.9f, 1e-3f);
}

}  // namespace
}  // namespace bulwark::testing
