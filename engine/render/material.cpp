/*
 * Stores shader parameters as lists of name and value pairs, searched from the front. Setting a
 * known name overwrites its value in place, so a name occurs once and the lists keep the order of
 * first setting. Getters turn a missing name into a default, so only the has_ methods tell an
 * unset parameter from one set to that default.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

namespace {

template <class Value>
const Value* find_value(const std::vector<std::pair<std::string, Value>>& values,
                        std::string_view name) {
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const auto& entry) { return entry.first == name; });
    // Points into the list, so it holds only until an entry is added; the getters copy at once.
    return it == values.end() ? nullptr : &it->second;
}

template <class Value>
void store_value(std::vector<std::pair<std::string, Value>>& values, std::string_view name,
                 Value value) {
    for (auto& entry : values) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    values.emplace_back(std::string(name), value);
}

}  // namespace

void Material::set_color(std::string_view name, Color color) {
    store_value(m_colors, name, color);
}

Color Material::get_color(std::string_view name) const {
    const Color* color = find_value(m_colors, name);
    return color ? *color : Color::white();
}

bool Material::has_color(std::string_view name) const {
    return find_value(m_colors, name) != nullptr;
}

void Material::set_float(std::string_view name, float value) {
    store_value(m_floats, name, value);
}

float Material::get_float(std::string_view name) const {
    const float* value = find_value(m_floats, name);
    return value ? *value : 0.0f;
}

bool Material::has_float(std::string_view name) const {
    return find_value(m_floats, name) != nullptr;
}

}  // namespace engine
