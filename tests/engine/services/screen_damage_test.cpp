/*
 * Checks that the damage overlay has no strength before its first show, fades from one to zero
 * after it, and starts again at full strength.
 */
#include <gtest/gtest.h>

#include "engine/services/screen_damage.h"

namespace {

TEST(ScreenDamageOverlay, FadesOverItsTimeFromEachShow) {
    engine::ScreenDamageOverlay overlay;
    EXPECT_FLOAT_EQ(overlay.strength(5.0), 0.0f);
    overlay.show(0, 10.0);
    struct Case {
        double now;
        float strength;
    };
    // Linear over 0.6 s: half way at 0.3 s.
    for (const Case& c : {Case{10.0, 1.0f}, Case{10.3, 0.5f}, Case{10.6, 0.0f}, Case{12.0, 0.0f}}) {
        EXPECT_NEAR(overlay.strength(c.now), c.strength, 1e-6f) << c.now;
    }
    // By 11.0 the first show has faded out, so full strength here can come only from this call.
    overlay.show(2, 11.0);
    EXPECT_FLOAT_EQ(overlay.strength(11.0), 1.0f);
    EXPECT_EQ(overlay.level(), 2);
    EXPECT_EQ(overlay.shown_count(), 2);
}

}  // namespace
