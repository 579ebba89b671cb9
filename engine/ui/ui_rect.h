#pragma once

#include <algorithm>

#include "engine/math/vec.h"

namespace engine {

// An axis-aligned rectangle in some object's local layout units (y up).
struct UiRect {
    Vec2 min;
    Vec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    UiRect united(const UiRect& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
};

}  // namespace engine
