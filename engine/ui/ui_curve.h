#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A curve through keys with flat tangents: between two keys the value eases from one to the
// next (zero slope at both), before the first key and after the last it stays at their values.
class UiCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    UiCurve() = default;
    UiCurve(std::initializer_list<Key> keys);

    // Keeps the keys ordered by time.
    void add_key(float time, float value);
    bool empty() const { return m_keys.empty(); }
    const std::vector<Key>& keys() const { return m_keys; }
    // t itself when the curve has no keys.
    float evaluate(float t) const;

private:
    std::vector<Key> m_keys;
};

// 3u^2 - 2u^3: slow at both ends, 0.5 at the midpoint.
float ui_ease_in_out(float u);

}  // namespace engine
