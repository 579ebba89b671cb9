#pragma once

#include "core/message.h"

namespace engine {
class SceneObject;
}

namespace bulwark {

class sys;

// The screen side of the prompt toast and the two-button box of sys. The game core is built
// below the screens, so the screens library provides its implementation as a world service at
// start-up; without one sys logs the request and shows nothing.
class prompt_calls {
public:
    virtual ~prompt_calls() = default;
    // Shows the language text of the id for its time in the game state's toast (m_promptGUI,
    // whose class only the screens know).
    virtual void ShowPromptGUI(sys& game, int id) = 0;
    // Hands the two-button box the message its OK posts; false when the object carries no
    // such box.
    virtual bool SetDoubleBoxMessage(engine::SceneObject& box, message_ptr msg) = 0;
};

}  // namespace bulwark
