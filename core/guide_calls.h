#pragma once

#include <string>
#include <vector>

namespace bulwark {

class sys;

// The screen side of the tutorial commands of sys. The game core is built below the screens,
// so the screens library provides its implementation as a world service at start-up; without
// one sys still runs its own sub-commands and the overlay shows nothing.
class guide_calls {
public:
    virtual ~guide_calls() = default;
    // Stores the overlay found below the game state's UI root in m_GameGuideUI; false when
    // there is none.
    virtual bool find_overlay(sys& game) = 0;
    // Hands the whole argument list of a "GameGuide" part to the game state's overlay.
    virtual void GameGuide(sys& game, const std::vector<std::string>& args) = 0;
    // Puts the overlay away with its actions, as a level left half-way through a lesson
    // leaves it.
    virtual void close_overlay(sys& game) = 0;
};

}  // namespace bulwark
