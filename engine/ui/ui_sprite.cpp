/*
 * Clamps a sprite's fill amount when it is set and looks up its material floats.
 */
#include "engine/ui/ui_sprite.h"

namespace engine {

void UiSprite::set_fill_amount(float amount) {
    m_fill_amount = ui_clamp01(amount);
}

float UiSprite::material_float(const std::string& name, float fallback) const {
    // Uses find because operator[] would insert missing names.
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

}  // namespace engine
