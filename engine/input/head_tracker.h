#pragma once

#include "engine/scene/component.h"

namespace engine {

// Puts the head pose of the world's Input on its object as the local rotation, as a headset's
// tracking moves the eye of a head-mounted view. It runs before the game's own per-frame code
// (execution_order), so everything that reads the head in a frame sees that frame's pose.
class HeadTracker : public Component {
    BULWARK_COMPONENT(HeadTracker)
public:
    static constexpr int kExecutionOrder = -900;

    // Applies the pose now; nothing without an Input service.
    void apply();

    int execution_order() const override { return kExecutionOrder; }

protected:
    void on_enable() override { apply(); }
    void update() override { apply(); }
};

}  // namespace engine
