#pragma once

#include <cstdint>
#include <limits>

namespace bulwark {

// a + b kept within the bounds of an int instead of wrapping (values from level scripts and
// configuration can be anything).
inline int saturated(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

inline int saturating_add(int a, int b) {
    return saturated(static_cast<std::int64_t>(a) + b);
}

}  // namespace bulwark
