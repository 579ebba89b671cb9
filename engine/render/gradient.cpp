/*
 * Evaluates a colour from two separate key lists, one for colour and one for alpha, which need not
 * share times or lengths. set_keys sorts both, and evaluate relies on that order when it runs the
 * same blend over each.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace engine {

namespace {

// The blend of the keys' values around time: keys sorted, value(key) reads a key's value.
template <class Key, class Value, class Read>
Value blend(const std::vector<Key>& keys, float time, Value none, Read value,
            Value (*mix)(Value, Value, float)) {
    if (keys.empty()) {
        return none;
    }
    if (time <= keys.front().time) {
        return value(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The key before this one lies earlier than time, so the span has a width even among equal
        // times. At a shared time the first key wins, and just after it the last one takes over.
        // Keys at 0.2 and 0.6 give time 0.3 a weight of 0.25.
        if (time <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            return mix(value(a), value(b), math::inverse_lerp(a.time, b.time, time));
        }
    }
    return value(keys.back());
}

Color mix_color(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}
float mix_float(float a, float b, float t) {
    return math::lerp(a, b, t);
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    set_keys(std::move(colors), std::move(alphas));
}

void Gradient::set_keys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    auto by_time = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colors.begin(), colors.end(), by_time);
    std::stable_sort(alphas.begin(), alphas.end(), by_time);
    m_colors = std::move(colors);
    m_alphas = std::move(alphas);
}

Color Gradient::evaluate(float time) const {
    const float t = math::clamp01(time);
    Color color = blend(
        m_colors, t, Color::white(), [](const ColorKey& k) { return k.color; }, mix_color);
    // Replaces whatever alpha the colour keys carried.
    color.a = blend(
        m_alphas, t, 1.0f, [](const AlphaKey& k) { return k.alpha; }, mix_float);
    return color;
}

}  // namespace engine
