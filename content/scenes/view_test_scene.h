#pragma once

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace bulwark::content {

// The scene "view_test": one of everything the player draws (each primitive, a vertex mesh
// with vertex colours, a transparent box, a directional, a point and a spot light, particles,
// a trail, a decal, a UI root with sprites, a fill bar, a greyed sprite, a label and a
// clipping panel, and canvas elements), so that a screenshot shows the renderer working
// whatever the game's scenes hold.
inline constexpr const char* view_test_scene = "view_test";
void register_view_test_scene(engine::World& world);

// Moves its object round a horizontal circle, for the scene's trail.
class ViewTestOrbit : public engine::Component {
    BULWARK_COMPONENT(ViewTestOrbit)
public:
    engine::Vec3 centre;
    float radius = 2.0f;
    float turns_per_second = 0.25f;

protected:
    void update() override;
};

}  // namespace bulwark::content
