#pragma once

#include <map>
#include <string>

#include "engine/ui/ui_widget.h"

namespace engine {

// An image cut from an atlas by name. The fill amount shows that part of it (the player fills
// from the left); material floats are per-sprite shader parameters ("_bw" greys it out).
class UiSprite : public UiWidget {
    BULWARK_COMPONENT(UiSprite)
public:
    const std::string& atlas() const { return m_atlas; }
    void set_atlas(std::string atlas) { m_atlas = std::move(atlas); }
    const std::string& sprite_name() const { return m_sprite_name; }
    void set_sprite_name(std::string name) { m_sprite_name = std::move(name); }

    float fill_amount() const { return m_fill_amount; }
    // Clamped to 0..1, NaN as 0.
    void set_fill_amount(float amount);

    // The value set for name, or fallback when none was.
    float material_float(const std::string& name, float fallback = 0.0f) const;
    void set_material_float(const std::string& name, float value) { m_floats[name] = value; }
    const std::map<std::string, float>& material_floats() const { return m_floats; }

private:
    std::string m_atlas;
    std::string m_sprite_name;
    float m_fill_amount = 1.0f;
    std::map<std::string, float> m_floats;
};

}  // namespace engine
