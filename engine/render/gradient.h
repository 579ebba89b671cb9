#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace engine {

// A colour over 0..1 made of colour keys and alpha keys, each blended linearly between
// neighbouring keys and held flat before the first and after the last. Times outside 0..1 are
// clamped. Without keys a channel is white / opaque; a new gradient is opaque white.
class Gradient {
public:
    struct ColorKey {
        Color color;
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

    // Keys are kept sorted by time (equal times keep their order).
    void set_keys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& color_keys() const { return m_colors; }
    const std::vector<AlphaKey>& alpha_keys() const { return m_alphas; }

    Color evaluate(float time) const;

private:
    std::vector<ColorKey> m_colors;
    std::vector<AlphaKey> m_alphas;
};

}  // namespace engine
