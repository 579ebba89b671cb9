#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace bulwark {

enum class CrabType { soldier = 0, hairy = 1, small = 2, shell = 3 };
enum class CrabState { move = 0, rest = 1, catched = 2 };

// A crab on the beach: walks to random points, rests now and then, backs off from the middle
// of the beach, leaves when it strays too far or has lived its time; the first one caught
// announces itself on the bus.
class CrabController : public engine::Component {
    BULWARK_COMPONENT(CrabController)
    BULWARK_METHODS()
public:
    static inline bool isLock = false;

    float move_speed = 1.0f;
    float rotate_speed = 2.0f;
    float range_min = -5.0f;
    float range_max = 5.0f;
    float distance_min = 1.0f;
    float distance_max = 12.0f;
    float rest_interval = 4.0f;
    float rest_time = 2.0f;
    float move_interval = 3.0f;
    float dead_time = 60.0f;
    float exist_time = 0.0f;
    float move_time = 0.0f;
    CrabType crabtype = CrabType::soldier;
    CrabState state = CrabState::move;
    engine::Vec3 current_Target;
    int factor = 1;
    engine::Vec2 player_pos;

    void ChooseTarget();
    void Catch();
    void Track();

protected:
    void on_start() override;
    void update() override;

private:
    void Walk();
    void Rest();
    void post_track();
    bool m_leaving = false;
};

}  // namespace bulwark
