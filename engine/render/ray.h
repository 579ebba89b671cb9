#pragma once

#include "engine/math/vec.h"

namespace engine {

// A half line from origin along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction;

    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
