#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

enum class NavPathStatus { complete, partial, invalid };
// "PathComplete", "PathPartial", "PathInvalid".
const char* nav_path_status_name(NavPathStatus status);

// Walks its object over the ground plane (x-z, at the object's own height) to a destination,
// around the scene's static colliders.
//
// Paths come from a grid search: the square of cells around the start and the destination
// (widened by search_margin) is searched with eight neighbours; a cell is blocked when a
// non-trigger collider without a dynamic rigid body lies within the agent's radius of its
// centre (the agent's own colliders aside). The cells found are pulled straight where the way is
// clear. When the destination cannot be reached the path leads to the reachable cell nearest to
// it and is partial; a destination that is not finite gives an invalid path and no movement.
// Without a PhysicsWorld service every way is clear.
class NavAgent : public Component {
    BULWARK_COMPONENT(NavAgent)
public:
    float speed = 3.5f;
    float radius = 0.5f;
    float cell_size = 0.5f;
    float search_margin = 10.0f;
    float stopping_distance = 0.05f;

    // Plans at once; false (and an invalid path) for a destination that is not finite.
    bool set_destination(Vec3 destination);
    void reset_path();

    NavPathStatus path_status() const { return m_status; }
    bool has_path() const { return !m_corners.empty(); }
    // The corners still ahead, the last one the end of the path.
    const std::vector<Vec3>& path() const { return m_corners; }
    Vec3 destination() const { return m_destination; }
    float remaining_distance() const;

protected:
    void update() override;

private:
    std::vector<Vec3> m_corners;
    Vec3 m_destination;
    NavPathStatus m_status = NavPathStatus::invalid;
};

}  // namespace engine
