/*
 * Keeps one settings profile for the live game state, loading it from the preference store of that
 * game's world on first access and writing each switch change back at once.
 */
#include "core/game_player.h"

#include <memory>

#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bulwark {
namespace {

std::unique_ptr<game_player>& profile() {
    static std::unique_ptr<game_player> instance;
    return instance;
}

engine::PrefStore* prefs_of(const sys* game) {
    return game ? game->world().find_service<engine::PrefStore>() : nullptr;
}

}  // namespace

game_player& game_player::_instance() {
    std::unique_ptr<game_player>& current = profile();
    sys* game = sys::instance();
    // Replacing the profile destroys the old one, so a reference kept across a change of game
    // dangles; call again instead of holding it. A profile made with no game live has only its
    // defaults.
    if (!current || current->m_game.get() != game) {
        current = std::make_unique<game_player>();
        current->m_game = game;
        if (const engine::PrefStore* store = prefs_of(game)) {
            current->load(*store);
        }
    }
    return *current;
}

void game_player::load(const engine::PrefStore& store) {
    const std::pair<const char*, int*> fields[] = {
        {"m_ver", &m_ver},     {"m_sound", &m_sound}, {"m_music", &m_music},
        {"m_level", &m_level}, {"m_exp", &m_exp},     {"m_gold", &m_gold},
    };
    for (const auto& [key, field] : fields) {
        if (store.has_key(key)) {
            *field = store.get_int(key);
        }
    }
    for (int i = 0;; ++i) {
        const std::string id_key = "m_item_id_" + std::to_string(i);
        if (!store.has_key(id_key)) {
            break;
        }
        m_item_ids.push_back(store.get_int(id_key));
        // A missing count becomes 0, which keeps both lists the same length. Entries are appended,
        // so loading the same profile twice would repeat them.
        m_item_nums.push_back(store.get_int("m_item_num_" + std::to_string(i), 0));
    }
}

void game_player::set_sound(int value) {
    m_sound = value;
    store("m_sound", value);
}

void game_player::set_music(int value) {
    m_music = value;
    store("m_music", value);
}

void game_player::store(const char* key, int value) const {
    // Without a game or a store the change lasts only in memory.
    if (engine::PrefStore* prefs = prefs_of(m_game.get())) {
        prefs->set_int(key, value);
        prefs->save();
    }
}

}  // namespace bulwark
