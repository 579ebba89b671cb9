#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/message_center.h"
#include "core/sys.h"

namespace engine {
class SceneObject;
}

namespace bulwark {

// The game state and its tables as the panels' operations need them. A panel pressed without
// them is wired wrongly, so the operation stops with an error naming the panel (the world
// logs it) instead of going on.
inline sys& screen_game(std::string_view panel) {
    sys* state = sys::instance();
    if (!state) {
        throw std::runtime_error(std::string(panel) + ": no game state");
    }
    return *state;
}

inline const config& screen_tables(std::string_view panel) {
    sys& state = screen_game(panel);
    if (!state.m_config) {
        throw std::runtime_error(std::string(panel) + ": no configuration");
    }
    return *state.m_config;
}

// The language text of the id; empty when the id or the tables are missing.
inline std::string screen_language(int id) {
    const sys* state = sys::instance();
    return state && state->m_config ? state->m_config->get_language(id) : std::string();
}

// Writes the text to the label at the path under root; a missing label is logged under the
// panel's name and the rest goes on.
void set_label_at(engine::SceneObject* root, const char* path, const std::string& text,
                  std::string_view panel);

// Posts a message that carries nothing but its type.
inline void post_type(std::string_view type) {
    cmessage_center::post(make_message(type));
}

}  // namespace bulwark
