#include <gtest/gtest.h>

#include "tests/support/battle_fixture.h"

namespace bulwark {
namespace {

using testing::BattleTest;

// A blast push of 4 / 50 = 0.08 on the standing character (no zombie to aim at) decays by its own
// share of each frame time: after n frames of 1/60 s it is 0.08 (59/60)^n, moved by each new value.
class KnockBackTest : public BattleTest {
protected:
    void SetUp() override {
        player = &make_player();
        player->to_force(engine::Vec3(-1.0f, 0.5f, 0.0f), 4.0f);
    }
    unit_ex* player = nullptr;
};

TEST_F(KnockBackTest, TheFirstFrameMovesByTheDecayedAmount) {
    step();
    // 0.08 - 0.08 / 60 = 0.0786667.
    EXPECT_NEAR(player->m_force_value, 0.0786667f, 1e-6f);
    EXPECT_NEAR(player->transform().position().x, 0.0786667f, 1e-5f);
}

// 0.08 (59/60)^93 = 0.016759 is still above 1/60 = 0.016667, so frame 94 decays once more to
// 0.016480; that is below the frame time, and frame 95 ends the push.
TEST_F(KnockBackTest, ThePushEndsOnceItFallsBelowTheFrameTime) {
    step(94);
    EXPECT_NEAR(player->m_force_value, 0.016480f, 1e-5f);
    const float x = player->transform().position().x;
    step();
    EXPECT_EQ(player->m_force_value, 0.0f);
    EXPECT_EQ(player->transform().position().x, x);
}

}  // namespace
}  // namespace bulwark
