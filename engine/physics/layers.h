#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer masks are 32-bit unsigned values with wraparound arithmetic: bit n stands for layer n.
using LayerMask = std::uint32_t;

inline constexpr int layer_count = 32;
inline constexpr LayerMask all_layers = 0xFFFFFFFFu;

// The bit mask of a layer number. The shift count is taken modulo 32, so the number -1 (the
// number of a layer name that does not exist) gives bit 31 and 33 gives bit 1.
constexpr LayerMask layer_bit(int layer) {
    return LayerMask{1} << (static_cast<std::uint32_t>(layer) & 31u);
}

// Every layer except one; the number wraps as in layer_bit.
constexpr LayerMask every_layer_except(int layer) {
    return ~layer_bit(layer);
}

// The names of the 32 layers, set by the scene content. Layer 0 is named "Default"; the
// others are unnamed until set.
class Layers {
public:
    Layers();

    // An index outside 0..31 is reported and ignored. An empty name unnames the layer.
    void set_name(int layer, std::string name);
    // The number of the first layer with that name; -1 when none has it.
    int name_to_layer(std::string_view name) const;
    // The empty text for an unnamed layer or an index outside 0..31.
    const std::string& layer_to_name(int layer) const;
    // The bit mask of the named layer: layer_bit(name_to_layer(name)), so a missing name gives
    // bit 31.
    LayerMask mask(std::string_view name) const { return layer_bit(name_to_layer(name)); }
    // The union of the named layers' bits; names that name no layer add nothing.
    LayerMask mask_of(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, layer_count> m_names;
};

}  // namespace engine
