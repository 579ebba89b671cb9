/*
 * Derives the overlay's strength from the time since the last show, so nothing needs updating per
 * frame: 0.3 seconds in, it is 0.5.
 */
#include "engine/services/screen_damage.h"

#include <algorithm>

namespace engine {

void ScreenDamageOverlay::show(int level, double now) {
    m_level = level;
    m_shown_at = now;
    ++m_shown;
}

float ScreenDamageOverlay::strength(double now) const {
    if (m_shown == 0) {
        return 0.0f;
    }
    const double left = 1.0 - (now - m_shown_at) / static_cast<double>(fade_seconds);
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

}  // namespace engine
