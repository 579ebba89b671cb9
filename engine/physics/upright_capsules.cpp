#include "engine/physics/upright_capsules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// The room kept beyond each bound: a tenth of a millimetre, and a thousandth of the motion
// for how fast the two part.
constexpr float clear_room = 1e-4f;
constexpr float leaving_room = 1e-3f;

}  // namespace

float least_separation(const UprightCapsule& mover, const btVector3& motion,
                       const UprightCapsule& other) {
    const float half = mover.half_segment + other.half_segment;
    const btVector3 level(mover.centre.x() - other.centre.x(), 0.0f,
                          mover.centre.z() - other.centre.z());
    const btVector3 level_motion(motion.x(), 0.0f, motion.z());
    const float rise = mover.centre.y() - other.centre.y();
    // The squared distance to the core is a quadratic of the fraction along the motion on each
    // stretch where the centre stays above the core's top, beside the core, or below its foot.
    float cuts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = 1;
    if (motion.y() != 0.0f) {
        // The core's ends, in the order the motion passes them.
        const float sign = motion.y() > 0.0f ? 1.0f : -1.0f;
        for (const float end : {-sign * half, sign * half}) {
            const float t = (end - rise) / motion.y();
            if (t > 0.0f && t < 1.0f) {
                cuts[count++] = t;
            }
        }
    }
    cuts[count++] = 1.0f;
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i + 1 < count; ++i) {
        const float a = cuts[i];
        const float b = cuts[i + 1];
        const float middle = rise + motion.y() * 0.5f * (a + b);
        // The height beyond the core: above + fraction * along on this stretch.
        float above = 0.0f;
        float along = 0.0f;
        if (middle > half) {
            above = rise - half;
            along = motion.y();
        } else if (middle < -half) {
            above = -rise - half;
            along = -motion.y();
        }
        // Told from the offset itself, not the quadratic's sum, which loses the distance to
        // rounding where the path passes through the core.
        const auto at = [&](float t) {
            const float high = above + along * t;
            return (level + level_motion * t).length2() + high * high;
        };
        const float speed2 = level_motion.length2() + along * along;
        const float nearest =
            speed2 > 0.0f ? std::clamp(-(level.dot(level_motion) + above * along) / speed2, a, b)
                          : a;
        least = std::min({least, at(nearest), at(a), at(b)});
    }
    return std::sqrt(std::max(least, 0.0f)) - mover.radius - other.radius;
}

bool surely_misses(const UprightCapsule& mover, const btVector3& motion,
                   const UprightCapsule& other) {
    if (least_separation(mover, motion, other) > cast_touch + clear_room) {
        return true;
    }
    // Beside it: the cores' spans of height overlap, so their nearest points lie level with
    // each other and the cast's normal is the level direction from the other to the mover.
    const float overlap =
        std::min(mover.centre.y() + mover.half_segment, other.centre.y() + other.half_segment) -
        std::max(mover.centre.y() - mover.half_segment, other.centre.y() - other.half_segment);
    const btVector3 level(mover.centre.x() - other.centre.x(), 0.0f,
                          mover.centre.z() - other.centre.z());
    const float apart = level.length();
    if (overlap < clear_room || apart < cast_touch ||
        apart - mover.radius - other.radius < -clear_room) {
        return false;
    }
    return motion.dot(level) / apart >= leaving_room * motion.length();
}

}  // namespace engine
