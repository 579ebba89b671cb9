#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark::testing {

// A world stepped by hand at a fixed frame time, with the debug log captured.
class WorldTest : public ::testing::Test {
protected:
    static constexpr float frame_time = 1.0f / 60.0f;

    // Runs n frames of frame_time (or of dt).
    void step(int n = 1) { step_by(frame_time, n); }
    void step_by(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.step(dt);
        }
    }

    // Declared before the world, so that hooks run while the world is torn down can still
    // write to it.
    std::vector<std::string> journal;
    engine::World world{1};
    engine::LogCapture log;
};

}  // namespace bulwark::testing
