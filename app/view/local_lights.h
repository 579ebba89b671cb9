#pragma once

#include <optional>
#include <vector>

#include "app/view/mesh_lod.h"
#include "engine/math/vec.h"

namespace engine {
class Light;
}

namespace bulwark::view {

// Point and spot lights reach only so far, so each camera's pass applies at most this many:
// the lit shader's loop has a fixed bound and the cost per vertex stays known.
inline constexpr int max_local_lights = 4;

// How much of a point or spot light is left at a distance from it: 1 at the light, 0 at its
// range and beyond, (1 - (d / range)^2)^2 between, so that it fades out with no visible edge
// (its slope is 0 at the range too).
float range_falloff(float distance, float range);

// A spot light's cone as the shader takes it: the cosine of the angle from its axis at which
// the light ends, and one over the width, in cosines, of the band over which it fades in.
// The band runs from the edge (the half of the full spot angle) in to three quarters of that
// angle.
struct SpotCone {
    float cos_outer = -1.0f;
    float inverse_width = 1.0f;
};
// Full cone angle in degrees, clamped to 1..179.
SpotCone spot_cone(float spot_angle);
// A point light's "cone": every direction at full strength (its edge lies past any cosine).
inline constexpr SpotCone all_around{-2.0f, 1.0f};
// The share of a spot light that reaches a direction whose angle from the axis has this
// cosine: a smoothstep over the band, 1 inside it, 0 outside the cone.
float spot_falloff(float cos_angle, const SpotCone& cone);

// A point or spot light as the lit shader takes it.
struct LocalLight {
    engine::Vec3 position;
    engine::Vec3 axis;    // the direction a spot light shines; zero for a point light
    engine::Color color;  // colour times intensity
    float range = 0.0f;
    SpotCone cone = all_around;
};

// The light's record in world space; none for a directional light.
std::optional<LocalLight> local_light(const engine::Light& light);

// The lights a camera applies: of those that add something (some colour, a range above 0)
// and whose sphere of range reaches into the view volume, the max_local_lights whose sphere
// comes nearest the eye (0 with the eye inside it); equally near, the stronger (its largest
// colour channel) first, then the earlier in the scene.
std::vector<LocalLight> select_local_lights(const std::vector<LocalLight>& lights, engine::Vec3 eye,
                                            const ViewVolume& view);

}  // namespace bulwark::view
