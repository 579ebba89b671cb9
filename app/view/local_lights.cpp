/*
 * Reduces point and spot lights to plain values, computes how they fade with distance and angle,
 * and picks the ones to use for a view. local_light() folds intensity into the colour and prepares
 * the cone that spot_falloff() later reads, while select_local_lights() ranks the visible lights
 * and cuts the list at max_local_lights.
 */
#include "app/view/local_lights.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/light.h"

namespace bulwark::view {
namespace {

// The fading band starts at this share of the cone's half angle.
constexpr float inner_share = 0.75f;
// Keeps a cone of 1 degree, whose band is a few millionths wide in cosines, finite.
constexpr float narrowest_band = 1e-6f;

float strength(const LocalLight& light) {
    return std::max({light.color.r, light.color.g, light.color.b});
}

}  // namespace

float range_falloff(float distance, float range) {
    if (range <= 0.0f) {
        return 0.0f;
    }
    // At half the range t is 0.5, left is 0.75 and the result 0.5625; at the range and beyond it
    // is 0.
    const float t = distance / range;
    const float left = std::clamp(1.0f - t * t, 0.0f, 1.0f);
    return left * left;
}

SpotCone spot_cone(float spot_angle) {
    const float half = std::clamp(spot_angle, 1.0f, 179.0f) * 0.5f * engine::math::deg2rad;
    const float cos_outer = std::cos(half);
    // For a 60 degree spot the band runs from 22.5 to 30 degrees, in cosines about 0.924 to 0.866,
    // so the inverse width is about 17.3.
    const float cos_inner = std::cos(half * inner_share);
    return {cos_outer, 1.0f / std::max(cos_inner - cos_outer, narrowest_band)};
}

float spot_falloff(float cos_angle, const SpotCone& cone) {
    const float x = std::clamp((cos_angle - cone.cos_outer) * cone.inverse_width, 0.0f, 1.0f);
    // A smooth step: 0 at the outer edge, 0.5 midway through the band and 1 from the inner edge
    // inward.
    return x * x * (3.0f - 2.0f * x);
}

std::optional<LocalLight> local_light(const engine::Light& light) {
    if (light.type == engine::LightType::directional) {
        return std::nullopt;
    }
    LocalLight out;
    out.position = light.transform().position();
    out.color = light.color * light.intensity;
    out.range = light.range;
    if (light.type == engine::LightType::spot) {
        out.axis = light.transform().forward().normalized();
        out.cone = spot_cone(light.spot_angle);
    }
    return out;
}

std::vector<LocalLight> select_local_lights(const std::vector<LocalLight>& lights, engine::Vec3 eye,
                                            const ViewVolume& view) {
    struct Ranked {
        const LocalLight* light;
        float reach;  // from the eye to the light's sphere of range
        float strength;
    };
    std::vector<Ranked> ranked;
    for (const LocalLight& light : lights) {
        if (light.range <= 0.0f || strength(light) <= 0.0f ||
            !view.may_see(light.position, light.range)) {
            continue;
        }
        // Zero when the eye is within the light's range, so such lights tie and strength decides
        // between them.
        const float reach = std::max((light.position - eye).magnitude() - light.range, 0.0f);
        ranked.push_back({&light, reach, strength(light)});
    }
    // Stable, so full ties keep their input order and the choice at the cut does not vary between
    // calls.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.reach != b.reach) {
            return a.reach < b.reach;
        }
        return a.strength > b.strength;
    });
    std::vector<LocalLight> chosen;
    for (std::size_t i = 0; i < ranked.size() && i < max_local_lights; ++i) {
        chosen.push_back(*ranked[i].light);
    }
    return chosen;
}

}  // namespace bulwark::view
