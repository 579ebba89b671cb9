#pragma once

#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {
class PrefStore;
}

namespace bulwark {

class sys;

// The settings profile: the sound and music switches and a few values loaded with them from
// the preference store. Only the sound switch matters to the game; nothing in the game changes
// either switch, so they keep what is stored (on when nothing is).
class game_player {
public:
    // The profile of the running game, made and loaded from the game state's preference store
    // on first use and the same object afterwards. It belongs to the game-state singleton that
    // was live when it was made: once another one is live (a new game, as in each test), the
    // next use makes and loads a new profile.
    static game_player& _instance();

    std::string m_player_id;
    int m_ver = 1;
    int m_sound = 1;
    int m_music = 1;
    int m_level = 0;
    int m_exp = 0;
    int m_gold = 100;
    std::vector<int> m_item_ids;
    std::vector<int> m_item_nums;

    // Takes every key the store holds; the items run from index 0 up to the first missing
    // "m_item_id_" + i.
    void load(const engine::PrefStore& store);

    int get_sound() const { return m_sound; }
    int get_music() const { return m_music; }
    // Set the switch and store it at once (nothing in the game calls these).
    void set_sound(int value);
    void set_music(int value);

private:
    void store(const char* key, int value) const;

    // The game state the profile was made for; its world holds the preference store.
    engine::Ref<sys> m_game;
};

}  // namespace bulwark
