#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/defences/game_bottom_line.h"
#include "engine/render/mesh_renderer.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

class BottomLineTest : public DefenceTest {
protected:
    // A line with its segments one unit apart along x at z = -20, and its ruin.
    GameBottomLine& make_line(int segments) {
        engine::SceneObject& object = world.create_object("bottom_line");
        object.set_tag("fort");
        line = &object.add_component<GameBottomLine>();
        for (int i = 0; i < segments; ++i) {
            engine::SceneObject& segment = object.create_child("segment");
            segment.transform().set_position(engine::Vec3(static_cast<float>(i), 0.5f, -20.0f));
            line->materials.emplace_back(&segment.add_component<engine::MeshRenderer>());
        }
        line->end_obj = &object.create_child("ruin");
        step();
        return *line;
    }

    std::vector<std::vector<int>> reports() const {
        std::vector<std::vector<int>> out;
        for (const auto& d : received("update_bottom_line_ui")) {
            out.push_back(d.ints);
        }
        return out;
    }

    float bright(std::size_t segment) const {
        return line->materials[segment]->material().get_float("_bright");
    }

    GameBottomLine* line = nullptr;
};

using Ints = std::vector<std::vector<int>>;

TEST_F(BottomLineTest, TheLineReportsItsHitPointsAfterTheSetUpAndEveryHit) {
    GameBottomLine& bottom = make_line(2);
    bottom.InitFortDate(100);
    bottom.cost_hp(30, true, true);
    step();
    EXPECT_EQ(reports(), (Ints{{100, 100}, {70, 100}}));
    EXPECT_TRUE(bottom.fort_IsObstruct);
    EXPECT_TRUE(bottom.fort_IsSuffer);
    EXPECT_FALSE(bottom.fort_bullet);
    EXPECT_TRUE(bottom.fort_enemy_bullet);
    EXPECT_TRUE(bottom.fort_IsPenetrate);
    EXPECT_TRUE(bottom.fort_IsStatic);
    EXPECT_EQ(bottom.fort_type, 0);
    EXPECT_FALSE(bottom.end_obj->active_self());
}

// The segments flash from 1 and fall by 4 a second: 2 in the base step, 2 in the line's own.
TEST_F(BottomLineTest, AHitFlashesEverySegmentFadingFourTimesASecond) {
    GameBottomLine& bottom = make_line(2);
    bottom.InitFortDate(100);
    bottom.cost_hp(10, false, false);
    EXPECT_EQ(bright(0), 1.0f);
    EXPECT_EQ(bright(1), 1.0f);
    step(6);  // 0.1 s
    EXPECT_NEAR(bright(0), 0.6f, 1e-4f);
    EXPECT_NEAR(bright(1), 0.6f, 1e-4f);
}

// 80 on 70 leaves -10, reported as such; the next frame writes 0 and the line falls: the
// director stops and the three messages follow in order. A hit on the fallen line is still
// reported and still flashes.
TEST_F(BottomLineTest, AnOverkillIsReportedAndTheNextFrameStartsTheFall) {
    GameBottomLine& bottom = make_line(1);
    bottom.InitFortDate(100);
    bottom.cost_hp(30, false, false);
    bottom.cost_hp(80, false, false);
    EXPECT_EQ(bottom.fort_hp, -10);
    step();
    EXPECT_EQ(bottom.fort_hp, 0);
    EXPECT_TRUE(game->m_pause);
    EXPECT_FALSE(bottom.fort_IsDestroy);
    step();
    std::vector<std::string> fall;
    for (const std::string& type : types()) {
        if (type == "end_fire" || type == "hide_battle_ui" || type == "move_camera_buttonline") {
            fall.push_back(type);
        }
    }
    EXPECT_EQ(fall,
              (std::vector<std::string>{"end_fire", "hide_battle_ui", "move_camera_buttonline"}));
    EXPECT_EQ(reports(), (Ints{{100, 100}, {70, 100}, {-10, 100}}));

    step(10);
    bottom.cost_hp(5, false, false);
    step();
    EXPECT_EQ(bottom.fort_hp, 0);
    EXPECT_EQ(reports().back(), (std::vector<int>{0, 100}));
    EXPECT_EQ(received("move_camera_buttonline").size(), 1u);
}

// Four segments: blasts 0.3 s apart from the frame of the fall, the ruin 0.3 s after the
// last, "game_over" 0.6 s after the ruin; a routine wakes in the first frame at or past its
// time, and a post reaches the bus a frame later, so a frame of slack is allowed each way.
TEST_F(BottomLineTest, TheFallBlowsUpTheSegmentsThenShowsTheRuinThenEndsTheGame) {
    GameBottomLine& bottom = make_line(4);
    bottom.InitFortDate(50);
    bottom.cost_hp(50, false, false);
    step();
    const float fall = world.clock().time();
    float ruin = -1.0f;
    for (int i = 0; i < 150 && ruin < 0.0f; ++i) {
        step();
        if (bottom.end_obj->active_self()) {
            ruin = world.clock().time();
        }
    }
    step(60);
    ASSERT_EQ(blasts.size(), 4u);
    const float frame = frame_time * 1.5f;
    for (std::size_t i = 0; i < blasts.size(); ++i) {
        EXPECT_NEAR(blasts[i].time - fall, 0.3f * static_cast<float>(i), frame) << i;
        const engine::Vec3 at = blasts[i].position;
        EXPECT_LE(std::abs(at.x - static_cast<float>(i)), 0.5f);
        EXPECT_LE(std::abs(at.z + 20.0f), 0.5f);
        EXPECT_EQ(at.y, 0.0f);
    }
    EXPECT_NEAR(ruin - fall, 1.2f, frame);
    for (const auto& segment : bottom.materials) {
        EXPECT_FALSE(segment->object().active_self());
    }
    const auto over = received("game_over");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(over[0].time - fall, 1.8f + frame_time, frame);
}

TEST_F(BottomLineTest, WithoutSegmentsTheRuinComesAtOnceAndGameOverSoonAfter) {
    GameBottomLine& bottom = make_line(0);
    bottom.InitFortDate(10);
    bottom.cost_hp(10, false, false);
    step();
    const float fall = world.clock().time();
    EXPECT_TRUE(bottom.end_obj->active_self());
    step(45);
    const auto over = received("game_over");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(over[0].time - fall, 0.6f + frame_time, frame_time * 1.5f);
}

// A revive during the fall puts the line back at the script's maximum; the delayed check
// then finds hit points and posts nothing.
TEST_F(BottomLineTest, AReviveRestoresTheLineAndCancelsTheDefeat) {
    GameBottomLine& bottom = make_line(2);
    bottom.InitFortDate(80);
    bottom.cost_hp(80, false, false);
    step(45);  // past the ruin at 0.6 s
    ASSERT_TRUE(bottom.end_obj->active_self());
    cmessage_center::post(make_message("revive_player"));
    step(60);
    EXPECT_EQ(bottom.fort_hp, 80);
    EXPECT_EQ(reports().back(), (std::vector<int>{80, 80}));
    EXPECT_FALSE(bottom.end_obj->active_self());
    EXPECT_TRUE(bottom.materials[0]->object().active_self());
    EXPECT_TRUE(received("game_over").empty());
}

}  // namespace
}  // namespace bulwark
