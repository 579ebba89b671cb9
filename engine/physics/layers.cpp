/*
 * Keeps the table that turns layer numbers into names and back, and builds bit masks from names.
 * Lookup is a linear scan, so of two layers with one name the lower number wins.
 */
#include "engine/physics/layers.h"

#include "engine/base/log.h"

namespace engine {

namespace {
const std::string no_name;
}

Layers::Layers() {
    m_names[0] = "Default";
}

void Layers::set_name(int layer, std::string name) {
    if (layer < 0 || layer >= layer_count) {
        DebugLog::write("layer number out of range: " + std::to_string(layer));
        return;
    }
    m_names[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::name_to_layer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 1 in a new table.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < layer_count; ++i) {
        if (m_names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& Layers::layer_to_name(int layer) const {
    if (layer < 0 || layer >= layer_count) {
        return no_name;
    }
    return m_names[static_cast<std::size_t>(layer)];
}

LayerMask Layers::mask_of(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = name_to_layer(name);
        // Passing -1 on would set bit 31.
        if (layer >= 0) {
            mask |= layer_bit(layer);
        }
    }
    return mask;
}

}  // namespace engine
