/*
 * Keeps keys sorted by time and eases between neighbours, holding the end values outside their
 * range.
 */
#include "engine/ui/ui_curve.h"

#include <algorithm>

namespace engine {

float ui_ease_in_out(float u) {
    return u * u * (3.0f - 2.0f * u);
}

UiCurve::UiCurve(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        add_key(key.time, key.value);
    }
}

void UiCurve::add_key(float time, float value) {
    // A key goes after those of equal time, so the value at that time is the first one's and the
    // last one's starts just after.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
    m_keys.insert(at, Key{time, value});
}

float UiCurve::evaluate(float t) const {
    if (m_keys.empty()) {
        return t;
    }
    if (t <= m_keys.front().time) {
        return m_keys.front().value;
    }
    for (std::size_t i = 1; i < m_keys.size(); ++i) {
        const Key& a = m_keys[i - 1];
        const Key& b = m_keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            // Between keys (0, 0) and (2, 10), t = 0.5 gives u = 0.25, eased to 0.15625, so
            // 1.5625.
            return a.value + (b.value - a.value) * ui_ease_in_out(u);
        }
    }
    return m_keys.back().value;
}

}  // namespace engine
