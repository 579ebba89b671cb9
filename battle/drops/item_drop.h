#pragma once

#include "battle/drops/thrown_arc.h"
#include "engine/scene/routine.h"

namespace bulwark {

// An interface item that, once enabled, is thrown to a random spot below its start, hops a few
// times ever lower and quicker, and then hands over to its FlyToTheTarget.
class ItemDrop : public thrown_arc {
    BULWARK_COMPONENT(ItemDrop)

public:
    float jumpDuration = 0.2f;
    float height = 50.0f;
    // Hops after the first.
    int count = 2;
    float _curTime = 0.0f;
    float _a = 0.0f;
    float _b = 0.0f;
    engine::Vec3 _homePos;
    engine::Vec3 _tempPos;
    bool IsJump = false;

    ItemDrop() { time = 0.5f; }

protected:
    void on_enable() override;
    void fixed_update() override;

private:
    void start_hops();
    void hop_curve();
    engine::Routine settle(float after);
};

}  // namespace bulwark
