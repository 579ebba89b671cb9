#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace engine {

// How a surface is drawn: a shader by name, its main texture with offset and scale, and
// colours and floats by shader parameter name. "_Color" is the main colour. Reading a
// parameter that was never set gives white (colours) or 0 (floats).
class Material {
public:
    static constexpr const char* main_color_name = "_Color";

    Material() = default;
    explicit Material(std::string shader) : m_shader(std::move(shader)) {}

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& shader() const { return m_shader; }
    void set_shader(std::string shader) { m_shader = std::move(shader); }
    // Lower queues draw first; 2000 is opaque geometry, 3000 transparent.
    int render_queue() const { return m_render_queue; }
    void set_render_queue(int queue) { m_render_queue = queue; }

    const TexturePtr& main_texture() const { return m_main_texture; }
    void set_main_texture(TexturePtr texture) { m_main_texture = std::move(texture); }
    Vec2 main_texture_offset() const { return m_offset; }
    void set_main_texture_offset(Vec2 offset) { m_offset = offset; }
    Vec2 main_texture_scale() const { return m_scale; }
    void set_main_texture_scale(Vec2 scale) { m_scale = scale; }

    Color color() const { return get_color(main_color_name); }
    void set_color(Color color) { set_color(main_color_name, color); }
    void set_color(std::string_view name, Color color);
    Color get_color(std::string_view name) const;
    bool has_color(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    bool has_float(std::string_view name) const;

    const std::vector<std::pair<std::string, Color>>& colors() const { return m_colors; }
    const std::vector<std::pair<std::string, float>>& floats() const { return m_floats; }

private:
    std::string m_name;
    std::string m_shader = "standard";
    int m_render_queue = 2000;
    TexturePtr m_main_texture;
    Vec2 m_offset = Vec2::zero();
    Vec2 m_scale = Vec2::one();
    std::vector<std::pair<std::string, Color>> m_colors;
    std::vector<std::pair<std::string, float>> m_floats;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
