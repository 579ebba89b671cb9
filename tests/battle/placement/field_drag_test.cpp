// A defence dragged over the shipped level's field, seen through the battle camera.

#include <gtest/gtest.h>

#include "battle/defences/fort_base.h"
#include "core/sys.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "tests/battle/shipped_level.h"

namespace bulwark {
namespace {

using engine::Vec2;
using engine::Vec3;

class FieldDragTest : public testing::ShippedLevelTest {
protected:
    Vec2 pixel(Vec3 ground) const {
        const Vec3 p = engine::Camera::main(world)->world_to_screen_point(ground);
        return Vec2(p.x, p.y);
    }
    // The finger presses on the defence, goes to the ground point in a few moves and lifts.
    void drag(const engine::SceneObject& defence, Vec3 to) {
        const Vec2 from = pixel(defence.transform().position());
        const Vec2 end = pixel(to);
        input.begin_frame();
        input.touch_press(0, from);
        step();
        constexpr int kMoves = 6;
        for (int i = 1; i <= kMoves; ++i) {
            input.begin_frame();
            input.touch_move(0, from + (end - from) * (static_cast<float>(i) / kMoves));
            step();
        }
        input.begin_frame();
        input.touch_release(0, end);
        step(2);
    }
};

// The camera looks up the field from behind the line at a slant: near cells low on the screen,
// far ones high and small. Wherever the finger lifts over the field, the defence stands on the
// cell of the ground under it, not on one nearer or farther along the finger's line of sight.
TEST_F(FieldDragTest, ADraggedDefenceEndsOnTheCellUnderTheFinger) {
    const struct {
        Vec3 finger;
        Vec3 cell;
    } cases[] = {
        {{-3.0f, 0.0f, -15.0f}, {-3, 0, -15}}, {{4.6f, 0.0f, -16.6f}, {5, 0, -17}},
        {{-4.4f, 0.0f, -3.5f}, {-5, 0, -3}},   {{3.0f, 0.0f, 5.0f}, {3, 0, 5}},
        {{2.3f, 0.0f, 14.6f}, {3, 0, 15}},     {{-1.5f, 0.0f, 16.8f}, {-1, 0, 17}},
        {{0.4f, 0.0f, 9.2f}, {1, 0, 9}},       {{-5.2f, 0.0f, 11.0f}, {-5, 0, 11}},
    };
    load_level();
    for (const auto& c : cases) {
        engine::SceneObject* fence = game->InitfortObject(6, true);
        ASSERT_NE(fence, nullptr);
        step();
        drag(*fence, c.finger);
        EXPECT_EQ(fence->transform().position(), c.cell)
            << "lifted over (" << c.finger.x << ", " << c.finger.z << ")";
        game->DefineFort(fence);
        step();
    }
}

}  // namespace
}  // namespace bulwark
